#pragma once
// The rules of the main window's list of layout windows that need no widget.
#include "util/geometry.h"

namespace TD::Lithoscan {

// Which of the seven window buttons are enabled for a list of `entries`
// entries of which `selected` are selected.
struct WindowListButtons {
    bool select_all = false;     // "Select All": something left to select
    bool toggle = false;         // "Toggle Selection": anything listed
    bool with_selection = false; // Deselect, Bring To Front, Minimize, Maximize, Close Selected
};
WindowListButtons window_list_buttons(int entries, int selected);

// The timer counts ticks modulo 10 and rechecks the window count on every
// tenth: the next count, and whether to recheck.
int next_window_list_tick(int ticks);
inline bool window_list_recheck(int ticks) { return ticks == 0; }

// Where a new layout window goes so that it does not hide the last one
// opened exactly: one title bar's height (kCascadeStep pixels) right of and
// below `last` (the last open window's top-left corner); back to the
// top-left corner of `area` (the screen's free area: x0, y0 its top-left,
// x1, y1 its bottom-right corner, y downwards) when the window of `size`
// would reach past its right or bottom edge; along an axis where the
// window is larger than the area, after kCascadeSteps steps.
inline constexpr int kCascadeStep = 30;
inline constexpr int kCascadeSteps = 8;
util::Point<int> cascade_position(const util::Point<int>& last, const util::Point<int>& size,
                                  const util::Rect<int>& area);

} // namespace TD::Lithoscan
