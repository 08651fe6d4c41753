#include "render/canvas_transform.h"

#include <cmath>
#include <cstdint>

namespace TD::Lithoscan {

CanvasTransform::CanvasTransform(const util::Point<int>& size, const util::Rect<int>& box)
{
    double a = static_cast<double>(std::int64_t{box.y1} - box.y0) / size.y;
    double b = static_cast<double>(std::int64_t{box.x1} - box.x0) / size.x;
    double s = b >= a ? b : a;
    scale = std::isfinite(s) && s > 0 ? s : 1.0;
    origin = {box.x0, util::saturate_to_int(-std::int64_t{box.y1})};
}

util::Point<int> CanvasTransform::to_pixel(const util::Point<int>& p) const
{
    double dx = static_cast<double>(std::int64_t{p.x} - origin.x);
    double dy = static_cast<double>(-std::int64_t{p.y} - origin.y);
    return {util::round_half_up(dx / scale), util::round_half_up(dy / scale)};
}

} // namespace TD::Lithoscan
