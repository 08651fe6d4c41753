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

} // namespace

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
        // Pointing back out of the path: a positive extension lengthens it.
        Vec s = centre[0] + begin_extension * unit(centre[0] - centre[1]);
        Vec o = h * left_normal(centre[1] - centre[0]);
        add_vertex(left, s + o);
        add_vertex(right, s - o);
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
        Vec f = centre[n - 1] - end_extension * unit(centre[n - 2] - centre[n - 1]);
        Vec o = h * left_normal(centre[n - 1] - centre[n - 2]);
        add_vertex(left, f + o);
        add_vertex(right, f - o);
    }

    right.insert(right.end(), left.rbegin(), left.rend());
}

} // namespace TD::Lithoscan
