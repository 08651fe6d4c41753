/*
 * Finds the point of a shape's outline nearest to a query point, and the shape's nearest vertex,
 * for rectangles, polygons and four-vertex boxes. Polygons and boxes share two vertex walks, each
 * keeping the best candidate by squared distance and letting a later one replace it on a tie.
 * Rectangles are decided by cases on where the query lies. Both the outline walk and the cases
 * outside a rectangle rest on the segment projection.
 */
#include "model/closest_point.h"

#include <cstdint>
#include <cstdlib>

namespace TD::Lithoscan {

using util::Point;

namespace {

// The outline walk shared by polygons and boxes: edges 0-1, 1-2, ..., then
// the closing edge unless the last vertex repeats the first.
template <class Vertices>
Point<int> nearest_on_outline(const Point<int>& q, const Vertices& v, std::size_t n)
{
    if (n == 0)
        return q;
    Point<int> r = v[0];
    double dr = squared_distance(q, r);
    auto consider = [&](const Point<int>& a, const Point<int>& b) {
        const Point<int> c = nearest_on_segment(q, a, b);
        const double dc = squared_distance(q, c);
        // Using >= rather than > hands a tie to the later edge.
        if (dr >= dc) {
            r = c;
            dr = dc;
        }
    };
    for (std::size_t i = 1; i < n; ++i)
        consider(v[i - 1], v[i]);
    // When the last vertex repeats the first, the closing edge has zero length and is skipped.
    if (!(v[n - 1] == v[0]))
        consider(v[0], v[n - 1]);
    return r;
}

template <class Vertices>
Point<int> nearest_of_vertices(const Point<int>& q, const Vertices& v, std::size_t n)
{
    if (n == 0)
        return q;
    Point<int> r = v[0];
    double dr = squared_distance(q, r);
    for (std::size_t i = 1; i < n; ++i) {
        const double di = squared_distance(q, v[i]);
        if (dr >= di) {
            r = v[i];
            dr = di;
        }
    }
    return r;
}

} // namespace

Point<int> nearest_on_segment(const Point<int>& q, const Point<int>& a, const Point<int>& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double vx = static_cast<double>(q.x) - a.x;
    const double vy = static_cast<double>(q.y) - a.y;
    // t is the dot product of q-a and b-a. Comparing it with the squared length defers the
    // division until the foot is known to lie strictly inside the segment. For a=(0,0), b=(4,0),
    // q=(1,3): t=4, len=16, f=0.25, foot (1,0).
    const double t = vx * dx + vy * dy;
    if (t <= 0.0)
        return a;
    const double len = dx * dx + dy * dy;
    if (len <= t)
        return b;
    const double f = t / len;
    return {util::round_half_up(a.x + dx * f), util::round_half_up(a.y + dy * f)};
}

Point<int> nearest_point(const Point<int>& q, const util::Rect<int>& r)
{
    // A query beside the rectangle, corners included, goes to that vertical edge. The horizontal
    // edges are tested only once x lies within [x0, x1).
    if (q.x < r.x0)
        return nearest_on_segment(q, {r.x0, r.y0}, {r.x0, r.y1});
    if (q.x >= r.x1)
        return nearest_on_segment(q, {r.x1, r.y0}, {r.x1, r.y1});
    if (q.y < r.y0)
        return nearest_on_segment(q, {r.x0, r.y0}, {r.x1, r.y0});
    if (q.y < r.y1) {
        // Inside, the left and bottom edges included. Differences in 64
        // bits: a rectangle may span more than the int range.
        const std::int64_t qx = q.x, qy = q.y;
        // Halfway takes x1: for x0=0, x1=10, q.x=5, 5>=5 picks 10.
        const int ex = qx - r.x0 >= r.x1 - qx ? r.x1 : r.x0;
        const int ey = qy - r.y0 >= r.y1 - qy ? r.y1 : r.y0;
        // The strict < gives equal distances to the horizontal edge.
        if (std::llabs(ex - qx) < std::llabs(ey - qy))
            return {ex, q.y};
        return {q.x, ey};
    }
    return nearest_on_segment(q, {r.x0, r.y1}, {r.x1, r.y1});
}

Point<int> nearest_point(const Point<int>& q, const util::Polygon<int>& p)
{
    return nearest_on_outline(q, p, p.size());
}

Point<int> nearest_point(const Point<int>& q, const util::Polygon<int, 4>& b) { return nearest_on_outline(q, b.v, 4); }

Point<int> nearest_vertex(const Point<int>& q, const util::Rect<int>& r)
{
    const std::int64_t qx = q.x, qy = q.y;
    // The strict < makes halfway take the larger coordinate.
    const int x = qx - r.x0 < r.x1 - qx ? r.x0 : r.x1;
    const int y = qy - r.y0 < r.y1 - qy ? r.y0 : r.y1;
    return {x, y};
}

Point<int> nearest_vertex(const Point<int>& q, const util::Polygon<int>& p)
{
    return nearest_of_vertices(q, p, p.size());
}

Point<int> nearest_vertex(const Point<int>& q, const util::Polygon<int, 4>& b)
{
    return nearest_of_vertices(q, b.v, 4);
}

} // namespace TD::Lithoscan
