/*
 * Paints the RC overlay's schematic symbols with nothing but pen moves and straight lines. It uses
 * three helpers: saturating point offsets, rounded interpolation between two points, and Euclidean
 * distance. Both two-node symbols fall back to a plain line when their ends are too close for the
 * symbol. The resistor copies a fixed zigzag, turns it with a matrix built from the direction a→b,
 * and moves it to start 16 px before the midpoint. Each bitmap overload looks up the bitmap's
 * canvas and forwards to the canvas painter, or does nothing when the handle is empty.
 */
#include "rc_extraction/rc_symbols.h"

#include <cmath>
#include <cstdint>

#include "util/rounding.h"

namespace TD::Lithoscan {

using platform::TCanvas;
using util::Point;

namespace {

// p moved by (dx, dy), clamped to the int range instead of wrapping.
Point<int> shifted(const Point<int>& p, std::int64_t dx, std::int64_t dy)
{
    // Each coordinate is widened to 64 bits before the offset is added, so p.x near INT_MAX plus
    // dx cannot overflow before saturate_to_int clamps it.
    return {util::saturate_to_int(std::int64_t{p.x} + dx), util::saturate_to_int(std::int64_t{p.y} + dy)};
}

void line(TCanvas& canvas, const Point<int>& from, const Point<int>& to)
{
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
}

double distance(const Point<int>& a, const Point<int>& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// round(a + (m - a) * f), the point at fraction f of the way from a to m.
Point<int> along(const Point<int>& a, const Point<int>& m, double f)
{
    // The difference is taken in double, so m.x - a.x cannot overflow int.
    const double x = a.x + (static_cast<double>(m.x) - a.x) * f;
    const double y = a.y + (static_cast<double>(m.y) - a.y) * f;
    return {util::round_half_up(x), util::round_half_up(y)};
}

// The zigzag of every resistor, 32 px along +x from (0, 0): half a step of
// 4 px, three steps of 8 px, half a step. Built once, copied per resistor.
const util::Polygon<int>& zigzag_template()
{
    // The first and last points lie on the x axis 32 px apart, so after turning, the zigzag starts
    // at p1 and ends about 32 px further along.
    static const util::Polygon<int> zigzag{{0, 0}, {4, -4}, {12, 4}, {20, -4}, {28, 4}, {32, 0}};
    return zigzag;
}

TCanvas* canvas_of(const util::Bitmap& target)
{
    // An empty handle yields null, which the forwarding overloads take as "draw nothing".
    return target.get() ? target->Canvas() : nullptr;
}

} // namespace

Point<int> symbol_midpoint(const Point<int>& a, const Point<int>& b)
{
    // Sums in 64 bits; C++ division truncates toward zero as the rule asks.
    return {static_cast<int>((std::int64_t{a.x} + b.x) / 2), static_cast<int>((std::int64_t{a.y} + b.y) / 2)};
}

void DrawResistor(TCanvas& canvas, const Point<int>& a, const Point<int>& b)
{
    const double len = distance(a, b);
    // This also catches coincident points, which keeps the divisions by len below away from zero.
    // For example, a=(0,0) and b=(20,0) draw one plain line.
    if (!(len > 32)) {
        line(canvas, a, b);
        return;
    }
    const Point<int> m = symbol_midpoint(a, b);
    // 16 px before and after the midpoint, going from a to b.
    const Point<int> p1 = along(a, m, 1 - 32 / len);
    const Point<int> p2 = along(a, m, 1 + 32 / len);
    // c and s are the cosine and sine of the direction from a to b.
    const double c = (static_cast<double>(b.x) - a.x) / len;
    const double s = (static_cast<double>(b.y) - a.y) / len;
    const util::Matrix2 rotation(c, -s, s, c);
    // Turned first and then moved, so the template's origin lands on p1.
    const util::Polygon<int> zigzag = rotation * zigzag_template() + p1;
    canvas.MoveTo(zigzag[0].x, zigzag[0].y);
    for (std::size_t i = 1; i < zigzag.size(); ++i)
        canvas.LineTo(zigzag[i].x, zigzag[i].y);
    // The leads join a to the zigzag's start and b to p2, its far end.
    line(canvas, a, p1);
    line(canvas, b, p2);
}

void DrawGroundResistor(TCanvas& canvas, const Point<int>& p)
{
    canvas.MoveTo(p.x, p.y);
    // Every pair is an offset from p, not from the previous point. The last pair returns to (8,
    // 32) and closes the ground triangle.
    for (const auto& [dx, dy] : {std::pair{8, 8}, {8, 32}, {12, 36}, {4, 36}, {8, 32}}) {
        const Point<int> q = shifted(p, dx, dy);
        canvas.LineTo(q.x, q.y);
    }
}

void DrawGroundCapacitor(TCanvas& canvas, const Point<int>& p)
{
    struct Step {
        bool move;
        int dx, dy;
    };
    // The entries with move set lift the pen. The first plate is drawn at y+16, the second from
    // (-4,18) to (-12,18), and then the lead from the plates' centre runs down to the triangle
    // drawn from y+26 to its apex at y+30.
    static constexpr Step steps[] = {
        {true, 0, 0},     {false, -8, 8},   {false, -8, 16},  {false, -4, 16},  {false, -12, 16},
        {true, -4, 18},   {false, -12, 18}, {true, -8, 18},   {false, -8, 26},  {false, -4, 26},
        {false, -8, 30},  {false, -12, 26}, {false, -8, 26},
    };
    for (const Step& step : steps) {
        const Point<int> q = shifted(p, step.dx, step.dy);
        if (step.move)
            canvas.MoveTo(q.x, q.y);
        else
            canvas.LineTo(q.x, q.y);
    }
}

void DrawCouplingCapacitor(TCanvas& canvas, const Point<int>& a, const Point<int>& b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    // The squared distance is compared with 4² without a square root; this also covers a == b.
    if (dx * dx + dy * dy < 16) {
        line(canvas, a, b);
        return;
    }
    const Point<int> m = symbol_midpoint(a, b);
    if (a.x == b.x) {
        // Since y grows downward, the endpoint with the larger y joins the plate below the
        // midpoint. For example, with a=(10,0) and b=(10,20), m=(10,10): b leads to (10,12), a
        // leads to (10,8), and both plates span x 6..14.
        const bool a_lower = a.y > b.y;
        line(canvas, a_lower ? a : b, shifted(m, 0, 2));
        line(canvas, a_lower ? b : a, shifted(m, 0, -2));
        line(canvas, shifted(m, -4, 2), shifted(m, 4, 2));
        line(canvas, shifted(m, -4, -2), shifted(m, 4, -2));
        return;
    }
    if (a.y == b.y) {
        const bool a_left = a.x < b.x;
        line(canvas, a_left ? a : b, shifted(m, -2, 0));
        line(canvas, a_left ? b : a, shifted(m, 2, 0));
        line(canvas, shifted(m, -2, -4), shifted(m, -2, 4));
        line(canvas, shifted(m, 2, -4), shifted(m, 2, 4));
        return;
    }
    // Slanted: plates 2 px before and after the midpoint, across the line.
    const double h = distance(a, m);
    // h is about half the length, so 2/h puts the plates 2 px on either side of m.
    const Point<int> p1 = along(a, m, 1 - 2 / h);
    const Point<int> p2 = along(a, m, 1 + 2 / h);
    line(canvas, a, p1);
    line(canvas, b, p2);
    const double len = distance(a, b);
    // (wx, wy) is the perpendicular (-dy, dx) scaled to 4 px and rounded, so each plate spans 8 px
    // centred on p1 or p2. For example, with a=(0,0) and b=(30,40): len=50, wx=round(-3.2)=-3,
    // wy=round(2.4)=2.
    const int wx = util::round_half_up(4 * -(static_cast<double>(b.y) - a.y) / len);
    const int wy = util::round_half_up(4 * (static_cast<double>(b.x) - a.x) / len);
    line(canvas, shifted(p1, wx, wy), shifted(p1, -wx, -wy));
    line(canvas, shifted(p2, wx, wy), shifted(p2, -wx, -wy));
}

void DrawResistor(util::Bitmap target, const Point<int>& a, const Point<int>& b)
{
    if (TCanvas* canvas = canvas_of(target))
        DrawResistor(*canvas, a, b);
}

void DrawGroundResistor(util::Bitmap target, const Point<int>& p)
{
    if (TCanvas* canvas = canvas_of(target))
        DrawGroundResistor(*canvas, p);
}

void DrawGroundCapacitor(util::Bitmap target, const Point<int>& p)
{
    if (TCanvas* canvas = canvas_of(target))
        DrawGroundCapacitor(*canvas, p);
}

void DrawCouplingCapacitor(util::Bitmap target, const Point<int>& a, const Point<int>& b)
{
    if (TCanvas* canvas = canvas_of(target))
        DrawCouplingCapacitor(*canvas, a, b);
}

} // namespace TD::Lithoscan
