/*
 * Computes the Navigation tab's geometry: the red frame of the visible rectangle on the thumbnail,
 * the view that a rectangle dragged on the thumbnail asks for, and the Go To test and centring
 * origin. Each side and offset is formed in 64 bits before it becomes a double, and each sum
 * written back to int saturates, so boxes near the int limits do not wrap. The frame's factor f =
 * min(picture / cell) maps layout to navigation pixels, and the drag's factor g = max(cell /
 * picture) maps them back, so for one box size g is 1 / f.
 */
#include "layout_window/navigation_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "layout_window/view_rules.h"
#include "util/int_text.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

namespace {

// Taken in 64 bits because x1 - x0 of two ints can exceed the int range.
double width_of(const util::Rect<int>& r)
{
    return static_cast<double>(std::int64_t{r.x1} - r.x0);
}

double height_of(const util::Rect<int>& r)
{
    return static_cast<double>(std::int64_t{r.y1} - r.y0);
}

// The sum is clamped to the int range, so growing a frame that lies at an int limit leaves that
// side at the limit.
int grow(int v, int by)
{
    return util::saturate_to_int(std::int64_t{v} + by);
}

} // namespace

bool box_has_area(const util::Rect<int>& box)
{
    return box.x1 != box.x0 && box.y1 != box.y0;
}

std::optional<util::Rect<int>> navigation_frame(const util::Rect<int>& cell_box, const util::Rect<int>& visible,
                                                int w, int h)
{
    if (!box_has_area(cell_box) || w <= 0 || h <= 0)
        return std::nullopt;
    // Example: a cell box 1000 wide and 500 high on a 180 x 180 box gives f = min(180/500,
    // 180/1000) = 0.18, so the whole cell fills 180 x 90 pixels.
    const double f = std::min(h / height_of(cell_box), w / width_of(cell_box));
    const double ax = static_cast<double>(std::int64_t{visible.x0} - cell_box.x0);
    // Measured down from B's top, because pixel rows grow downward while layout y grows upward.
    const double ay = static_cast<double>(std::int64_t{cell_box.y1} - visible.y1);
    const double bx = ax + width_of(visible);
    const double by = ay + height_of(visible);
    util::Rect<int> r(util::round_half_up(std::min(ax, bx) * f), util::round_half_up(std::min(ay, by) * f),
                      util::round_half_up(std::max(ax, bx) * f), util::round_half_up(std::max(ay, by) * f));
    // A frame under 2 pixels in either direction grows on all four sides so that it still shows:
    // (50,40,51,41) becomes (48,38,53,43).
    if (std::int64_t{r.x1} - r.x0 < 2 || std::int64_t{r.y1} - r.y0 < 2)
        r = util::Rect<int>(grow(r.x0, -2), grow(r.y0, -2), grow(r.x1, 2), grow(r.y1, 2));
    return r;
}

CanvasTransform navigation_drag_view(const CanvasTransform& view, const util::Rect<int>& cell_box,
                                     const util::Point<int>& nav_size, const util::Point<int>& box_size,
                                     const util::Point<int>& start, const util::Point<int>& end)
{
    // Without pixels there is nothing to divide by, so the view comes back unchanged.
    if (nav_size.x <= 0 || nav_size.y <= 0 || box_size.x <= 0 || box_size.y <= 0)
        return view;
    // g converts navigation pixels back to layout units.
    const double g = std::max(height_of(cell_box) / nav_size.y, width_of(cell_box) / nav_size.x);
    const util::Rect<int> dragged(start, end, true);
    const util::Rect<int> r(util::round_half_up(dragged.x0 * g), util::round_half_up(dragged.y0 * g),
                            util::round_half_up(dragged.x1 * g), util::round_half_up(dragged.y1 * g));
    // Mirrors navigation_frame: x runs right from B.x0 and y runs down from B.y1.
    const util::Point<int> top_left(util::saturate_to_int(std::int64_t{cell_box.x0} + r.x0),
                                    util::saturate_to_int(std::int64_t{cell_box.y1} - r.y0));
    const util::Point<int> bottom_right(util::saturate_to_int(std::int64_t{cell_box.x0} + r.x1),
                                        util::saturate_to_int(std::int64_t{cell_box.y1} - r.y1));
    const util::Rect<int> p(view.to_pixel(top_left), view.to_pixel(bottom_right), true);
    // The larger ratio makes the whole dragged part fit. Example: a 400 x 200 pixel rectangle on
    // an 800 x 800 box at scale 2 gives 2 x max(0.5, 0.25) = 1.
    const double s = view.scale * std::max(width_of(p) / box_size.x, height_of(p) / box_size.y);
    CanvasTransform next = view;
    // Outside the open range (kMinScale, kMaxScale), next stays an unchanged copy of view.
    if (s > kMinScale && s < kMaxScale) {
        // The origin moves by the rectangle's top-left pixel offset times the old scale, with each
        // sum saturating.
        next.origin = util::Point<int>(
            util::saturate_to_int(std::int64_t{view.origin.x} + util::round_half_up(p.x0 * view.scale)),
            util::saturate_to_int(std::int64_t{view.origin.y} + util::round_half_up(p.y0 * view.scale)));
        next.scale = s;
    }
    return next;
}

bool goto_point_accepted(const util::Rect<int>& cell_box, const util::Point<int>& p)
{
    return cell_box.x0 <= p.x && p.x < cell_box.x1 && cell_box.y0 <= p.y && p.y < cell_box.y1;
}

util::Point<int> goto_origin(const CanvasTransform& view, const util::Point<int>& box_size,
                             const util::Point<int>& p)
{
    // Example: a 200 x 100 box at scale 10 gives hx = 1000 and hy = -500. Then p = (5000, 3000)
    // gives the origin (4000, -3500), with y stored mirrored.
    const std::int64_t hx = util::round_half_up(box_size.x * view.scale / 2);
    const std::int64_t hy = util::round_half_up(-box_size.y * view.scale / 2);
    return util::Point<int>(util::saturate_to_int(p.x - hx), util::saturate_to_int(-(p.y - hy)));
}

int nav_edit_value(std::string_view text)
{
    // Text that is not an integer maps to int max and never a 0, so an unreadable edit disables Go
    // To rather than pointing it at the origin.
    return util::text_to_int(text).value_or(std::numeric_limits<int>::max());
}

} // namespace TD::Lithoscan
