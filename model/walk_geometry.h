#pragma once
// The coordinate steps of the hierarchy walks: moving a shape or a window by
// a placement offset and taking a box through a placement matrix.
//
// Sums are formed in 64 bits and saturate at the int range, so a placement
// chain that would carry a coordinate past it clamps instead of wrapping;
// matrix products round with floor(v + 0.5) and saturate the same way. A
// window edge carried past the range means no limit instead (lower_edge).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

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

// A matrix whose every entry is exactly -1, 0 or 1 (the quarter turns and
// mirrors without magnification, and a few shears): its products with int
// coordinates are integers below 2^33, exact in double, so rounding them
// changes nothing; they are formed in integers instead (UnitMatrix::carry).
struct UnitMatrix {
    int a = 0, b = 0, c = 0, d = 0; // m[0][0], m[0][1], m[1][0], m[1][1]
    bool valid = false;

    UnitMatrix() = default;
    explicit UnitMatrix(const util::Matrix2& m)
    {
        auto unit = [](double v, int& out) {
            if (v == 0.0 || v == 1.0 || v == -1.0) {
                out = static_cast<int>(v);
                return true;
            }
            return false;
        };
        valid = unit(m.m[0][0], a) && unit(m.m[0][1], b) && unit(m.m[1][0], c) && unit(m.m[1][1], d);
    }

    // What carried(m, v, o) gives for the matrix this was made from.
    util::Point<int> carry(const util::Point<int>& v, const util::Point<std::int64_t>& o) const
    {
        const std::int64_t x = v.x, y = v.y;
        return {util::saturate_to_int(a * x + b * y + o.x), util::saturate_to_int(c * x + d * y + o.y)};
    }
};

// v through m (rounded, not saturated), then moved by d and saturated.
inline util::Point<int> carried(const util::Matrix2& m, const util::Point<int>& v, const PathOffset& d)
{
    const PathOffset t = transform_wide(m, v);
    return {util::saturate_to_int(t.x + d.x), util::saturate_to_int(t.y + d.y)};
}

// A window's edges as the walks carry them from frame to frame. A lower
// edge at INT_MIN and an upper edge at INT_MAX mean no limit on that side,
// and stay so in every frame below. An edge carried past the near end of
// the range (a lower edge below INT_MIN, an upper one above INT_MAX)
// becomes no limit: clamped, it would be a limit that a later placement
// carries back into the range, leaving out shapes that land inside the
// window. One carried past the far end stops a unit inside it, so a placed
// box clamped at that end still meets the window. Either way the window in
// a frame holds its exact extent there; the walks only test against it.
inline int lower_edge(double v)
{
    if (!(v > INT_MIN))
        return INT_MIN;
    return v < INT_MAX ? static_cast<int>(v) : INT_MAX - 1;
}

inline int upper_edge(double v)
{
    if (!(v < INT_MAX))
        return INT_MAX;
    return v > INT_MIN ? static_cast<int>(v) : INT_MIN + 1;
}

// A window edge moved by -d, by the rule above. Exact in double: both
// terms are ints.
inline int lower_edge_back(int e, int d) { return e == INT_MIN ? e : lower_edge(static_cast<double>(e) - d); }
inline int upper_edge_back(int e, int d) { return e == INT_MAX ? e : upper_edge(static_cast<double>(e) - d); }

