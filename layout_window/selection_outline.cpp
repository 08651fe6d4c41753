/*
 * Turns a selected shape into pixel outline geometry for the selection bitmap. Each public
 * function maps layout points through the view and returns either a rectangle or a closed point
 * list. Boxes and four-vertex polygons that are rectangles share pixel_rectangle, so both are
 * outlined the same way.
 */
#include "layout_window/selection_outline.h"

#include <cstdint>

#include "util/rounding.h"

namespace TD::Lithoscan {

namespace {

// The pixel rectangle of a layout rectangle, normalised first: its top is
// the mapped upper edge.
SelectionOutline pixel_rectangle(const CanvasTransform& view, const util::Rect<int>& layout)
{
    // Normalising first makes the result independent of the order in which the caller gives the
    // corners.
    const util::Rect<int> n(layout.x0, layout.y0, layout.x1, layout.y1, true);
    const util::Point<int> p = view.to_pixel(util::Point<int>(n.x0, n.y0));
    const util::Point<int> q = view.to_pixel(util::Point<int>(n.x1, n.y1));
    SelectionOutline o;
    o.rectangle = true;
    o.pixels = util::Rect<int>(p.x, q.y, q.x, p.y);
    return o;
}

template <class Vertices>
SelectionOutline closed_polyline(const CanvasTransform& view, const Vertices& v, std::size_t n)
{
    SelectionOutline o;
    for (std::size_t i = 0; i < n; ++i)
        o.points.push_back(view.to_pixel(v[i]));
    // Repeating the first point closes the polyline; an empty vertex list yields no points at all.
    if (n > 0)
        o.points.push_back(o.points.front());
    return o;
}

bool first_edge_horizontal(const util::Point<int>& p0, const util::Point<int>& p1, const util::Point<int>& p2,
                           const util::Point<int>& p3)
{
    // Only this vertex order is accepted. A rectangle whose first edge is vertical fails the test
    // and is drawn as a polyline instead.
    return p0.x == p3.x && p0.y == p1.y && p1.x == p2.x && p2.y == p3.y;
}

} // namespace

SelectionOutline rect_outline(const CanvasTransform& view, const util::Rect<int>& r)
{
    // Unlike pixel_rectangle, this does not normalise, so the corner order of r carries through to
    // the pixels.
    const util::Point<int> p = view.to_pixel(util::Point<int>(r.x0, r.y0));
    const util::Point<int> q = view.to_pixel(util::Point<int>(r.x1, r.y1));
    SelectionOutline o;
    o.rectangle = true;
    util::Rect<int>& px = o.pixels;
    px = util::Rect<int>(p.x, q.y, q.x, p.y);
    // A 1-pixel-wide rectangle, e.g. x0=10, x1=11, becomes 9..12. The arithmetic is done in 64
    // bits and saturated, so it cannot wrap at the int limits.
    if (std::int64_t{px.x1} - px.x0 < 2) {
        px.x0 = util::saturate_to_int(std::int64_t{px.x0} - 1);
        px.x1 = util::saturate_to_int(std::int64_t{px.x1} + 1);
    }
    if (std::int64_t{px.y1} - px.y0 < 2) {
        px.y0 = util::saturate_to_int(std::int64_t{px.y0} - 1);
        px.y1 = util::saturate_to_int(std::int64_t{px.y1} + 1);
    }
    return o;
}

SelectionOutline box_outline(const CanvasTransform& view, const util::Polygon<int, 4>& b)
{
    if (util::is_axis_parallel(b))
        return pixel_rectangle(view, util::Rect<int>(b[0], b[2]));
    return closed_polyline(view, b, 4);
}

SelectionOutline polygon_outline(const CanvasTransform& view, const util::Polygon<int>& p)
{
    if (p.size() == 4 && first_edge_horizontal(p[0], p[1], p[2], p[3]))
        return pixel_rectangle(view, util::Rect<int>(p[0], p[2]));
    return closed_polyline(view, p, p.size());
}

} // namespace TD::Lithoscan
