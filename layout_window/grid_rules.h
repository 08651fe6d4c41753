#pragma once
// The grid's rules: the automatic step (the smallest power of ten at least
// 20 pixels wide, capped at 10^9 so that it fits the 32-bit step), the
// spacing in pixels and when it is drawn, grid rounding of coordinates,
// the grid points to draw, and what a typed step does.
#include <optional>
#include <string>

#include "render/canvas_transform.h"
#include "util/geometry.h"

namespace TD::Lithoscan {

inline constexpr int kMaxGridStep = 1000000000;

// The automatic step for a view scale (database units per pixel): with
// a = 20 x scale and e = ceil(ln a / ln 10), floor(10^e + 0.5) when e > 0,
// else 1. An exact power of ten is its own step (the quotient of the two
// logarithms can land just above the integer). Nothing when a is not
// positive (or not a number).
std::optional<int> auto_grid_step(double scale);

// The step in pixels: step / scale; 0 when the scale is not positive.
double grid_spacing(int step, double scale);
// The grid and its cursor are drawn only when the spacing exceeds 10 pixels.
bool grid_drawn(double spacing);

// floor(v / step + 0.5) x step, the quotient in floating point; halves go
// upward, also for negative values. Saturates at the int range.
int grid_round(int v, int step);
util::Point<int> grid_round(const util::Point<int>& p, int step);

// The grid points that cover the visible rectangle: rows = trunc(H / sp + 1),
// cols = trunc(W / sp + 1) with sp the spacing, start = the smaller corner
// of the visible rectangle truncated toward zero to a multiple of the step.
// Point (i, j), 0 <= i <= rows and 0 <= j <= cols, is at layout
// (start.x + step x j, start.y + step x i).
struct GridPlan {
    int rows = 0;
    int cols = 0;
    util::Point<int> start;
    int step = 1;

    util::Point<int> point(int i, int j) const;
};
// Nothing when the grid is not drawn at this spacing.
std::optional<GridPlan> grid_plan(const CanvasTransform& view, const util::Point<int>& box_size, int step);

// The cursor cross's place: the mouse pixel mapped to layout, grid-rounded
// and mapped back.
util::Point<int> grid_cursor_point(const CanvasTransform& view, const util::Point<int>& mouse, int step);

// The grid cursor: the cross that follows the mouse from grid point to grid
// point, drawn in not-XOR mode so that drawing it twice restores the
// pixels. A composition redraws the paint box without the cross, so the
// window calls composed() then, and the next move draws without first
// erasing a cross that is no longer there.
class GridCursor {
public:
    struct Move {
        // Where to draw the cross again to erase it; nothing when none is drawn.
        std::optional<util::Point<int>> erase;
        // Where to draw the new cross.
        util::Point<int> draw;
    };

    // A mouse move (or the mouse leaving the box, at (-10, -10)). Nothing
    // happens, and the cursor point stays, when the grid is hidden or too
    // dense to draw.
    std::optional<Move> update(const CanvasTransform& view, const util::Point<int>& mouse, int step, bool show_grid);
    void composed() { drawn_ = false; }

    // The pixel where the cross was last drawn, (0, 0) at start.
    const util::Point<int>& point() const { return point_; }
    bool drawn() const { return drawn_; }

private:
    util::Point<int> point_;
    bool drawn_ = false;
};

// Enabled states of the grid group: "Automatic" while the grid is shown,
// the step edit while the grid is shown and the step is typed.
struct GridEnables {
    bool automatic = false;
    bool step_edit = false;
};
GridEnables grid_enables(bool show_grid, bool automatic);

// What a change of the typed step does (GridEditChange).
struct GridEditOutcome {
    int step = 1;
    // The step changed: the picture is to be recomposed.
    bool compose = false;
    // The edit is to show this text (the text was 0 or not an integer).
    std::optional<std::string> reset_text;
};
GridEditOutcome grid_edit_changed(const std::string& text, int step);

} // namespace TD::Lithoscan
