#pragma once
// Ear-clipping triangulation of a simple polygon, for the extruded faces of
// the three-dimensional export.
//
// Every triangle is made of three input vertices; none is created. The
// input may run either way and may end with a repeat of its first vertex.
// Triangles are appended to `triangles`, which is not cleared; those cut
// inside a pass run counter-clockwise (y up) or are flat.
//
// Returns false when a whole pass over the remaining polygon removes no
// vertex (a self-intersecting outline, say); the triangles found before then
// stay in the vector and are not to be used. An empty polygon, or one of
// fewer than three distinct vertices, gives no triangle and true.
//
// The work grows with the cube of the vertex count: there is no spatial
// index, and every candidate tests every other remaining vertex.
#include <vector>

#include "util/geometry.h"

namespace TD::util {

bool triangulate(const Polygon<int>& polygon, std::vector<Polygon<int, 3>>& triangles);

} // namespace TD::util
