#pragma once
// The view transform: a scale in database units per pixel (larger means
// zoomed out) and an origin, the layout point shown at pixel (0, 0) with
// its y negated: pixel (0, 0) shows (origin.x, -origin.y). Layout y grows
// upward, pixel y downward. A plain value, copied into every drawing pass
// and kept in the layout window's view history.
#include "util/geometry.h"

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
    // are taken in 64 bits so that no coordinate pair wraps.
    util::Point<int> to_pixel(const util::Point<int>& p) const;

    friend bool operator==(const CanvasTransform& a, const CanvasTransform& b) = default;
};

} // namespace TD::Lithoscan
