#include "model/path_outline.h"

#include <cmath>
#include <cstddef>

#include "util/rounding.h"

namespace TD::Lithoscan {

namespace {

using util::Point;
using Vec = util::Point<double>;

double length(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec unit(const Vec& v)
{
    double len = length(v);
    return {v.x / len, v.y / len};
}

// v turned by +90 degrees and scaled to unit length.
Vec left_normal(const Vec& v)
{
    double len = length(v);
    return {-v.y / len, v.x / len};
}

// floor(v + 0.5) per coordinate. A miter of a very sharp turn, or an end
// pushed out by a large extension, can lie outside the int range: it
// saturates there instead of overflowing the later conversion.
Vec rounded(const Vec& p)
{
    return {static_cast<double>(util::round_half_up(p.x)), static_cast<double>(util::round_half_up(p.y))};
}

void add_vertex(util::Polygon<double>& side, const Vec& p)
{
    Vec r = rounded(p);
    if (side.empty() || !(side.back() == r))
        side.push_back(r);
}

// Where the line through q1 with direction dp meets the line through q2
// with direction dn: solve q1 + t dp = q2 + t' dn for t.
Vec miter(const Vec& q1, const Vec& dp, const Vec& q2, const Vec& dn)
{
    util::Matrix2 columns(dp.x, -dn.x, dp.y, -dn.y);
    Vec t = util::inverse(columns) * (q2 - q1);
    return q1 + t.x * dp;
}

// The directions at an end of the segment from a to b: u = unit(a - b),
// pointing back out of the path at a, and n = left_normal(b - a). Along an
// axis, with a length whose square is exact, both are the signed units
// those divisions give (signed zeros included), without them.
void end_directions(const Vec& a, const Vec& b, Vec& u, Vec& n)
{
    constexpr double exact = 67108864.0;  // 2^26: its square is exact
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dy == 0.0 && dx != 0.0 && std::fabs(dx) < exact) {
        const double s = dx > 0 ? 1.0 : -1.0;
        u = {-s, 0.0};
        n = {-0.0, s};
        return;
    }
    if (dx == 0.0 && dy != 0.0 && std::fabs(dy) < exact) {
        const double s = dy > 0 ? 1.0 : -1.0;
        u = {0.0, -s};
        n = {-s, 0.0};
        return;
    }
    u = unit(a - b);
    n = left_normal(b - a);
}

// The vertices left and right of the first point a of the segment a, b,
// moved back by the extension (a positive extension lengthens the path).
void begin_vertices(const Vec& a, const Vec& u, const Vec& n, double h, double extension, Vec& left, Vec& right)
{
    Vec s = a + extension * u;
    Vec o = h * n;
    left = s + o;
    right = s - o;
}

// The same at the last point b, moved forward.
void end_vertices(const Vec& b, const Vec& u, const Vec& n, double h, double extension, Vec& left, Vec& right)
{
    Vec f = b - extension * u;
    Vec o = h * n;
    left = f + o;
    right = f - o;
}

} // namespace

std::size_t two_point_outline(const util::Point<int>& a, const util::Point<int>& b, double width,
                              double begin_extension, double end_extension, util::Point<int> (&outline)[4])
{
    const Vec pa(a), pb(b);
    const double h = width * 0.5;
    Vec u, n, left0, right0, left1, right1;
    end_directions(pa, pb, u, n);
    begin_vertices(pa, u, n, h, begin_extension, left0, right0);
    end_vertices(pb, u, n, h, end_extension, left1, right1);
    // Right side forward, then the left side back; a vertex equal to the
    // one before it on its own side is dropped, as path_outline does.
    const Vec r0 = rounded(right0), r1 = rounded(right1), l0 = rounded(left0), l1 = rounded(left1);
    std::size_t count = 0;
    outline[count++] = util::Point<int>(r0);
    if (!(r1 == r0))
        outline[count++] = util::Point<int>(r1);
    if (!(l1 == l0))
        outline[count++] = util::Point<int>(l1);
    outline[count++] = util::Point<int>(l0);
    return count;
}

util::Polygon<double> path_outline(const util::Polygon<double>& centre, double width, double begin_extension,
                                   double end_extension)
{
    util::Polygon<double> outline, left;
    path_outline(centre, width, begin_extension, end_extension, outline, left);
    return outline;
}

void path_outline(const util::Polygon<double>& centre, double width, double begin_extension, double end_extension,
                  util::Polygon<double>& right, util::Polygon<double>& left)
{
    right.clear();
    left.clear();
    const std::size_t n = centre.size();
    if (n < 2)
        return;
    right.reserve(2 * n);
    left.reserve(n);
    const double h = width * 0.5;

    {
        Vec u, d, l, r;
        end_directions(centre[0], centre[1], u, d);
        begin_vertices(centre[0], u, d, h, begin_extension, l, r);
        add_vertex(left, l);
        add_vertex(right, r);
    }

    for (std::size_t i = 1; i + 1 < n; ++i) {
        Vec dp = centre[i] - centre[i - 1];
        Vec dn = centre[i + 1] - centre[i];
        double k = dp.x * dn.y - dp.y * dn.x;
        double dp2 = dp.x * dp.x + dp.y * dp.y;
        double dn2 = dn.x * dn.x + dn.y * dn.y;
        // (Anti-)parallel to working precision: the offset lines do not
        // meet at a usable point, and the straight side needs no vertex.
        if (k * k < dp2 * 1e-20 * dn2)
            continue;
        Vec lp = left_normal(dp);
        Vec ln = left_normal(dn);
        add_vertex(left, miter(centre[i - 1] + h * lp, dp, centre[i] + h * ln, dn));
        add_vertex(right, miter(centre[i - 1] - h * lp, dp, centre[i] - h * ln, dn));
    }

    {
        Vec u, d, l, r;
        end_directions(centre[n - 2], centre[n - 1], u, d);
        end_vertices(centre[n - 1], u, d, h, end_extension, l, r);
        add_vertex(left, l);
        add_vertex(right, r);
    }

    right.insert(right.end(), left.rbegin(), left.rend());
}

} // namespace TD::Lithoscan
