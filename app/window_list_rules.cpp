#include "app/window_list_rules.h"

namespace TD::Lithoscan {

WindowListButtons window_list_buttons(int entries, int selected)
{
    WindowListButtons buttons;
    buttons.select_all = entries > 0 && selected < entries;
    buttons.toggle = entries > 0;
    buttons.with_selection = selected > 0;
    return buttons;
}

int next_window_list_tick(int ticks)
{
    return (ticks + 1) % 10;
}

} // namespace TD::Lithoscan
