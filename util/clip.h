#pragma once
// Clipping of polygons and boxes to an axis-parallel rectangle, one pass
// per rectangle edge, and the window test built on it.
//
// The clip rectangle is a normalised Rect<int> (x0 < x1, y0 < y1). Each
// pass takes the edge of the rectangle as a directed segment, built from
// four integers unchanged:
//   right  (x1, y0)-(x1, y1), inside x < x1
//   left   (x0, y0)-(x0, y1), inside x > x0
//   top    (x0, y1)-(x1, y1), inside y < y1
//   bottom (x0, y0)-(x1, y0), inside y > y0
// The inside tests are strict and compare with the segment's first corner.
// Intersection points are solved in doubles and rounded with
// floor(v + 0.5). A result never holds two equal points in a row, may end
// with a repeat of its first point, and may start elsewhere than its input.
// A rectangle of zero width or height (or a zero-length edge) clips
// everything away: the result is empty and nothing is solved.
//
// Inputs are read only; every call returns a new polygon and keeps no state,
// so pool threads call these at the same time without locks.
#include "util/geometry.h"

namespace TD::util {

Polygon<int> clip_polygon(const Polygon<int>& p, const Rect<int>& r);
Polygon<int> clip_box(const Polygon<int, 4>& b, const Rect<int>& r);

// The single passes. A polygon of fewer than three vertices gives an empty
// result; the closing edge is left out when the last vertex repeats the
// first.
Polygon<int> clip_polygon_right(const Polygon<int>& p, const Rect<int>& edge);
Polygon<int> clip_polygon_left(const Polygon<int>& p, const Rect<int>& edge);
Polygon<int> clip_polygon_top(const Polygon<int>& p, const Rect<int>& edge);
Polygon<int> clip_polygon_bottom(const Polygon<int>& p, const Rect<int>& edge);
Polygon<int> clip_box_right(const Polygon<int, 4>& b, const Rect<int>& edge);

// Whether p covers part of r (an area, not just a touching edge or point).
// Clips only when the bounding boxes neither miss nor nest.
bool overlaps(const Polygon<int>& p, const Rect<int>& r);
// The same test for a four-vertex box, cut with clip_box.
bool overlaps(const Polygon<int, 4>& b, const Rect<int>& r);

} // namespace TD::util
