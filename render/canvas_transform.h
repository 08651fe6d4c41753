#pragma once
// The view transform of drawing: a scale in database units per pixel
// (larger is zoomed out) and an origin in flipped layout units, so that
// pixel (0, 0) shows the layout point (origin.x, -origin.y). Layout y grows
// upwards, pixel y downwards.
//
// Every shape the renderer draws goes through to_pixel; every draw entry
// turns its pixel window into a layout rectangle with layout_window and
// derives its size threshold with size_threshold. A plain value; the layout
// window keeps one per view in its history.
#include <cstdint>

#include "util/geometry.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

class CanvasTransform {
public:
    double scale = 1.0;
    util::Point<int> origin;

    CanvasTransform() = default;
    // That scale, origin (0, 0).
    explicit CanvasTransform(double scale_) : scale(scale_) {}
    // Frames box in a picture of size.x by size.y pixels: the larger of
    // box height / size.y and box width / size.x, so that the whole box
    // fits, with the box's top-left corner (x0, y1) on pixel (0, 0). A box
    // without width and height, or a picture without pixels, gives no
    // usable ratio; the scale is then 1 rather than 0 or infinite.
    CanvasTransform(const util::Point<int>& size, const util::Rect<int>& box);

    // The pixel of a layout point: X = floor((x - origin.x) / scale + 0.5),
    // Y = floor((-y - origin.y) / scale + 0.5), saturating. The differences
    // are taken in 64 bits so that no coordinate pair wraps. Inline: every
    // drawn corner and vertex goes through it.
    util::Point<int> to_pixel(const util::Point<int>& p) const
    {
        const double dx = static_cast<double>(std::int64_t{p.x} - origin.x);
        const double dy = static_cast<double>(-std::int64_t{p.y} - origin.y);
        return {util::round_half_up(dx / scale), util::round_half_up(dy / scale)};
    }

    friend bool operator==(const CanvasTransform& a, const CanvasTransform& b) = default;
};

// The layout rectangle under the pixel window (x0, y0)-(x1, y1): each pixel
// corner (x, y) becomes (floor(x / (1 / scale) + 0.5) + origin.x,
// -(floor(y / (1 / scale) + 0.5) + origin.y)), then the two corners are
// normalised. The inverse of to_pixel up to rounding.
util::Rect<int> layout_window(const CanvasTransform& view, const util::Rect<int>& pixels);

// The level-of-detail threshold of a pass: trunc(scale x level) database
// units, saturating at the unsigned range (a negative or NaN product is 0).
unsigned size_threshold(double scale, double level);

// The fixed threshold of texts, frames and single layers: trunc(scale x 4)
// as an int, saturating.
int fixed_threshold(double scale);

// The pixel rectangle a layout rectangle covers, as the canvas's Rectangle
// takes it (right and bottom exclusive): left = X0, top = Y1,
// right = X1 + 1, bottom = Y0 + 1, then a side shorter than 2 pixels gains
// 2, so corners on one pixel column cover 3 columns and corners on
// neighbouring columns 2. r must be normalised.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
inline PixelRect pixel_rect(const CanvasTransform& view, const util::Rect<int>& r)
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
