#pragma once
// The project manager's guard report. Call inside a catch block: shows an
// error box "Assertion failed. File: project_frame, line: <line>", a line
// break and the text of the exception being handled; with `opening` the
// box reads `opening` followed by that text instead.
#include <string>

namespace TD::Lithoscan {

void report_frame_error(int line);
void report_frame_error_text(const std::string& opening);

} // namespace TD::Lithoscan
