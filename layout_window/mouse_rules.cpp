/*
 * Pure rules for the mouse on the layout view: deciding whether a move continues a drag, panning
 * by the clicked pixel's offset from the box centre, and zooming to a rubber-band rectangle. Both
 * view changes call history.remember before they change view and history.push afterwards. Each
 * origin shift is a pixel offset times the old scale, rounded by shifted.
 */
#include "layout_window/mouse_rules.h"

#include <cmath>
#include <cstdint>

#include "layout_window/view_rules.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

namespace {

// nearest(v x s) with the product evaluated as v / (1 / s), as the view
// mapping does, added to an origin coordinate in 64 bits.
int shifted(int origin, long long v, double scale)
{
    // Dividing by 1 / scale with floor(+0.5) rounds halves upward. For example, with scale 0.5, v
    // = 7 gives 4 and v = -7 gives -3.
    const double product = std::floor(static_cast<double>(v) / (1 / scale) + 0.5);
    return util::saturate_to_int(static_cast<double>(origin) + product);
}

} // namespace

DragState drag_after_move(DragState drag)
{
    // A move after a press, or during a drag, counts as dragging. Any other state becomes moving,
    // so a drag starts on the first move after a press.
    return drag == DragState::pressed || drag == DragState::dragging ? DragState::dragging : DragState::moving;
}

void pan_to_pixel(CanvasTransform& view, HistoryRec& history, const util::Point<int>& box_size,
                  const util::Point<int>& p)
{
    history.remember(view);
    // For example, in an 800 × 600 box a press at (500, 200) gives dx = 100 and dy = -100. At
    // scale 0.5 the origin moves by (50, -50).
    const long long dx = static_cast<long long>(p.x) - box_size.x / 2;
    const long long dy = static_cast<long long>(p.y) - box_size.y / 2;
    view.origin.x = shifted(view.origin.x, dx, view.scale);
    view.origin.y = shifted(view.origin.y, dy, view.scale);
    history.push(view);
}

double zoom_rect_scale(double scale, const util::Rect<int>& r, const util::Point<int>& box_size)
{
    const double fh = static_cast<double>(std::int64_t{r.y1} - r.y0) / box_size.y;
    const double fw = static_cast<double>(std::int64_t{r.x1} - r.x0) / box_size.x;
    // The larger covered fraction wins, so the whole rectangle fits. For example, a 200 × 300
    // rectangle in an 800 × 600 box gives fw 0.25 and fh 0.5, so the result is scale × 0.5.
    return fw >= fh ? scale * fw : scale * fh;
}

bool zoom_to_pixel_rect(CanvasTransform& view, HistoryRec& history, const util::Point<int>& box_size,
                        const util::Rect<int>& r)
{
    history.remember(view);
    const double s = zoom_rect_scale(view.scale, r, box_size);
    // Only a scale strictly between kMinScale and kMaxScale is applied. History is still pushed
    // when nothing changes.
    const bool changed = s > kMinScale && s < kMaxScale;
    if (changed) {
        // The origin moves to the rectangle's corner using the old scale, before view.scale is
        // replaced.
        view.origin.x = shifted(view.origin.x, r.x0, view.scale);
        view.origin.y = shifted(view.origin.y, r.y0, view.scale);
        view.scale = s;
    }
    history.push(view);
    return changed;
}

} // namespace TD::Lithoscan
