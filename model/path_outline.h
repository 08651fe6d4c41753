#pragma once
// The outline of a GDSII PATH. The model keeps no paths: the readers turn
// each centre line into this polygon while loading and store only that.
#include "util/geometry.h"

namespace TD::Lithoscan {

// The outline of the centre line `centre` (database units, at least two
// points, no two consecutive points equal: the readers make sure of both)
// with full width `width`, the first point moved back by
// `begin_extension` and the last moved forward by `end_extension`.
//
// The result runs along the right side from start to end and back along
// the left side, counter-clockwise for a positive width (a negative width
// exchanges the sides); the first vertex is not repeated. Interior points
// give the miter point of the two offset segments on each side, or nothing
// where the segments are (anti-)parallel to working precision. Every
// coordinate is floor(v + 0.5) saturated to the int range, so
// Polygon<int>(result) is exact. A vertex equal to the last one on its own
// side is dropped. Fewer than two centre points give an empty outline.
util::Polygon<double> path_outline(const util::Polygon<double>& centre, double width, double begin_extension,
                                   double end_extension);

// The same outline written into `outline`, with `left` as scratch room for
// the left side; both are cleared first and keep their storage, so a reader
// that passes the same two buffers for every path allocates nothing per
// path once they have grown.
void path_outline(const util::Polygon<double>& centre, double width, double begin_extension, double end_extension,
                  util::Polygon<double>& outline, util::Polygon<double>& left);

// The outline of the two-point centre line a, b (a != b) written into
// `outline` as integer vertices, exactly as Polygon<int>(path_outline(...))
// gives it, without the working polygons; returns the vertex count (2 to
// 4). The common wire of a layout is such a path.
std::size_t two_point_outline(const util::Point<int>& a, const util::Point<int>& b, double width,
                              double begin_extension, double end_extension, util::Point<int> (&outline)[4]);

} // namespace TD::Lithoscan
