#include "render/canvas_transform.h"

#include <cmath>
#include <cstdint>

namespace TD::Lithoscan {

namespace {

// floor(v + 0.5) as a 64-bit value, so that the origin can still be added
// before the result is brought back into the int range.
std::int64_t nearest64(double v)
{
    double r = std::floor(v + 0.5);
    if (std::isnan(r))
        return 0;
    if (r >= 9.2e18)
        return INT64_C(9200000000000000000);
    if (r <= -9.2e18)
        return -INT64_C(9200000000000000000);
    return static_cast<std::int64_t>(r);
}

} // namespace

CanvasTransform::CanvasTransform(const util::Point<int>& size, const util::Rect<int>& box)
{
    double a = static_cast<double>(std::int64_t{box.y1} - box.y0) / size.y;
    double b = static_cast<double>(std::int64_t{box.x1} - box.x0) / size.x;
    double s = b >= a ? b : a;
    scale = std::isfinite(s) && s > 0 ? s : 1.0;
    origin = {box.x0, util::saturate_to_int(-std::int64_t{box.y1})};
}

util::Point<int> CanvasTransform::to_pixel(const util::Point<int>& layout) const
{
    double dx = static_cast<double>(std::int64_t{layout.x} - origin.x);
    double dy = static_cast<double>(-std::int64_t{layout.y} - origin.y);
    return {util::round_half_up(dx / scale), util::round_half_up(dy / scale)};
}

util::Point<int> CanvasTransform::to_layout(const util::Point<int>& pixel) const
{
    double inverse = 1 / scale;
    std::int64_t x = nearest64(pixel.x / inverse) + origin.x;
    std::int64_t y = -(nearest64(pixel.y / inverse) + origin.y);
    return {util::saturate_to_int(x), util::saturate_to_int(y)};
}

} // namespace TD::Lithoscan
