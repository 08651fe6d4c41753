/*
 * Computes the grid: the automatic step from the zoom, the pixel spacing and its 10-pixel drawing
 * threshold, rounding to the nearest grid point, and the plan of points that covers the visible
 * rectangle. GridCursor turns mouse moves into erase and draw pairs for the not-XOR cross.
 * Products that could leave the int range are saturated.
 */
#include "layout_window/grid_rules.h"

#include <cmath>
#include <cstdint>

#include "layout_window/view_rules.h"
#include "util/int_text.h"
#include "util/rounding.h"

namespace TD::Lithoscan {

std::optional<int> auto_grid_step(double scale)
{
    // Examples: scale 5 gives a = 100, e = 2 and step 100; scale 3 gives a = 60, e = ceil(1.78) =
    // 2 and step 100; scale 0.01 gives a = 0.2, e = 0 and step 1.
    double a = 20 * scale;
    // The negated comparison also rejects NaN.
    if (!(a > 0))
        return std::nullopt;
    double e = std::ceil(std::log(a) / std::log(10.0));
    // The quotient of the logarithms can land a hair above an exact power
    // (ln 100 / ln 10 may read 2.0000000000000004): the power below is the
    // step when it already covers a.
    if (e > 0 && std::pow(10.0, e - 1) >= a)
        e -= 1;
    if (e <= 0)
        return 1;
    // 10^10 and above do not fit an int, so the step is capped.
    if (e > 9)
        return kMaxGridStep;
    return util::round_half_up(std::pow(10.0, e));
}

double grid_spacing(int step, double scale)
{
    return scale > 0 ? step / scale : 0.0;
}

bool grid_drawn(double spacing)
{
    return spacing > 10;
}

int grid_round(int v, int step)
{
    // Examples with step 10: v = 15 gives floor(2.0) x 10 = 20, and v = -15 gives floor(-1.0) x 10
    // = -10, so halves go upward.
    return util::saturate_to_int(std::floor(static_cast<double>(v) / step + 0.5) * step);
}

util::Point<int> grid_round(const util::Point<int>& p, int step)
{
    return {grid_round(p.x, step), grid_round(p.y, step)};
}

util::Point<int> GridPlan::point(int i, int j) const
{
    return {util::saturate_to_int(std::int64_t{start.x} + std::int64_t{step} * j),
            util::saturate_to_int(std::int64_t{start.y} + std::int64_t{step} * i)};
}

std::optional<GridPlan> grid_plan(const CanvasTransform& view, const util::Point<int>& box_size, int step)
{
    double sp = grid_spacing(step, view.scale);
    if (!grid_drawn(sp) || step <= 0)
        return std::nullopt;
    util::Rect<int> r = visible_rect(view, box_size);
    GridPlan plan;
    // The + 1 covers the partly visible spacing at the far edge.
    plan.rows = util::saturate_to_int(box_size.y / sp + 1);
    plan.cols = util::saturate_to_int(box_size.x / sp + 1);
    // Integer division truncates toward zero. For example, with step 10, r.x0 = 37 gives 30 and
    // r.x0 = -37 gives -30.
    plan.start = {step * (r.x0 / step), step * (r.y0 / step)};
    plan.step = step;
    return plan;
}

util::Point<int> grid_cursor_point(const CanvasTransform& view, const util::Point<int>& mouse, int step)
{
    return view.to_pixel(grid_round(pixel_to_layout(view, mouse), step));
}

std::optional<GridCursor::Move> GridCursor::update(const CanvasTransform& view, const util::Point<int>& mouse,
                                                   int step, bool show_grid)
{
    if (!show_grid || step <= 0 || !grid_drawn(grid_spacing(step, view.scale)))
        return std::nullopt;
    Move move;
    // Only a cross still on screen is erased; after composed() none is.
    if (drawn_)
        move.erase = point_;
    point_ = grid_cursor_point(view, mouse, step);
    move.draw = point_;
    drawn_ = true;
    return move;
}

GridEnables grid_enables(bool show_grid, bool automatic)
{
    return {show_grid, show_grid && !automatic};
}

GridEditOutcome grid_edit_changed(const std::string& text, int step)
{
    GridEditOutcome outcome;
    outcome.step = step;
    int v = util::text_to_int_or_zero(text);
    // A typed value equal to the current step changes nothing and does not recompose. Negative
    // values keep both the step and the text.
    if (v > 0 && v != step) {
        outcome.step = v;
        outcome.compose = true;
    } else if (v == 0) {
        outcome.reset_text = util::int_to_text(step);
    }
    return outcome;
}

} // namespace TD::Lithoscan
