#pragma once
// The program's entry: makes the application with its exception box, names
// it "Lithoscan 2.1", makes the long-lived windows in their fixed order
// (main window, style picker, print parameters, extraction window, log),
// opens `argv[1]` at the main window's first show and runs the event loop
// until the main window closes. Returns 0; 1 when there is no display to
// show the windows on (said in one line).
#include <functional>

class TLayerDialog;

namespace TD::Lithoscan {

class TMainForm;

// The windows made at start-up (null before and after the run). The print
// parameters, the extraction window and the log have theirs in their own
// headers.
extern TMainForm* MainForm;
extern TLayerDialog* LayerDialog;

// The one-line reason why no window can be shown ("" when one can): no
// display named in the environment and no Qt platform chosen.
const char* missing_display_reason();

// `after_show`, when set, runs once the main window is shown, before the
// event loop (the documentation pictures stage their windows there).
int run_program(int argc, char** argv, const std::function<void(TMainForm&)>& after_show = {});

} // namespace TD::Lithoscan
