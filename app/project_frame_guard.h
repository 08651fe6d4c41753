#pragma once
// The project manager's guard reports. Call inside a catch block: an error
// box with the text of the exception being handled after an opening, with
// the normal cursor while the box waits.
#include <string>

namespace TD::Lithoscan {

// Opening "Assertion failed. File: project_frame, line: <line>" and a line
// break; `line` is that of the catching statement.
void report_frame_error(int line);
// Any other opening ("Can't show gds cells. ").
void report_frame_error_text(const std::string& opening);

} // namespace TD::Lithoscan
