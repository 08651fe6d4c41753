/*
 * Runs the level-of-detail passes against a clock held in an atomic pointer, so a test can swap it
 * in and read it back without a lock.
 */
#include "render/draw_passes.h"

#include <atomic>

#include "util/clock.h"

namespace TD::Lithoscan {

namespace {
std::atomic<DrawClock> installed_clock{nullptr};
}

DrawClock draw_clock()
{
    DrawClock c = installed_clock.load();
    return c ? c : &util::clock;
}

DrawClock set_draw_clock(DrawClock clock)
{
    return installed_clock.exchange(clock);
}

int run_draw_passes(bool auto_mode, DrawClock clock, const std::function<void(double level)>& pass)
{
    const std::int64_t start = clock();
    const double lowest = auto_mode ? DrawPasses::lowest_auto : DrawPasses::lowest_single;
    double level = DrawPasses::first_level;
    int passes = 0;
    // With auto mode the levels come out near 4, 2.83, 2, 1.41, 1, 0.71 and 0.5; the 0.499 floor
    // sits just below that last one.
    while (level >= lowest && clock() - start < DrawPasses::budget_ms) {
        pass(level);
        ++passes;
        level = static_cast<double>(level * DrawPasses::factor);
    }
    return passes;
}

} // namespace TD::Lithoscan