// r moved by -d: a window taken into a placed cell's coordinates.
inline util::Rect<int> moved_back(const util::Rect<int>& r, const util::Point<int>& d)
{
    return {lower_edge_back(r.x0, d.x), lower_edge_back(r.y0, d.y), upper_edge_back(r.x1, d.x),
            upper_edge_back(r.y1, d.y)};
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

// Whether m maps every axis-parallel box onto an axis-parallel box: the
// off-diagonal or the diagonal entries are exactly zero.
inline bool keeps_axes(const util::Matrix2& m)
{
    return (m.m[0][1] == 0.0 && m.m[1][0] == 0.0) || (m.m[0][0] == 0.0 && m.m[1][1] == 0.0);
}

// The smallest box holding the four corners of r, each multiplied by m and
// rounded: the box of a placed cell's box under a placement matrix. Under
// a matrix that keeps axes each coordinate of a corner follows from its x
// or its y alone (the other term is a zero), so two opposite corners give
// every value the four would.
inline util::Rect<int> transformed_bounds(const util::Matrix2& m, const util::Rect<int>& r)
{
    if (keeps_axes(m)) {
        const util::Point<int> a = util::transform_point(m, {r.x0, r.y0});
        const util::Point<int> b = util::transform_point(m, {r.x1, r.y1});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    return (m * util::Polygon<int, 4>(r)).bounding_box();
}

// A placed cell's box as the placing cell sees it. Its edges saturate at
// the int range like a shape's, but an edge there means that the contents
// reach at least to the bound, perhaps past it, where a later placement
// may bring them back: a lower edge at INT_MIN and an upper edge at INT_MAX
// stay so when moved or turned, and a box carried wholly past an end keeps
// a unit of area at it (INT_MAX - 1 to INT_MAX, or INT_MIN to INT_MIN + 1),
// so it is never dropped as empty and still meets a window reaching there.
// A box without area (a cell without contents) is moved as before.
inline bool at_range_end(const util::Rect<int>& r)
{
    return r.x0 == INT_MIN || r.y0 == INT_MIN || r.x1 == INT_MAX || r.y1 == INT_MAX;
}

inline util::Rect<int> kept_at_range_end(util::Rect<int> r)
{
    if (r.x0 == INT_MAX)
        r.x0 = INT_MAX - 1;
    if (r.y0 == INT_MAX)
        r.y0 = INT_MAX - 1;
    if (r.x1 == INT_MIN)
        r.x1 = INT_MIN + 1;
    if (r.y1 == INT_MIN)
        r.y1 = INT_MIN + 1;
    return r;
}

inline util::Rect<int> placed_box(const util::Rect<int>& r, const util::Point<int>& d)
{
    if (r.x0 == r.x1 || r.y0 == r.y1)
        return moved(r, d);
    return kept_at_range_end({r.x0 == INT_MIN ? INT_MIN : add_saturated(r.x0, d.x),
                              r.y0 == INT_MIN ? INT_MIN : add_saturated(r.y0, d.y),
                              r.x1 == INT_MAX ? INT_MAX : add_saturated(r.x1, d.x),
                              r.y1 == INT_MAX ? INT_MAX : add_saturated(r.y1, d.y)});
}

// The least and greatest of a * v over [v0, v1]; a zero entry ignores the
// axis, even an open one.
inline std::pair<double, double> term_span(double a, double v0, double v1)
{
    if (a == 0)
        return {0.0, 0.0};
    const double p = a * v0, q = a * v1;
    return p < q ? std::pair{p, q} : std::pair{q, p};
}

// Through matrix m, then moved by d. A box without an edge at the bound
// takes the corner-by-corner bounds as before; one with such an edge makes
// it infinite and takes each coordinate's least and greatest values as the
// sums of the least and greatest terms (see window_through_inverse).
inline util::Rect<int> placed_box(const util::Matrix2& m, const util::Rect<int>& r, const util::Point<int>& d)
{
    if (r.x0 == r.x1 || r.y0 == r.y1 || !at_range_end(r))
        return placed_box(transformed_bounds(m, r), d);
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double x0 = r.x0 == INT_MIN ? -inf : r.x0, x1 = r.x1 == INT_MAX ? inf : r.x1;
    const double y0 = r.y0 == INT_MIN ? -inf : r.y0, y1 = r.y1 == INT_MAX ? inf : r.y1;
    const auto [ax_lo, ax_hi] = term_span(m.m[0][0], x0, x1);
    const auto [bx_lo, bx_hi] = term_span(m.m[0][1], y0, y1);
    const auto [ay_lo, ay_hi] = term_span(m.m[1][0], x0, x1);
    const auto [by_lo, by_hi] = term_span(m.m[1][1], y0, y1);
    // Rounded first, then moved: the order of the corner-by-corner form.
    auto edge = [](double v, int o) { return util::saturate_to_int(std::floor(v + 0.5) + o); };
    return kept_at_range_end({edge(ax_lo + bx_lo, d.x), edge(ay_lo + by_lo, d.y), edge(ax_hi + bx_hi, d.x),
                              edge(ay_hi + by_hi, d.y)});
}

// The window r of a placing cell taken into the frame of a cell placed at
// offset o with matrix m: the box of r's corners moved by -o and multiplied
// by inverse(m), each edge rounded with floor(v + 0.5) and carried by the
// edge rule above. The move is done in double so that it cannot wrap; an
// edge without a limit is infinite there. Each coordinate of the product
// is a * x + b * y, so its least and greatest values over the corners are
// the sums of the least and the greatest terms: the same values as corner
// by corner (rounding is monotone), and never infinity minus infinity.
inline util::Rect<int> window_through_inverse(const util::Rect<int>& r, const util::Point<int>& o,
                                              const util::Matrix2& m)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const util::Matrix2 inv = util::inverse(m);
    const double x0 = r.x0 == INT_MIN ? -inf : static_cast<double>(r.x0) - o.x;
    const double x1 = r.x1 == INT_MAX ? inf : static_cast<double>(r.x1) - o.x;
    const double y0 = r.y0 == INT_MIN ? -inf : static_cast<double>(r.y0) - o.y;
    const double y1 = r.y1 == INT_MAX ? inf : static_cast<double>(r.y1) - o.y;
    const auto [ax_lo, ax_hi] = term_span(inv.m[0][0], x0, x1);
    const auto [bx_lo, bx_hi] = term_span(inv.m[0][1], y0, y1);
    const auto [ay_lo, ay_hi] = term_span(inv.m[1][0], x0, x1);
    const auto [by_lo, by_hi] = term_span(inv.m[1][1], y0, y1);
    return {lower_edge(std::floor(ax_lo + bx_lo + 0.5)), lower_edge(std::floor(ay_lo + by_lo + 0.5)),
            upper_edge(std::floor(ax_hi + bx_hi + 0.5)), upper_edge(std::floor(ay_hi + by_hi + 0.5))};
}

// A shape carried wholly past the int range: clamped onto an end of it,
// it touches that end and has no area (twice its signed area, exact in
// 128 bits, is zero). Since a window edge past the range means no limit,
// the walks may hand such a shape on; outputs that keep shapes leave it
// out, as a shape without area meets no window.
inline bool collapsed_at_range_end(const util::Point<int>* v, std::size_t n)
{
    auto at_end = [](const util::Point<int>& a) {
        return a.x == INT_MIN || a.x == INT_MAX || a.y == INT_MIN || a.y == INT_MAX;
    };
    if (std::none_of(v, v + n, at_end))
        return false;
    __int128 twice_area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const util::Point<int>& a = v[i];
        const util::Point<int>& b = v[i + 1 < n ? i + 1 : 0];
        twice_area += static_cast<__int128>(a.x) * b.y - static_cast<__int128>(b.x) * a.y;
    }
    return twice_area == 0;
}

inline bool collapsed_at_range_end(const util::Rect<int>& r)
{
    return (r.x0 == r.x1 || r.y0 == r.y1) &&
           (r.x0 == INT_MIN || r.y0 == INT_MIN || r.x1 == INT_MAX || r.y1 == INT_MAX);
}

// A matrix whose inverse exists: a zero (or non-finite) determinant maps
// the plane onto a line or a point, and its placement is skipped.
inline bool invertible(const util::Matrix2& m)
{
    const double det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
    return det != 0.0 && det - det == 0.0;
}

} // namespace TD::Lithoscan
