#pragma once
// The coordinate steps of the hierarchy walks: moving a shape or a window by
// a placement offset and taking a box through a placement matrix.
//
// Sums are formed in 64 bits and saturate at the int range, so a placement
// chain that would carry a coordinate past it clamps instead of wrapping;
// matrix products round with floor(v + 0.5) and saturate the same way.
#include <algorithm>
#include <cmath>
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

// The offset a walk has summed along the placements above the current cell.
// It is kept exact (in 64 bits, a turned offset rounded like a point), and
// only a coordinate carried out with it saturates: a chain whose partial
// sums leave the int range, or come back into it, still puts a shape where
// the exact sum does, so a shape wholly past the range ends as a box without
// area there, never moved back into it. Sums are held within +-2^61, far
// past any coordinate that can come back into the int range.
using PathOffset = util::Point<std::int64_t>;

inline constexpr std::int64_t path_offset_limit = std::int64_t{1} << 61;

inline std::int64_t clamp_path(std::int64_t v) { return std::clamp(v, -path_offset_limit, path_offset_limit); }

// floor(v + 0.5) in 64 bits, held within the path limit; NaN gives 0.
// The floor is taken by truncation and a correction, exact within the
// limit, instead of a library call: every carried vertex takes two.
inline std::int64_t round_half_up_wide(double v)
{
    const double t = v + 0.5;
    constexpr double limit = static_cast<double>(path_offset_limit);
    if (t < limit && t > -limit) {
        const std::int64_t i = static_cast<std::int64_t>(t);
        return static_cast<double>(i) > t ? i - 1 : i;
    }
    if (std::isnan(t))
        return 0;
    return t > 0 ? path_offset_limit : -path_offset_limit;
}

inline PathOffset path_offset(const util::Point<int>& o) { return {o.x, o.y}; }

// The path offset one placement further down: o added exactly.
inline PathOffset path_plus(const PathOffset& p, const util::Point<int>& o)
{
    return {clamp_path(p.x + o.x), clamp_path(p.y + o.y)};
}

// m * v rounded with floor(v + 0.5) per coordinate, not saturated.
inline PathOffset transform_wide(const util::Matrix2& m, const util::Point<int>& v)
{
    const double x = v.x, y = v.y;
    return {round_half_up_wide(m.m[0][0] * x + m.m[0][1] * y), round_half_up_wide(m.m[1][0] * x + m.m[1][1] * y)};
}

// Below a matrix m: a placement offset o is turned and rounded, then added.
inline PathOffset path_plus(const PathOffset& p, const util::Matrix2& m, const util::Point<int>& o)
{
    const PathOffset t = transform_wide(m, o);
    return {clamp_path(p.x + t.x), clamp_path(p.y + t.y)};
}

// A point of the current cell carried out by a path offset: the one step
// that saturates.
inline util::Point<int> moved(const util::Point<int>& p, const PathOffset& d)
{
    return {util::saturate_to_int(p.x + d.x), util::saturate_to_int(p.y + d.y)};
}

inline util::Rect<int> moved(const util::Rect<int>& r, const PathOffset& d)
{
    return {util::saturate_to_int(r.x0 + d.x), util::saturate_to_int(r.y0 + d.y), util::saturate_to_int(r.x1 + d.x),
            util::saturate_to_int(r.y1 + d.y)};
}

inline void move(util::Polygon<int>& p, const PathOffset& d)
{
    for (auto& v : p)
        v = moved(v, d);
}

// v through m (rounded, not saturated), then moved by d and saturated.
inline util::Point<int> carried(const util::Matrix2& m, const util::Point<int>& v, const PathOffset& d)
{
    const PathOffset t = transform_wide(m, v);
    return {util::saturate_to_int(t.x + d.x), util::saturate_to_int(t.y + d.y)};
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

// Whether m maps every axis-parallel box onto an axis-parallel box: the
// off-diagonal or the diagonal entries are exactly zero.
inline bool keeps_axes(const util::Matrix2& m)
{
    return (m.m[0][1] == 0.0 && m.m[1][0] == 0.0) || (m.m[0][0] == 0.0 && m.m[1][1] == 0.0);
}

// A matrix whose inverse exists: a zero (or non-finite) determinant maps
// the plane onto a line or a point, and its placement is skipped.
inline bool invertible(const util::Matrix2& m)
{
    const double det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
    return det != 0.0 && det - det == 0.0;
}

} // namespace TD::Lithoscan
