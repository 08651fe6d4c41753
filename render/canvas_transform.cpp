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

util::Point<int> CanvasTransform::to_pixel(const util::Point<int>& p) const
{
    const double dx = static_cast<double>(std::int64_t{p.x} - origin.x);
    const double dy = static_cast<double>(-std::int64_t{p.y} - origin.y);
    return {util::round_half_up(dx / scale), util::round_half_up(dy / scale)};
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

PixelRect pixel_rect(const CanvasTransform& view, const util::Rect<int>& r)
{
    const util::Point<int> p0 = view.to_pixel(r.first());
    const util::Point<int> p1 = view.to_pixel(r.second());
    PixelRect q{p0.x, p1.y, util::saturate_to_int(std::int64_t{p1.x} + 1), util::saturate_to_int(std::int64_t{p0.y} + 1)};
    if (std::int64_t{q.right} - q.left < 2)
        q.right = util::saturate_to_int(std::int64_t{q.right} + 2);
    if (std::int64_t{q.bottom} - q.top < 2)
        q.bottom = util::saturate_to_int(std::int64_t{q.bottom} + 2);
    return q;
}

} // namespace TD::Lithoscan
