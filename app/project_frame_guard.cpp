#include "app/project_frame_guard.h"

#include "platform/gui/screen_cursor.h"
#include "util/error_dialog.h"
#include "util/exception_message.h"
#include "util/gui/cursor_swapper.h"

namespace TD::Lithoscan {

void report_frame_error(int line)
{
    report_frame_error_text("Assertion failed. File: project_frame, line: " + std::to_string(line) + "\n");
}

void report_frame_error_text(const std::string& opening)
{
    // The normal cursor while the box waits, also inside an hourglass scope.
    util::CursorSwapper normal(platform::crDefault);
    util::ErrorDialog box;
    box.message = opening;
    util::append_exception_message(box.message);
}

} // namespace TD::Lithoscan
