#include "util/triangulate.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace TD::util {
namespace {

// Differences of int coordinates can leave 32 bits; in double they are exact.
struct Vec {
    double x;
    double y;
};

Vec diff(const Point<int>& a, const Point<int>& b)
{
    return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y};
}

// Not parallel when cross^2 >= 1e-20 |a|^2 |b|^2. A zero vector passes (both
// sides are 0), so a zero-length edge is parallel to nothing.
bool parallel(const Vec& a, const Vec& b)
{
    const double cross = a.x * b.y - a.y * b.x;
    const double aa = a.x * a.x + a.y * a.y;
    const double bb = b.x * b.x + b.y * b.y;
    return !(cross * cross >= 1e-20 * aa * bb);
}

// +1 counter-clockwise, -1 clockwise, 0 flat within a tolerance relative to
// the perimeter.
int sign(const Point<int>& a, const Point<int>& b, const Point<int>& c)
{
    const Polygon<int, 3> t(a, b, c);
    const double area = t.doubled_area();
    const double tolerance = 1e-9 * t.perimeter();
    if (area > tolerance)
        return 1;
    if (area < -tolerance)
        return -1;
    return 0;
}

long long span(int a, int b) { return std::llabs(static_cast<long long>(a) - b); }

// q lies on the segment s-e: parallel to it and within its box.
bool on_segment(const Point<int>& q, const Point<int>& s, const Point<int>& e)
{
    if (!parallel(diff(e, s), diff(s, q)))
        return false;
    const long long w = span(e.x, s.x);
    const long long h = span(e.y, s.y);
    return w >= span(q.x, s.x) && w >= span(q.x, e.x) && h >= span(q.y, s.y) && h >= span(q.y, e.y);
}

// No other remaining vertex lies on the triangle's sides or strictly inside
// it (three flat signs also block).
bool is_ear(const Polygon<int>& v, std::size_t prev, std::size_t i, std::size_t next)
{
    const Point<int>& t0 = v[prev];
    const Point<int>& t1 = v[i];
    const Point<int>& t2 = v[next];
    for (std::size_t k = 0; k < v.size(); ++k) {
        if (k == prev || k == i || k == next)
            continue;
        const Point<int>& q = v[k];
        if (on_segment(q, t0, t1) || on_segment(q, t1, t2) || on_segment(q, t0, t2))
            return false;
        const int s0 = sign(t0, q, t1);
        if (s0 == sign(t1, q, t2) && s0 == sign(t2, q, t0))
            return false;
    }
    return true;
}

// Erases each vertex equal to its successor (the last one's is the first),
// so a closing repeat disappears. The pair (first, second) is compared too:
// a duplicate there would otherwise come out as a triangle of zero area.
void remove_consecutive_duplicates(Polygon<int>& v)
{
    for (std::size_t i = v.size(); i-- > 0;) {
        if (v.size() < 2)
            break;
        const std::size_t next = i + 1 < v.size() ? i + 1 : 0;
        if (v[i] == v[next])
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace

bool triangulate(const Polygon<int>& polygon, std::vector<Polygon<int, 3>>& triangles)
{
    Polygon<int> v = polygon;
    remove_consecutive_duplicates(v);
    if (v.doubled_area() < 0)
        std::reverse(v.begin(), v.end());

    for (;;) {
        const std::size_t n = v.size();
        if (n <= 3) {
            if (n == 3 && !parallel(diff(v[1], v[0]), diff(v[2], v[1])))
                triangles.emplace_back(v[0], v[1], v[2]);
            return true;
        }
        // After an erase the vertex that moves into position i waits for the
        // next pass.
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::size_t m = v.size();
            const std::size_t prev = i == 0 ? m - 1 : i - 1;
            const std::size_t next = i + 1 == m ? 0 : i + 1;
            const auto erase_i = [&] { v.erase(v.begin() + static_cast<std::ptrdiff_t>(i)); };
            if (parallel(diff(v[i], v[prev]), diff(v[next], v[i]))) {
                erase_i(); // on a straight line or the tip of a spike
                continue;
            }
            const Polygon<int, 3> t(v[prev], v[i], v[next]);
            if ((t.doubled_area() < 0) == (v.doubled_area() < 0) && is_ear(v, prev, i, next)) {
                triangles.push_back(t);
                erase_i();
            }
        }
        if (v.size() == n)
            return false;
    }
}

} // namespace TD::util
