#pragma once
// SREF [EF=n] [PLEX=n] name [STRANS=n [M=r] [A=r]] coordinates
// One placement of the named structure at the first point of the
// coordinates: plain without the STRANS group, with its placement matrix
// otherwise. A name not read yet gets a placeholder cell that its
// structure fills in place later.
#include <string>

#include "gds_ascii/keyword.h"

namespace TD::Lithoscan {
class CellView;
}

namespace TD::GdsAsc {

// The referenced structure name: blanks, then one word, assigned unchanged
// to `*name` (not owned). Any word is a name; no keyword is excluded.
struct SnameRule {
    std::string* name;

    explicit SnameRule(std::string* name_) : name(name_) {}

    Match parse(Iterator first, Iterator last) const;
};

// Bound to the cell view it fills (not owned; null: parse and store
// nothing). Matched: stop just after the coordinates. An XY list without
// pairs has no point to place at and fails the element; nothing is stored
// and no placeholder made for a failed element.
struct SrefRule {
    Lithoscan::CellView* view;

    explicit SrefRule(Lithoscan::CellView* view_) : view(view_) {}

    Match parse(Iterator first, Iterator last) const;
};

} // namespace TD::GdsAsc
