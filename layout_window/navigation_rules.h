#pragma once
// The Navigation tab's rules: the red view frame on the navigation box, the
// view a rectangle dragged on it asks for, and "Go To" (which points it
// accepts and the origin that centres one). Plain functions over the view
// transform and the sizes in pixels; the window wires its controls to them.
//
// The navigation picture maps the cell box B into the box with the corner
// (B.x0, B.y1) at pixel (0, 0), like the layer thumbnails it is made of. A
// cell box without width or height cannot be mapped: no frame is drawn
// then and nothing divides by its sides.
#include <optional>
#include <string_view>

#include "render/canvas_transform.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// Whether a cell box has both a width and a height, so that it can be
// fitted into a picture.
bool box_has_area(const util::Rect<int>& box);

// The red frame of the visible rectangle V on a navigation box of w x h
// pixels: factor f = min(h / B height, w / B width), corners
// (V.x0 - B.x0, B.y1 - V.y1) and that plus V's size, normalised, each
// nearest(v f); a frame narrower or lower than 2 pixels grows by 2 pixels on
// every side. Nothing for a box without area or a navigation box without
// pixels.
std::optional<util::Rect<int>> navigation_frame(const util::Rect<int>& cell_box, const util::Rect<int>& visible,
                                                int w, int h);

// The view after a rectangle (start, end) was dragged on the navigation
// box (nav_size pixels): the framed part of the cell fills the layout box
// (box_size pixels), its top left corner on the box's top left corner.
// A rectangle that would give a scale outside (1e-10, 1e10), and sizes
// without pixels, leave the view as it is.
CanvasTransform navigation_drag_view(const CanvasTransform& view, const util::Rect<int>& cell_box,
                                     const util::Point<int>& nav_size, const util::Point<int>& box_size,
                                     const util::Point<int>& start, const util::Point<int>& end);

// "Go To" accepts a point inside the cell box, its left and bottom edges
// included, its right and top edges excluded.
bool goto_point_accepted(const util::Rect<int>& cell_box, const util::Point<int>& p);

// The origin that puts layout point p at the centre of the layout box at
// the current scale: p minus the half window (nearest(W s / 2),
// nearest(-H s / 2)), y mirrored.
util::Point<int> goto_origin(const CanvasTransform& view, const util::Point<int>& box_size,
                             const util::Point<int>& p);

// A coordinate edit's value for enabling "Go To": the integer it spells,
// else 2147483647 (which no cell box accepts as a right or top edge
// excludes it).
int nav_edit_value(std::string_view text);

} // namespace TD::Lithoscan
