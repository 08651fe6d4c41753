#pragma once
// The rules of the main window's list of layout windows that need no widget.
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

} // namespace TD::Lithoscan
