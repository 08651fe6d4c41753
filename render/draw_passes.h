#pragma once
// The level-of-detail passes of multi-layer drawing. A pass draws every
// layer from nothing at one level (a length in pixels below which detail is
// simplified); the first is at 4 pixels, each further one at 1/sqrt(2) of
// the one before. With auto mode passes go on down to half a pixel (seven
// in all), without it only the first runs. Before every pass, the first
// included, the wall-clock time since the start must be below 200 ms; a
// pass always runs to its end, so the last may end well after that.
#include <cstdint>
#include <functional>

namespace TD::Lithoscan {

struct DrawPasses {
    static constexpr double first_level = 4.0;
    // 1/sqrt(2), held in extended precision; the level itself is a double.
    static constexpr long double factor = 0.707106781186547476L;
    static constexpr double lowest_auto = 0.499;
    static constexpr double lowest_single = 3.999;
    static constexpr std::int64_t budget_ms = 200;
};

// Milliseconds on a wall clock; util::clock unless a test installs another.
using DrawClock = std::int64_t (*)();
DrawClock draw_clock();
// Installs `clock` (null restores util::clock) and returns the one before.
DrawClock set_draw_clock(DrawClock clock);

// Runs pass(level) for each level the rules above allow, timed by `clock`.
// Returns the number of passes made. An exception from a pass ends the
// passes and leaves this function.
int run_draw_passes(bool auto_mode, DrawClock clock, const std::function<void(double level)>& pass);

} // namespace TD::Lithoscan
