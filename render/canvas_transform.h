#pragma once
// The view transform: a scale in database units per pixel (larger means
// zoomed out) and an origin, the layout point shown at pixel (0, 0) with
// its y negated: pixel (0, 0) shows (origin.x, -origin.y). Layout y grows
// upward, pixel y downward. A plain value, copied into every drawing pass
// and kept in the layout window's view history.
//
// The mapping rounds with nearest(v) = floor(v + 0.5), halves upward also
// for negative values (-2.5 gives -2). Differences and sums that can leave
// 32 bits are formed in 64 bits and every result saturates at the int
// range, so no view, however far zoomed or panned, is undefined.
#include "util/geometry.h"

namespace TD::Lithoscan {

struct CanvasTransform {
    double scale = 1.0;
    util::Point<int> origin;

    CanvasTransform() = default;
    // A scale with origin (0, 0).
    explicit CanvasTransform(double s) : scale(s) {}
    CanvasTransform(double s, util::Point<int> o) : scale(s), origin(o) {}
    // Frames `box` (layout units) in a pixel area of `size` (width, height):
    // scale = max(box height / height, box width / width), origin = (x0, -y1),
    // so the box's top-left corner lands on pixel (0, 0). A box of zero
    // width and height, or an empty pixel area, would give a scale of 0 or
    // a non-finite one; such a fit keeps scale 1.0 instead.
    CanvasTransform(const util::Point<int>& size, const util::Rect<int>& box);

    // Layout (x, y) to pixel: (nearest((x - ox) / s), nearest((-y - oy) / s)).
    util::Point<int> to_pixel(const util::Point<int>& layout) const;
    // Pixel (px, py) to layout: (nearest(px * s) + ox, -(nearest(py * s) + oy)),
    // px * s evaluated as px / (1 / s).
    util::Point<int> to_layout(const util::Point<int>& pixel) const;

    friend bool operator==(const CanvasTransform&, const CanvasTransform&) = default;
};

} // namespace TD::Lithoscan
