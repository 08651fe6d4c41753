#pragma once
// The application-wide cursor (the component library's Screen->Cursor).
// crDefault lets every window show its own cursor; any other value overrides
// them all, through Qt's override cursor. Without a GUI application, or off
// the GUI thread, setting it does nothing and it reads crDefault.
namespace TD::platform {

using TCursor = short;

constexpr TCursor crDefault = 0;
constexpr TCursor crHourGlass = -11;

TCursor screen_cursor();
void set_screen_cursor(TCursor cursor);

} // namespace TD::platform
