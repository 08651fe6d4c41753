#pragma once
// BOUNDARY [EF=n] [PLEX=n] layer datatype coordinates
// (layer and datatype are positional numbers, each after one space byte).
// A RECT becomes a rectangle, an XY list a polygon, both under the layer
// key (datatype << 16) | layer.
#include "gds_ascii/keyword.h"

namespace TD::Lithoscan {
class CellView;
}

namespace TD::GdsAsc {

// Bound to the cell view it fills (not owned; null: parse and store
// nothing). Matched: stop just after the coordinates; the property list and
// ";" are the structure body's. The RECT form stores its rectangle
// normalised, zero width or height included; an XY list is stored as
// written, except that the cell drops a polygon without area; a bare point
// stores nothing but matches.
struct BoundaryRule {
    Lithoscan::CellView* view;

    explicit BoundaryRule(Lithoscan::CellView* view_) : view(view_) {}

    Match parse(Iterator first, Iterator last) const;
};

} // namespace TD::GdsAsc
