#pragma once
// Stored polygons as the walks hand them on: read in place from the
// layer's vertex store, with one scratch polygon per layer walk.
//
// The window test takes the box the walk has already measured and reads
// the stored vertices; only a polygon that crosses the window's edge is
// copied, for the clip. Handing a polygon on copies its vertices once:
// straight into the scratch polygon for an output at the walk's own cell,
// moved or carried on the way for the placement wrappers (which overload
// visit_stored in their own headers), so no polygon is copied twice and
// none costs an allocation once the scratch polygon has grown.
#include "model/polygon_list.h"
#include "util/clip.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

// util::overlaps(stored, window), given box = stored.bounding_box().
inline bool meets_window(const PolygonRef& stored, const Rect& box, const Rect& window, Poly& scratch)
{
    if (box.x0 == box.x1 && box.y0 == box.y1)
        return false;
    if (!util::meet(box, window))
        return false;
    if (util::contains(window, box.first()) && util::contains(window, box.second()))
        return true;
    stored.copy_to(scratch);
    return util::overlaps(scratch, window);
}

// Hands a stored polygon to an output that takes util::Polygon<int>.
template <class I>
void visit_stored(I& it, const PolygonRef& stored, Poly& scratch)
{
    stored.copy_to(scratch);
    it.visit(scratch);
}

} // namespace TD::Lithoscan
