#pragma once
// The coordinate steps of the hierarchy walks: moving a shape or a window by
// a placement offset and taking a box through a placement matrix.
//
// Sums are formed in 64 bits and saturate at the int range, so a placement
// chain that would carry a coordinate past it clamps instead of wrapping;
// matrix products round with floor(v + 0.5) and saturate the same way.
#include <algorithm>
#include <cstdint>

#include "util/geometry.h"

namespace TD::Lithoscan {

// Width and height in 64 bits: a box may span more than the int range.
inline std::int64_t width(const util::Rect<int>& r) { return std::int64_t{r.x1} - r.x0; }
inline std::int64_t height(const util::Rect<int>& r) { return std::int64_t{r.y1} - r.y0; }

inline int add_saturated(int a, int b) { return util::saturate_to_int(std::int64_t{a} + b); }
inline int sub_saturated(int a, int b) { return util::saturate_to_int(std::int64_t{a} - b); }

inline util::Point<int> moved(const util::Point<int>& p, const util::Point<int>& d)
{
    return {add_saturated(p.x, d.x), add_saturated(p.y, d.y)};
}

inline util::Rect<int> moved(const util::Rect<int>& r, const util::Point<int>& d)
{
    return {add_saturated(r.x0, d.x), add_saturated(r.y0, d.y), add_saturated(r.x1, d.x), add_saturated(r.y1, d.y)};
}

// r moved by -d: a window taken into a placed cell's coordinates.
inline util::Rect<int> moved_back(const util::Rect<int>& r, const util::Point<int>& d)
{
    return {sub_saturated(r.x0, d.x), sub_saturated(r.y0, d.y), sub_saturated(r.x1, d.x), sub_saturated(r.y1, d.y)};
}

inline void move(util::Polygon<int>& p, const util::Point<int>& d)
{
    for (auto& v : p)
        v = moved(v, d);
}

inline void move(util::Polygon<int, 4>& b, const util::Point<int>& d)
{
    for (auto& v : b.v)
        v = moved(v, d);
}

// The smallest box holding the four corners of r, each multiplied by m and
// rounded: the box of a placed cell's box under a placement matrix.
inline util::Rect<int> transformed_bounds(const util::Matrix2& m, const util::Rect<int>& r)
{
    return (m * util::Polygon<int, 4>(r)).bounding_box();
}

// The window r of a placing cell taken into the frame of a cell placed at
// offset o with matrix m: the box of r's corners moved by -o and multiplied
// by inverse(m). The move is done in double so that it cannot wrap.
inline util::Rect<int> window_through_inverse(const util::Rect<int>& r, const util::Point<int>& o,
                                              const util::Matrix2& m)
{
    const util::Matrix2 inv = util::inverse(m);
    const double xs[2] = {static_cast<double>(r.x0) - o.x, static_cast<double>(r.x1) - o.x};
    const double ys[2] = {static_cast<double>(r.y0) - o.y, static_cast<double>(r.y1) - o.y};
    util::Rect<int> b;
    bool first = true;
    for (double y : ys)
        for (double x : xs) {
            const int tx = util::round_half_up(inv.m[0][0] * x + inv.m[0][1] * y);
            const int ty = util::round_half_up(inv.m[1][0] * x + inv.m[1][1] * y);
            if (first) {
                b = {tx, ty, tx, ty};
                first = false;
            } else {
                b = {std::min(b.x0, tx), std::min(b.y0, ty), std::max(b.x1, tx), std::max(b.y1, ty)};
            }
        }
    return b;
}

// A matrix whose inverse exists: a zero (or non-finite) determinant maps
// the plane onto a line or a point, and its placement is skipped.
inline bool invertible(const util::Matrix2& m)
{
    const double det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
    return det != 0.0 && det - det == 0.0;
}

} // namespace TD::Lithoscan
