#pragma once
// An error box for a text built up piece by piece: extend `message` with the
// ordinary string appends (or append_ansi_string, append_exception_message);
// the box (type error, one OK button, caption "Error") is shown when the
// object goes, also for an empty text, and the destructor returns once the
// user has closed it.
#include <string>

#include "util/no_copy.h"

namespace TD::util {

class ErrorDialog : NoCopy {
public:
    ErrorDialog() = default;
    ~ErrorDialog();

    std::string message;
};

} // namespace TD::util
