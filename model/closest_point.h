#pragma once
// The candidate points of the nearest-shape search: the nearest point of a
// shape's outline to a query point, and its nearest corner or vertex.
//
// Coordinates are database units. Distances are compared squared, in
// double, from the exact coordinate differences. Ties inside one shape go
// to the later edge or vertex. A polygon may end with a repeat of its first
// vertex; otherwise the closing edge back to the first vertex is measured
// too. An empty polygon offers the query point itself: callers test the
// shape's box against their search square first, and an empty polygon's
// box meets nothing.
#include <cstddef>

#include "util/geometry.h"

namespace TD::Lithoscan {

// Squared distance from q to p.
inline double squared_distance(const util::Point<int>& q, const util::Point<int>& p)
{
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    return dx * dx + dy * dy;
}

// The point of the segment a-b nearest to q: a when the projection is not
// beyond a, b when it reaches b, else the foot rounded with floor(v + 0.5).
util::Point<int> nearest_on_segment(const util::Point<int>& q, const util::Point<int>& a,
                                    const util::Point<int>& b);

// A point inside the rectangle snaps to the foot on its nearest edge:
// halfway between left and right takes the right edge, halfway between
// bottom and top the top edge, and equal distance to a vertical and a
// horizontal edge the horizontal one.
util::Point<int> nearest_point(const util::Point<int>& q, const util::Rect<int>& r);
util::Point<int> nearest_point(const util::Point<int>& q, const util::Polygon<int>& p);
util::Point<int> nearest_point(const util::Point<int>& q, const util::Polygon<int, 4>& b);

// Each axis is decided on its own: the corner of the quarter that holds q,
// the larger coordinate when q is halfway.
util::Point<int> nearest_vertex(const util::Point<int>& q, const util::Rect<int>& r);
// Euclidean, the later vertex winning a tie.
util::Point<int> nearest_vertex(const util::Point<int>& q, const util::Polygon<int>& p);
util::Point<int> nearest_vertex(const util::Point<int>& q, const util::Polygon<int, 4>& b);

} // namespace TD::Lithoscan
