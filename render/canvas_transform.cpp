#include "render/canvas_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/rounding.h"

namespace TD::Lithoscan {

CanvasTransform::CanvasTransform(const util::Point<int>& size, const util::Rect<int>& box)
    : origin(box.x0, util::saturate_to_int(-std::int64_t{box.y1}))
{
    const double a = static_cast<double>(std::int64_t{box.y1} - box.y0) / size.y;
    const double b = static_cast<double>(std::int64_t{box.x1} - box.x0) / size.x;
    const double s = b >= a ? b : a;
    // A zero or non-finite scale would make every later division fail.
    scale = (std::isfinite(s) && s > 0.0) ? s : 1.0;
}

util::Rect<int> layout_window(const CanvasTransform& view, const util::Rect<int>& pixels)
{
    const double per_pixel = 1.0 / view.scale;
    // The product is rounded in 64 bits and the origin added before the
    // result saturates: saturating the product first would turn a far
    // zoomed-out corner (-1e13 + origin) into a point near the origin.
    auto nearest = [](double v) -> std::int64_t {
        const double r = std::floor(v + 0.5);
        if (std::isnan(r))
            return 0;
        return static_cast<std::int64_t>(std::clamp(r, -9.0e18, 9.0e18));
    };
    auto corner = [&](int x, int y) {
        const std::int64_t lx = nearest(x / per_pixel) + view.origin.x;
        const std::int64_t ly = -(nearest(y / per_pixel) + view.origin.y);
        return util::Point<int>(util::saturate_to_int(lx), util::saturate_to_int(ly));
    };
    return util::Rect<int>(corner(pixels.x0, pixels.y0), corner(pixels.x1, pixels.y1), true);
}

unsigned size_threshold(double scale, double level)
{
    const double v = std::trunc(scale * level);
    if (!(v > 0.0))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<unsigned>::max()))
        return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(v);
}

int fixed_threshold(double scale)
{
    return util::saturate_to_int(scale * 4.0);
}

} // namespace TD::Lithoscan
