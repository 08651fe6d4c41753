#pragma once
// The body of a structure: its elements one after another, each one of
// BOUNDARY, PATH, SREF, AREF, TEXT, NODE or BOX, then its property list,
// then ";". The list stops quietly before the first text that is not a
// whole element; the structure level then expects ENDSTR there.
#include "gds_ascii/keyword.h"

namespace TD::Lithoscan {
class CellView;
}

namespace TD::GdsAsc {

// blanks "NT" blanks "=" blanks, a signed 16-bit number, dropped.
struct NodetypeRule {
    Match parse(Iterator first, Iterator last) const;
};

// blanks "BT" blanks "=" blanks, a signed 16-bit number, dropped.
struct BoxtypeRule {
    Match parse(Iterator first, Iterator last) const;
};

// NODE [EF=n] [PLEX=n] layer NT=n coordinates: read and dropped; leaves no
// trace in the cell, not even a layer entry.
struct NodeRule {
    Match parse(Iterator first, Iterator last) const;
};

// BOX [EF=n] [PLEX=n] layer BT=n coordinates: read and dropped.
struct BoxRule {
    Match parse(Iterator first, Iterator last) const;
};

// blanks, then ";": the end of every element.
struct ElementEndRule {
    Match parse(Iterator first, Iterator last) const;
};

// One element attempt over the cell view being filled (not owned). The
// seven kinds are tried in the order above, each from the element's first
// byte; the first that matches is taken, then the property list and ";".
// A BOUNDARY, PATH, SREF, AREF or TEXT whose own rule matched has stored
// its shape by then, and it stays in the cell even when the ";" is missing.
struct ElementRule {
    Lithoscan::CellView* view;

    explicit ElementRule(Lithoscan::CellView* view_) : view(view_) {}

    Match parse(Iterator first, Iterator last) const;
};

using ElementListRule = util::RepeatRule<ElementRule, util::EmptyRule>;

// The element list: elements with no separator between them (EmptyRule),
// at least `min`, at most `max` (util::no_maximum: no limit). The structure
// level passes 0 and no limit, so the list always matches, with its stop
// after the ";" of the last whole element, or at first.
inline ElementListRule make_element_list(const ElementRule& element, const util::EmptyRule& separator,
                                         std::uint32_t min, std::uint32_t max)
{
    return util::make_repeat(element, separator, min, max);
}

} // namespace TD::GdsAsc
