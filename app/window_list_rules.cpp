#include "app/window_list_rules.h"

#include <cstdint>

namespace TD::Lithoscan {

WindowListButtons window_list_buttons(int entries, int selected)
{
    WindowListButtons buttons;
    buttons.select_all = entries > 0 && selected < entries;
    buttons.toggle = entries > 0;
    buttons.with_selection = selected > 0;
    return buttons;
}

util::Point<int> cascade_position(const util::Point<int>& last, const util::Point<int>& size,
                                  const util::Rect<int>& area)
{
    constexpr std::int64_t room = std::int64_t{kCascadeStep} * kCascadeSteps;
    const std::int64_t x = std::int64_t{last.x} + kCascadeStep;
    const std::int64_t y = std::int64_t{last.y} + kCascadeStep;
    // The last top-left corner that keeps the window inside the area, or,
    // for a window larger than the area, the corner after the first steps.
    auto last_corner = [room](int start, int end, int extent) {
        const std::int64_t inside = std::int64_t{end} - extent;
        return inside >= start ? inside : start + room;
    };
    const std::int64_t right = last_corner(area.x0, area.x1, size.x);
    const std::int64_t bottom = last_corner(area.y0, area.y1, size.y);
    if (x < area.x0 || y < area.y0 || x > right || y > bottom)
        return {area.x0, area.y0};
    return {static_cast<int>(x), static_cast<int>(y)};
}

int next_window_list_tick(int ticks)
{
    return (ticks + 1) % 10;
}

} // namespace TD::Lithoscan
