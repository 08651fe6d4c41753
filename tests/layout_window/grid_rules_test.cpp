/*
 * Checks the pure grid rules that the layout window is built on, each called without a window. The
 * rules are the automatic step for a view scale, the pixel spacing and the 10-pixel drawing
 * threshold, rounding to the grid, the plan of crosses that covers a view, the cursor cross, the
 * typed-step edit, and which controls are enabled. GridCursor is the one stateful piece, so its
 * checks depend on call order: each update's erase comes from the previous draw, and composed()
 * clears it.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

#include "layout_window/grid_rules.h"
#include "tests/layout_window/view_helpers.h"
#include "tests/util/point_print.h"

using namespace TD::Lithoscan;
using TD::util::Point;

// Scale is layout units per pixel, since grid_spacing divides the step by it. So 20 pixels at
// scale 3.7 span 74 units and the smallest power of ten at least that is 100; 0.01 spans 0.2,
// giving 1; 0.051 spans 1.02, giving 10; 12.40… spans about 248, giving 1000.
TEST(AutoGridStep, IsTheSmallestPowerOfTenAtLeastTwentyPixelsWide)
{
    struct Case {
        double scale;
        int step;
    };
    const Case cases[] = {
        {3.7, 100},
        {0.01, 1},
        {0.05, 1},
        {0.051, 10},
        // 20 x scale exactly a power of ten is its own step.
        {5, 100},
        {50, 1000},
        {0.5, 10},
        {500, 10000},
        {5e7, 1000000000},
        {1, 100},
        {12.402508551881414, 1000},
    };
    // Streaming the scale names the failing row, since the loop runs every case under one test.
    for (const auto& c : cases)
        EXPECT_EQ(auto_grid_step(c.scale), c.step) << c.scale;
}

// At 5.1e7, twenty pixels span 1.02e9 units, so the next power of ten would be 1e10, beyond a
// 32-bit int; the step stops at kMaxGridStep instead.
TEST(AutoGridStep, IsCappedAtTenToTheNinth)
{
    EXPECT_EQ(auto_grid_step(5.1e7), kMaxGridStep);
    EXPECT_EQ(auto_grid_step(9.9e9), kMaxGridStep);
}

// Zero, negative and NaN scales all yield nullopt; NaN fails every comparison, so it needs its own
// row.
TEST(AutoGridStep, DoesNothingForAScaleThatIsNotPositive)
{
    EXPECT_EQ(auto_grid_step(0), std::nullopt);
    EXPECT_EQ(auto_grid_step(-1), std::nullopt);
    EXPECT_EQ(auto_grid_step(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

// Spacing is step / scale: 100 / 3.7 ≈ 27.03 pixels and 1 / 0.01 = 100, while a scale of zero or
// below gives 0. Drawing needs strictly more than 10, so 100 / 10 = 10 is not drawn and 105 / 10 =
// 10.5 is.
TEST(GridSpacing, IsDrawnOnlyAboveTenPixels)
{
    EXPECT_NEAR(grid_spacing(100, 3.7), 27.03, 0.01);
    EXPECT_DOUBLE_EQ(grid_spacing(1, 0.01), 100);
    EXPECT_DOUBLE_EQ(grid_spacing(5, 1), 5);
    EXPECT_DOUBLE_EQ(grid_spacing(5, 0), 0);
    EXPECT_DOUBLE_EQ(grid_spacing(5, -2), 0);
    EXPECT_FALSE(grid_drawn(grid_spacing(100, 10)));
    EXPECT_TRUE(grid_drawn(grid_spacing(105, 10)));
    EXPECT_FALSE(grid_drawn(grid_spacing(5, 1)));
}

// A half rounds toward plus infinity, so -1500 goes to -1000 while -1501 goes to -2000.
TEST(GridRound, HalvesGoUpwardAlsoForNegativeValues)
{
    EXPECT_EQ(grid_round(1499, 1000), 1000);
    EXPECT_EQ(grid_round(1500, 1000), 2000);
    EXPECT_EQ(grid_round(-1500, 1000), -1000);
    EXPECT_EQ(grid_round(-1501, 1000), -2000);
    // 2.1e9 / 1.2e9 = 1.75 rounds to 2 steps, or 2.4e9, which does not fit an int; the result
    // saturates at INT_MAX, and the negative case saturates at INT_MIN.
    EXPECT_EQ(grid_round(2100000000, 1200000000), 2147483647);
    EXPECT_EQ(grid_round(-2100000000, 1200000000), -2147483647 - 1);
}

// The view is 400 × 80 pixels at 50 units each, or 20000 × 4000 units. The corner -1500, 2500
// truncates toward zero to -1000, 2000, and rows at 2000, 3000 … 6000 make 5.
TEST(GridPlan, StartsAtTheTruncatedCornerAndCoversTheView)
{
    // Visible rectangle (-1500, 2500)-(...): first cross at (-1000, 2000).
    CanvasTransform view = test::make_view(50.0, {-1500, -6500});
    std::optional<GridPlan> plan = grid_plan(view, {400, 80}, 1000);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->start, Point<int>(-1000, 2000));
    EXPECT_EQ(plan->rows, 5);
    EXPECT_EQ(plan->cols, 21);
    // point(row, col): row 1 adds 1000 to y, and column 2 adds 2000 to x.
    EXPECT_EQ(plan->point(1, 2), Point<int>(1000, 3000));
    // Step 1000 at scale 100 is 10 pixels apart, which is not above the threshold, so no plan is
    // made.
    EXPECT_FALSE(grid_plan(CanvasTransform(100.0), {400, 80}, 1000));
}

TEST(GridCursor, SitsOnTheGridPointNearestTheMouse)
{
    CanvasTransform view = test::make_view(10.0, {0, -1000});
    // Pixel (14, 6) is layout (140, 940): nearest point (100, 900), pixel (10, 10).
    EXPECT_EQ(grid_cursor_point(view, {14, 6}, 100), Point<int>(10, 10));
    // Pixel (15, 15) is layout (150, 850); both are halves, rounding upward gives (200, 900), and
    // that is pixel (20, 10).
    EXPECT_EQ(grid_cursor_point(view, {15, 15}, 100), Point<int>(20, 10));
}

// A positive number different from the current step changes the step and asks for a composition.
// The same number changes nothing. Empty, zero or non-numeric text keeps the step and writes it
// back into the edit. A negative number keeps the step but leaves the typed text in place.
TEST(GridEdit, TakesPositiveStepsAndSpringsBackFromZero)
{
    struct Case {
        const char* text;
        int step;
        bool compose;
        // The text to put back into the edit; nullopt leaves the edit as typed.
        std::optional<std::string> reset;
    };
    const Case cases[] = {
        {"500", 500, true, std::nullopt},
        {"1000", 1000, false, std::nullopt},
        {"", 1000, false, "1000"},
        {"0", 1000, false, "1000"},
        {"abc", 1000, false, "1000"},
        {"-5", 1000, false, std::nullopt},
    };
    for (const auto& c : cases) {
        GridEditOutcome outcome = grid_edit_changed(c.text, 1000);
        EXPECT_EQ(outcome.step, c.step) << c.text;
        EXPECT_EQ(outcome.compose, c.compose) << c.text;
        EXPECT_EQ(outcome.reset_text, c.reset) << c.text;
    }
}

TEST(GridCursorMoves, ErasesTheLastCrossOnlyWhileOneIsDrawn)
{
    // Step 100 at scale 5: 20 pixels apart.
    CanvasTransform view = test::make_view(5.0, {0, -1000});
    GridCursor cursor;
    // Pixel (14, 6) is layout (70, 970), which rounds to (100, 1000), pixel (20, 0). There was no
    // earlier cross, so there is nothing to erase.
    std::optional<GridCursor::Move> first = cursor.update(view, {14, 6}, 100, true);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->erase);
    EXPECT_EQ(first->draw, Point<int>(20, 0));
    // Pixel 35 is layout 175, which rounds to 200, pixel 40; the cross drawn by the first move is
    // erased.
    std::optional<GridCursor::Move> second = cursor.update(view, {35, 6}, 100, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->erase, Point<int>(20, 0));
    EXPECT_EQ(second->draw, Point<int>(40, 0));
    // A composition wiped the cross: nothing to erase at the next move.
    cursor.composed();
    // Pixel (-10, -10) is layout (-50, 1050). The halves round upward to (0, 1100), which is pixel
    // (0, -20).
    std::optional<GridCursor::Move> third = cursor.update(view, {-10, -10}, 100, true);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->erase);
    EXPECT_EQ(third->draw, Point<int>(0, -20));
    EXPECT_EQ(cursor.point(), Point<int>(0, -20));
}

// The grid is hidden in the first call, and in the second, step 50 at scale 10 is only 5 pixels
// apart. Neither call moves the cursor, so it keeps its initial point and has nothing drawn.
TEST(GridCursorMoves, NothingWhileTheGridIsHiddenOrTooDense)
{
    CanvasTransform view = test::make_view(10.0, {0, -1000});
    GridCursor cursor;
    EXPECT_FALSE(cursor.update(view, {14, 6}, 100, false));
    EXPECT_FALSE(cursor.update(view, {14, 6}, 50, true));
    EXPECT_EQ(cursor.point(), Point<int>(0, 0));
    EXPECT_FALSE(cursor.drawn());
}

// The automatic checkbox is enabled whenever the grid is shown; the step edit is enabled only when
// the grid is shown and automatic is off.
TEST(GridEnables, FollowShowAndAutomatic)
{
    EXPECT_FALSE(grid_enables(false, false).automatic);
    EXPECT_FALSE(grid_enables(false, false).step_edit);
    EXPECT_TRUE(grid_enables(true, true).automatic);
    EXPECT_FALSE(grid_enables(true, true).step_edit);
    EXPECT_TRUE(grid_enables(true, false).step_edit);
}
