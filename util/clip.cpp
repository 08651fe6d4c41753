#include "util/clip.h"

#include <cstddef>

namespace TD::util {
namespace {

enum class Side { right, left, top, bottom };

// Strict: a vertex on the edge line is outside for that pass.
template <Side S>
bool inside(const Point<int>& v, const Rect<int>& edge)
{
    if constexpr (S == Side::right)
        return v.x < edge.x0;
    else if constexpr (S == Side::left)
        return v.x > edge.x0;
    else if constexpr (S == Side::top)
        return v.y < edge.y0;
    else
        return v.y > edge.y0;
}

// Solves prev + t (cur - prev) = e0 + s (e1 - e0) for t. Called only when
// one end is inside and the other is not, so the segment crosses the edge
// line and, the edge having positive length, the system is regular.
Point<int> intersection(const Point<int>& prev, const Point<int>& cur, const Rect<int>& edge)
{
    const Rect<double> e(edge);
    const Point<double> a(prev);
    const Point<double> b(cur);
    Matrix2 m(b.x - a.x, e.x0 - e.x1, b.y - a.y, e.y0 - e.y1);
    m.invert();
    const double t = m.m[0][0] * (e.x0 - a.x) + m.m[0][1] * (e.y0 - a.y);
    const Point<double> i = a + t * (b - a);
    return {round_half_up(i.x), round_half_up(i.y)};
}

// Compared with the last point only: a result may end with its first.
void append(Polygon<int>& out, const Point<int>& q)
{
    if (out.empty() || !(out.back() == q))
        out.push_back(q);
}

template <Side S>
Polygon<int> clip_pass(const Point<int>* v, std::size_t n, const Rect<int>& edge)
{
    Polygon<int> out;
    // A zero-length edge belongs to a rectangle without area: nothing of
    // any polygon lies inside it, and its system would be singular.
    if (n < 3 || (edge.x0 == edge.x1 && edge.y0 == edge.y1))
        return out;
    out.reserve(n + 2);

    auto visit = [&](const Point<int>& prev, const Point<int>& cur) {
        const bool cur_inside = inside<S>(cur, edge);
        if (inside<S>(prev, edge)) {
            append(out, prev);
            if (!cur_inside)
                append(out, intersection(prev, cur, edge));
        } else if (cur_inside) {
            append(out, intersection(prev, cur, edge));
        }
    };
    for (std::size_t i = 1; i < n; ++i)
        visit(v[i - 1], v[i]);
    if (!(v[n - 1] == v[0]))
        visit(v[n - 1], v[0]);
    return out;
}

Rect<int> right_edge(const Rect<int>& r) { return {r.x1, r.y0, r.x1, r.y1}; }
Rect<int> left_edge(const Rect<int>& r) { return {r.x0, r.y0, r.x0, r.y1}; }
Rect<int> top_edge(const Rect<int>& r) { return {r.x0, r.y1, r.x1, r.y1}; }
Rect<int> bottom_edge(const Rect<int>& r) { return {r.x0, r.y0, r.x1, r.y0}; }

bool has_area(const Rect<int>& r) { return r.x0 < r.x1 && r.y0 < r.y1; }

} // namespace

Polygon<int> clip_polygon_right(const Polygon<int>& p, const Rect<int>& edge)
{
    return clip_pass<Side::right>(p.data(), p.size(), edge);
}

Polygon<int> clip_polygon_left(const Polygon<int>& p, const Rect<int>& edge)
{
    return clip_pass<Side::left>(p.data(), p.size(), edge);
}

Polygon<int> clip_polygon_top(const Polygon<int>& p, const Rect<int>& edge)
{
    return clip_pass<Side::top>(p.data(), p.size(), edge);
}

Polygon<int> clip_polygon_bottom(const Polygon<int>& p, const Rect<int>& edge)
{
    return clip_pass<Side::bottom>(p.data(), p.size(), edge);
}

Polygon<int> clip_box_right(const Polygon<int, 4>& b, const Rect<int>& edge)
{
    return clip_pass<Side::right>(b.v.data(), b.v.size(), edge);
}

Polygon<int> clip_polygon(const Polygon<int>& p, const Rect<int>& r)
{
    if (!has_area(r))
        return {};
    const Polygon<int> a = clip_polygon_right(p, right_edge(r));
    const Polygon<int> b = clip_polygon_left(a, left_edge(r));
    const Polygon<int> c = clip_polygon_top(b, top_edge(r));
    return clip_polygon_bottom(c, bottom_edge(r));
}

Polygon<int> clip_box(const Polygon<int, 4>& box, const Rect<int>& r)
{
    if (!has_area(r))
        return {};
    const Polygon<int> a = clip_box_right(box, right_edge(r));
    const Polygon<int> b = clip_polygon_left(a, left_edge(r));
    const Polygon<int> c = clip_polygon_top(b, top_edge(r));
    return clip_polygon_bottom(c, bottom_edge(r));
}

namespace {

// The window test shared by polygons and boxes: only the clip differs.
template <class Shape, class Clip>
bool covers_part_of(const Shape& s, const Rect<int>& r, Clip clip)
{
    const Rect<int> b = s.bounding_box();
    if (b.x0 == b.x1 && b.y0 == b.y1)
        return false;
    if (!meet(b, r))
        return false;
    // Half-open: a box reaching the right or top edge of r goes on to the clip.
    if (contains(r, b.first()) && contains(r, b.second()))
        return true;
    const Polygon<int> c = clip(s, r);
    if (c.empty())
        return false;
    const Rect<int> cb = c.bounding_box();
    return cb.x0 != cb.x1 && cb.y0 != cb.y1;
}

} // namespace

bool overlaps(const Polygon<int>& p, const Rect<int>& r)
{
    return covers_part_of(p, r, [](const Polygon<int>& s, const Rect<int>& w) { return clip_polygon(s, w); });
}

bool overlaps(const Polygon<int, 4>& b, const Rect<int>& r)
{
    return covers_part_of(b, r, [](const Polygon<int, 4>& s, const Rect<int>& w) { return clip_box(s, w); });
}

} // namespace TD::util
