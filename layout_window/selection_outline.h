#pragma once
// Where a selected shape is outlined on the selection bitmap, in pixels of
// the layout view: an outlined rectangle (left, top, right, bottom) or a
// closed polyline. Layout points are mapped by the view (to_pixel).
//
// - a rectangle maps its corners (x0, y0) and (x1, y1) to P and Q and spans
//   left P.x, top Q.y, right Q.x, bottom P.y; narrower (or lower) than 2
//   pixels it is widened by one pixel on each side in that direction, so a
//   thin shape still shows;
// - a box whose corners form an axis-parallel rectangle (either corner
//   order) is the rectangle of its first and third corners, not widened;
//   any other box a polyline through its four corners and back;
// - a polygon of exactly four vertices in the order (p0.x = p3.x,
//   p0.y = p1.y, p1.x = p2.x, p2.y = p3.y) likewise a rectangle, any other
//   one a polyline through all its vertices and back to the first.
#include <vector>

#include "render/canvas_transform.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

struct SelectionOutline {
    bool rectangle = false;
    util::Rect<int> pixels;              // left, top, right, bottom when rectangle
    std::vector<util::Point<int>> points; // the closed polyline otherwise
    friend bool operator==(const SelectionOutline&, const SelectionOutline&) = default;
};

SelectionOutline rect_outline(const CanvasTransform& view, const util::Rect<int>& r);
SelectionOutline box_outline(const CanvasTransform& view, const util::Polygon<int, 4>& b);
SelectionOutline polygon_outline(const CanvasTransform& view, const util::Polygon<int>& p);

} // namespace TD::Lithoscan
