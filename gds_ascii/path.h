#pragma once
// PATH [EF=n] [PLEX=n] layer datatype [PT=i] [W=i] [BGNEXTN=i] [ENDEXTN=i] coordinates
// (layer and datatype are positional numbers, each after one space byte).
// A centre line with path type, full width and end extensions, turned into
// its outline polygon (or a rectangle, or nothing) while it is read: the
// model keeps no paths.
#include "gds_ascii/keyword.h"

namespace TD::Lithoscan {
class CellView;
}

namespace TD::GdsAsc {

// NAME = a signed 32-bit value into `*target` (not owned), through a
// temporary: the target is written only when the whole attribute matched.
template <const char* Name>
struct IntAttributeRule {
    int* target;

    explicit IntAttributeRule(int* target_) : target(target_) {}

    Match parse(Iterator first, Iterator last) const
    {
        int value = 0;
        const Match m = sequence(attribute_head(Name), signed_int(&value)).parse(first, last);
        if (m.matched)
            *target = value;
        return m;
    }
};

namespace keywords {
inline constexpr char pt[] = "PT";
inline constexpr char w[] = "W";
inline constexpr char bgnextn[] = "BGNEXTN";
inline constexpr char endextn[] = "ENDEXTN";
} // namespace keywords

using PathtypeRule = IntAttributeRule<keywords::pt>;
using WidthRule = IntAttributeRule<keywords::w>;
using BgnextnRule = IntAttributeRule<keywords::bgnextn>;
using EndextnRule = IntAttributeRule<keywords::endextn>;

// Bound to the cell view it fills (not owned; null: parse and store
// nothing). Matched: stop just after the coordinates. What a matched
// record stores, with consecutive repeated points removed first and n the
// points left, W/2 the integer quotient truncated toward zero:
//   type 0       extensions 0, 0 (given ones ignored)
//   type 1 or 2  extensions W/2, W/2
//   type 4       BGNEXTN, ENDEXTN as read
//   n >= 2       the outline through path_outline (exact W/2 inside),
//                dropped by the cell when it has no area
//   n == 1       warning 1 (zero-length path); types 1, 2, 4 also store the
//                rectangle (x - b, y - W/2)-(x + e, y + W/2), normalised
//   n == 0       nothing, no warning
// Any other path type, negative ones included, stores nothing and warns
// nothing but still matches. A RECT gives the open centre line of its four
// corners, a bare point a line of one point.
struct PathRule {
    Lithoscan::CellView* view;

    explicit PathRule(Lithoscan::CellView* view_) : view(view_) {}

    Match parse(Iterator first, Iterator last) const;
};

} // namespace TD::GdsAsc
