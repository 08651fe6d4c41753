#pragma once
// The property list that may follow any element before its ";": zero or
// more items PROP attribute value, all dropped.
#include "gds_ascii/keyword.h"

namespace TD::GdsAsc {

// The value of one item: blanks, then one word. Any byte other than a
// blank belongs to the word, ";" and '"' included, so "PROP 1 abc;"
// swallows the ";". Nothing is kept.
struct PropValueRule {
    Match parse(Iterator first, Iterator last) const;
};

// One item: blanks "PROP", blanks, a signed 16-bit attribute (wraps), the
// value. No state; the values are dropped.
struct PropRule {
    Match parse(Iterator first, Iterator last) const;
};

using PropListRule = util::RepeatRule<PropRule, util::EmptyRule>;

// The list: items one after another, at least 0, no limit. Always matches,
// stop after the last complete item; a malformed item ends it silently.
inline PropListRule make_prop_list()
{
    return util::make_repeat(PropRule{}, util::EmptyRule{}, 0, util::no_maximum);
}

} // namespace TD::GdsAsc
