/*
 * Turns the view transform, the cell box and the paint box size into zooms, centring, first and
 * fitted views, and scroll bar values. Each recorded change brackets its edit with
 * history.remember(view) before and history.push(view) after. Sums are formed in 64 bits and
 * saturated back to int. The scroll bar position formulas and scroll_vertically and
 * scroll_horizontally invert each other, so a position read from the view maps back to the same
 * origin.
 */
#include "layout_window/view_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "util/rounding.h"

namespace TD::Lithoscan {

namespace {

std::int64_t width_of(const util::Rect<int>& r)
{
    // Taken in 64 bits because x1 - x0 can exceed the int range: x1 = 2^31 - 1 and x0 = -2^31 give
    // 2^32 - 1.
    return std::int64_t{r.x1} - r.x0;
}

std::int64_t height_of(const util::Rect<int>& r)
{
    return std::int64_t{r.y1} - r.y0;
}

} // namespace

util::Point<int> pixel_to_layout(const CanvasTransform& view, const util::Point<int>& pixel)
{
    return layout_window(view, {pixel, pixel}).first();
}

util::Rect<int> view_cell_box(const util::Rect<int>& cell_box)
{
    if (width_of(cell_box) == 0 || height_of(cell_box) == 0)
        return {0, 1, 0, 1};
    return cell_box;
}

util::Rect<int> visible_rect(const CanvasTransform& view, const util::Point<int>& box_size)
{
    return layout_window(view, {{0, 0}, box_size});
}

bool zoom_to(CanvasTransform& view, const util::Point<int>& box_size, double s)
{
    // The negated comparisons make a NaN fail both tests, so it is refused.
    if (s == view.scale || !(s < kMaxScale) || !(s > kMinScale))
        return false;
    // Keeping the centre pixel fixed needs origin' = origin + (W / 2)(s - s'). For example, W =
    // 800 and a change from scale 2 to 1.4 give d = 0.3, so origin.x grows by 240. Either way the
    // centre maps to 800 + ox. The y axis follows the same formula.
    double d = (view.scale - s) * 0.5;
    view.origin.x = util::saturate_to_int(std::int64_t{view.origin.x} +
                                          util::round_half_up(box_size.x * d));
    view.origin.y = util::saturate_to_int(std::int64_t{view.origin.y} +
                                          util::round_half_up(box_size.y * d));
    view.scale = s;
    return true;
}

double zoom_in_scale(double scale)
{
    // 5/7 as the extended constant that the zoom step has always used.
    return static_cast<double>(scale * 0.714285714285714331L);
}

double zoom_out_scale(double scale)
{
    return scale * 1.4;
}

CanvasTransform first_view(const util::Point<int>& box_size, const util::Rect<int>& cell_box)
{
    // An 800 x 600 box gives the last pixel (799, 599). A width or height of 0 or 1 gives 1.
    const util::Point<int> last_pixel(box_size.x > 1 ? box_size.x - 1 : 1, box_size.y > 1 ? box_size.y - 1 : 1);
    return CanvasTransform(last_pixel, cell_box);
}

double fit_scale(const util::Rect<int>& cell_box, const util::Point<int>& box_size)
{
    const double sh = static_cast<double>(height_of(cell_box)) / box_size.y;
    const double sw = static_cast<double>(width_of(cell_box)) / box_size.x;
    // For example, a 1000 x 500 cell in a 100 x 100 box gives sw = 10 and sh = 5, so s = 10 and
    // the result is 10.5. At s = 40 the result is 41.
    const double s = sw >= sh ? sw : sh;
    // s + 1 as the sum has always been formed, so a cell at s >= 20 keeps
    // its view to the last bit.
    if (s >= 20.0 || !(s > 0.0))
        return s + 1.0;
    return s + s / 20.0;
}

bool zoom_in(CanvasTransform& view, HistoryRec& history, const util::Point<int>& box_size)
{
    history.remember(view);
    // Both history steps run even when zoom_to refuses the new scale.
    bool changed = zoom_to(view, box_size, zoom_in_scale(view.scale));
    history.push(view);
    return changed;
}

bool zoom_out(CanvasTransform& view, HistoryRec& history, const util::Point<int>& box_size)
{
    history.remember(view);
    bool changed = zoom_to(view, box_size, zoom_out_scale(view.scale));
    history.push(view);
    return changed;
}

void zoom_fit(CanvasTransform& view, HistoryRec& history, const util::Rect<int>& cell_box,
              const util::Point<int>& box_size)
{
    history.remember(view);
    zoom_to(view, box_size, fit_scale(cell_box, box_size));
    // With origin.x = x0 and origin.y = -y1, pixel (0, 0) maps to layout point (x0, y1), the box's
    // top-left corner.
    view.origin = {cell_box.x0, util::saturate_to_int(-std::int64_t{cell_box.y1})};
    history.push(view);
}

bool centre_view(CanvasTransform& view, HistoryRec& history, const util::Rect<int>& cell_box,
                 const util::Point<int>& box_size, const util::Point<int>& point)
{
    // For a 1000 x 400 box with x0 = 0, k = 250, so x is accepted in [-250, 1250).
    std::int64_t k = std::max(width_of(cell_box), height_of(cell_box)) / 4;
    if (point.x < cell_box.x0 - k || point.x >= cell_box.x1 + k || point.y < cell_box.y0 - k ||
        point.y >= cell_box.y1 + k)
        return false;
    history.remember(view);
    double s = view.scale;
    // W x s / 2 evaluated as W / (2 / s), as every pixel product of the view.
    std::int64_t half_w = util::round_half_up(box_size.x / (2 / s));
    std::int64_t half_h = util::round_half_up(-box_size.y / (2 / s));
    // Pixel (W / 2, H / 2) maps to point: x = W s / 2 + point.x - half_w, and y = -(H s / 2 +
    // half_h - point.y) = point.y.
    view.origin = {util::saturate_to_int(point.x - half_w), util::saturate_to_int(half_h - point.y)};
    history.push(view);
    return true;
}

ScrollBarsParams scroll_bar_params(const CanvasTransform& view, const util::Rect<int>& cell_box,
                                   const util::Point<int>& box_size)
{
    std::int64_t w = width_of(cell_box);
    std::int64_t h = height_of(cell_box);
    ScrollBarsParams p;
    p.horz.position = util::saturate_to_int(std::int64_t{view.origin.x} - cell_box.x0);
    // A 1000-unit wide box gives the range -100 to 1000, letting the view scroll a tenth of the
    // box past its left edge.
    p.horz.min = util::saturate_to_int(-w / 10);
    p.horz.max = util::saturate_to_int(w);
    // W = 800 at scale 2 gives a page of 800 and a small change of 80.
    p.horz.page = util::saturate_to_int(box_size.x * view.scale * 0.5);
    p.horz.small_change = p.horz.page / 10;
    p.vert.position = util::saturate_to_int(std::int64_t{cell_box.y1} + view.origin.y);
    p.vert.min = util::saturate_to_int(-h / 10);
    p.vert.max = util::saturate_to_int(h);
    p.vert.page = util::saturate_to_int(box_size.y * view.scale * 0.5);
    p.vert.small_change = p.vert.page / 10;
    return p;
}

void ScrollBarState::set(const ScrollBarParams& p)
{
    min = p.min;
    // Lifting max to at least min keeps std::clamp's range valid when p.max < p.min.
    max = std::max(p.min, p.max);
    if (p.page <= max)
        page = p.page;
    small_change = p.small_change;
    position = std::clamp(p.position, min, max);
}

int scroll_position(ScrollCode code, const ScrollBarState& bar, int reported)
{
    switch (code) {
    case ScrollCode::PageUp:
        // The step is taken in 64 bits so that position - page cannot overflow before it is
        // clamped to min.
        return util::saturate_to_int(std::max<std::int64_t>(bar.min, std::int64_t{bar.position} - bar.page));
    case ScrollCode::PageDown:
        return util::saturate_to_int(std::min<std::int64_t>(bar.max, std::int64_t{bar.position} + bar.page));
    default:
        return reported;
    }
}

void scroll_vertically(CanvasTransform& view, const util::Rect<int>& cell_box, int position)
{
    view.origin.y = util::saturate_to_int(std::int64_t{position} - cell_box.y1);
}

void scroll_horizontally(CanvasTransform& view, const util::Rect<int>& cell_box, int position)
{
    view.origin.x = util::saturate_to_int(std::int64_t{cell_box.x0} + position);
}

} // namespace TD::Lithoscan
