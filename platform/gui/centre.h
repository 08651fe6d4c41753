#pragma once
// Placing a window centred on the program's main window (the first
// top-level window made), or on the screen when there is none yet.
class QWidget;

namespace TD::platform {

// Records the program's main window (the entry calls it once).
void set_main_window(QWidget* window);
QWidget* main_window();

// Moves `window` so that its centre lies on the main window's centre.
void centre_on_main_window(QWidget& window);

} // namespace TD::platform
