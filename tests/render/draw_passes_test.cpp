/*
 * Checks how run_draw_passes schedules level-of-detail passes: which level each pass gets, how
 * many passes run, and when the time budget stops them. Each test passes in its own clock, so
 * elapsed time depends only on how far each reading moves. The set_draw_clock test shows the
 * shared clock can be swapped and the earlier one put back.
 */
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "render/draw_passes.h"

namespace TD::Lithoscan {
namespace {

// Never moves on, so the budget never runs out and auto mode runs every level.
std::int64_t frozen_time() { return 0; }

std::int64_t slow_time_value = 0;
// Each reading is 150 ms later than the one before.
std::int64_t slow_time() { return slow_time_value += 150; }

TEST(DrawPasses, WithoutAutoModeOnePassRunsAtLevelFour)
{
    std::vector<double> levels;
    EXPECT_EQ(run_draw_passes(false, &frozen_time, [&](double l) { levels.push_back(l); }), 1);
    EXPECT_EQ(levels, std::vector<double>{4.0});
}

TEST(DrawPasses, AutoModeRunsSevenPassesDownToHalfAPixelWhileTimeLasts)
{
    std::vector<double> levels;
    EXPECT_EQ(run_draw_passes(true, &frozen_time, [&](double l) { levels.push_back(l); }), 7);
    ASSERT_EQ(levels.size(), 7u);
    // Each level is the one before divided by the square root of two: 4, 2.83, 2, and so on down
    // to 0.5.
    const double expected[] = {4.0, 2.8284271247461903, 2.0, 1.4142135623730951, 1.0, 0.70710678118654757, 0.5};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(levels[i], expected[i], 1e-12) << i;
    EXPECT_GE(levels.back(), DrawPasses::lowest_auto);
}

TEST(DrawPasses, TheBudgetIsTestedBeforeEveryPassAndAPassIsNeverCutShort)
{
    // Start 150; before pass 1: 300 (150 ms); before pass 2: 450 (300 ms).
    slow_time_value = 0;
    int passes = 0;
    EXPECT_EQ(run_draw_passes(true, &slow_time, [&](double) { ++passes; }), 1);
    EXPECT_EQ(passes, 1);
}

// Shared with stepping_time; each case resets step_value so its readings start from zero.
std::int64_t step_value = 0;
std::int64_t step_ms = 0;
// Each reading `step_ms` later than the one before.
std::int64_t stepping_time() { return step_value += step_ms; }

TEST(DrawPasses, APassStartsOnlyWhileLessThan200msHavePassed)
{
    // The first test comes one step after the start: pass n needs n steps
    // to be below 200 ms.
    const std::pair<std::int64_t, int> cases[] = {{100, 1}, {99, 2}, {199, 1}, {200, 0}};
    for (const auto& [ms, passes] : cases) {
        // With 99 ms the readings are 99, 198, 297 and 396: passes 1 and 2 see 99 and 198 ms go
        // by, and pass 3 is refused at 297 ms.
        step_value = 0;
        step_ms = ms;
        EXPECT_EQ(run_draw_passes(true, &stepping_time, [](double) {}), passes) << ms << " ms a reading";
    }
}

TEST(DrawPasses, AnErrorInAPassEndsThePasses)
{
    int passes = 0;
    // The exception comes out of run_draw_passes as thrown, and no pass starts after the one that
    // threw.
    EXPECT_THROW(run_draw_passes(true, &frozen_time,
                                 [&](double) {
                                     if (++passes == 2)
                                         throw "broken";
                                 }),
                 const char*);
    EXPECT_EQ(passes, 2);
}

TEST(DrawPasses, TheClockCanBeReplacedAndRestored)
{
    // Keep the earlier clock so the shared setting can be put back for later tests.
    const DrawClock before = set_draw_clock(&frozen_time);
    EXPECT_EQ(draw_clock(), &frozen_time);
    set_draw_clock(before);
    EXPECT_NE(draw_clock(), &frozen_time);
}

} // namespace
} // namespace TD::Lithoscan
