#pragma once
// For tests outside the widget subsystems that still need a QApplication
// (fonts, cursors, dialogs): makes one on first call, on the offscreen
// platform unless another was chosen. Call from the test's main thread.
class QApplication;

namespace TD::test {

QApplication& ensure_gui();

} // namespace TD::test
