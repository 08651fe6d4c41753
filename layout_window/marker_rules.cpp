/*
 * Snapping, readout texts, unit handling and marker drawing positions for the two markers.
 * snap_marker picks grid rounding or a cell search that starts from the farthest visible corner.
 * unit_factor gives the factor that measurement_texts and format_length multiply lengths in
 * database units by. marker_placement and marker_cross turn a marker into the pixels it is drawn
 * at.
 */
#include "layout_window/marker_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "layout_window/grid_rules.h"
#include "util/int_text.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

int read_marker_coordinate(std::string_view text)
{
    return util::text_to_int_or_zero(text);
}

util::Point<int> snap_to_grid(const util::Point<int>& p, int step)
{
    return grid_round(p, step);
}

util::Point<int> farthest_corner(const util::Rect<int>& r, const util::Point<int>& p)
{
    // min and max make the corners the same whichever way round r's coordinates are stored.
    const util::Point<int> corners[] = {
        {std::min(r.x0, r.x1), std::max(r.y0, r.y1)},
        {std::max(r.x0, r.x1), std::max(r.y0, r.y1)},
        {std::max(r.x0, r.x1), std::min(r.y0, r.y1)},
        {std::min(r.x0, r.x1), std::min(r.y0, r.y1)},
    };
    // Squares of 32-bit differences need more than 64 bits only in sum;
    // long double holds each exactly.
    auto distance = [&](const util::Point<int>& c) {
        long double dx = static_cast<long double>(std::int64_t{c.x} - p.x);
        long double dy = static_cast<long double>(std::int64_t{c.y} - p.y);
        return dx * dx + dy * dy;
    };
    util::Point<int> best = corners[0];
    long double best_distance = distance(best);
    for (std::size_t i = 1; i < 4; ++i) {
        long double d = distance(corners[i]);
        // With r from (0,0) to (10,10) and p at (5,5), every corner is 50 away, so the loop ends
        // on the fourth, (0,0).
        if (d >= best_distance) {
            best = corners[i];
            best_distance = d;
        }
    }
    return best;
}

util::Point<int> snap_marker(SnapMode mode, const util::Point<int>& p, const SnapContext& context)
{
    switch (mode) {
    case SnapMode::Grid:
        return snap_to_grid(p, context.grid_step);
    case SnapMode::Edge:
    case SnapMode::Vertex: {
        util::Point<int> start = farthest_corner(context.visible, p);
        // Without a cell there is nothing to search, and the marker lands on the corner itself.
        if (context.cell == nullptr)
            return start;
        // The view scale truncated toward zero.
        unsigned threshold = size_threshold(context.scale, 1.0);
        // Both searches get the same start, layers, threshold and depth; only the mode picks the
        // edge or the vertex search.
        return mode == SnapMode::Edge
                   ? context.cell->closest(p, start, context.layers, threshold, context.depth)
                   : context.cell->closest_vertex(p, start, context.layers, threshold, context.depth);
    }
    case SnapMode::Free:
        break;
    }
    // Free, and any value outside the listed modes, leaves the point unchanged.
    return p;
}

long double unit_factor(LengthUnit unit, double metres_per_dbu)
{
    switch (unit) {
    case LengthUnit::Nm:
        // With 1e-9 metres per dbu, Nm gives 1e-9 × 1e9 = 1 and Um gives 0.001.
        return metres_per_dbu * 1e9L;
    case LengthUnit::Um:
        return metres_per_dbu * 1e6L;
    case LengthUnit::Mm:
        return metres_per_dbu * 1e3L;
    case LengthUnit::Dbu:
        break;
    }
    return 1;
}

std::string unit_name(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Nm:
        return "nm";
    case LengthUnit::Um:
        return "\xC2\xB5m";
    case LengthUnit::Mm:
        return "mm";
    case LengthUnit::Dbu:
        break;
    }
    return "dbu";
}

long double marker_angle(long long dx, long long dy)
{
    if (dx != 0) {
        const long double half_pi = std::acos(-1.0L) / 2;
        // atan's radians over π/2 times 90 are degrees: dx = 1, dy = 1 gives π/4, then 0.5, then
        // 45; dx = -1, dy = 1 gives -45.
        return std::atan(static_cast<long double>(dy) / static_cast<long double>(dx)) / half_pi * 90;
    }
    return dy > 0 ? 90 : -90;
}

MeasurementTexts measurement_texts(const util::Point<int>& m1, const util::Point<int>& m2, long double factor,
                                   const util::FormatSettings& settings)
{
    // Differences in 64 bits: INT_MAX minus INT_MIN does not fit in an int.
    long long dx = std::int64_t{m2.x} - m1.x;
    long long dy = std::int64_t{m2.y} - m1.y;
    long double ldx = static_cast<long double>(dx);
    long double ldy = static_cast<long double>(dy);
    MeasurementTexts t;
    t.dx = "dX = " + util::float_to_str(ldx * factor, settings);
    t.dy = "dY = " + util::float_to_str(ldy * factor, settings);
    t.distance = "Distance = " + util::float_to_str(std::sqrt(ldx * ldx + ldy * ldy) * factor, settings);
    // The angle takes the unscaled differences, since the unit factor scales dx and dy alike.
    t.angle = "Angle = " + util::float_to_str(marker_angle(dx, dy), settings);
    return t;
}

std::string format_length(int value, long double factor, std::string_view pattern,
                          const util::FormatSettings& settings)
{
    // The int is converted to long double before the multiplication, so large values keep their
    // fraction.
    return util::format_float(pattern, value * factor, settings);
}

MarkerPlacement marker_placement(const CanvasTransform& view, const util::Point<int>& box_size,
                                 const util::Point<int>& marker)
{
    MarkerPlacement m;
    m.pixel = view.to_pixel(marker);
    m.drawn = m.pixel.x < box_size.x && m.pixel.y < box_size.y;
    return m;
}

MarkerCross marker_cross(const util::Point<int>& pixel, int a)
{
    // Sums near the int limits are clamped rather than wrapped.
    auto at = [](std::int64_t x, std::int64_t y) {
        return util::Point<int>(util::saturate_to_int(x), util::saturate_to_int(y));
    };
    const std::int64_t x = pixel.x;
    const std::int64_t y = pixel.y;
    MarkerCross c;
    // For pixel (100,50) and a = 8: label at (104,42), the horizontal arm 96 to 108 at y = 50, the
    // vertical arm from y 42 to 55 at x = 100.
    c.label = at(x + a / 2, y - a);
    c.h_from = at(x - 4, y);
    c.h_to = at(x + a, y);
    c.v_from = at(x, y - a);
    c.v_to = at(x, y + 5);
    return c;
}

} // namespace TD::Lithoscan
