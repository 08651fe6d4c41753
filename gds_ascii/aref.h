#pragma once
// AREF [EF=n] [PLEX=n] name [STRANS=n [M=r] [A=r]] COLROW=cols:rows XY n (P0, P1, P2)
// An array reference, expanded while it is read into columns x rows
// single placements of the named structure (the model keeps no arrays).
#include <string>

#include "gds_ascii/keyword.h"
#include "model/element_records.h"

namespace TD::Lithoscan {
class CellView;
}

namespace TD::GdsAsc {

// blanks "COLROW" blanks "=" blanks columns blanks ":" blanks rows; each
// count a signed number held as unsigned 32-bit (a "-" wraps it). A comma
// or a blank alone in place of the colon fails.
struct ColrowRule {
    Lithoscan::ColRow* colrow;

    explicit ColrowRule(Lithoscan::ColRow* colrow_) : colrow(colrow_) {}

    Match parse(Iterator first, Iterator last) const;
};

// Bound to the cell view it fills (not owned; null: parse and store
// nothing). P0 is the reference point, P1 lies `columns` column steps and
// P2 `rows` row steps from it. Element (c, r) is placed at
// P0 + nearest((P1 - P0) c / columns) + nearest((P2 - P0) r / rows),
// nearest(v) = floor(v + 0.5), column by column, each with the group's
// matrix when the STRANS group is given (the matrix turns the placed cell,
// not the array positions).
//
// Fails, storing nothing and making no placeholder, when:
// - the coordinates are an XY list of other than three points; the log of
//   the view's file then receives "\n***invalid AREF, it has <n> points,
//   expected 3\n";
// - the coordinates are a RECT or a bare point, which are no point list;
// - a count lies outside 1..32767 (the largest count a stream file can
//   hold): such an array is malformed, and its expansion would otherwise be
//   unbounded;
// - the file's placement budget refuses the array (the file logs it).
struct ArefRule {
    Lithoscan::CellView* view;

    explicit ArefRule(Lithoscan::CellView* view_) : view(view_) {}

    Match parse(Iterator first, Iterator last) const;
};

} // namespace TD::GdsAsc
