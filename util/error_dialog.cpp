#include "util/error_dialog.h"

#include "platform/message_box.h"

namespace TD::util {

ErrorDialog::~ErrorDialog()
{
    // Often destroyed while an exception is handled: nothing may escape.
    try {
        platform::message_box(message, "Error", platform::MessageIcon::error, platform::MessageButtons::ok);
    } catch (...) {
    }
}

} // namespace TD::util
