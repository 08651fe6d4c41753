#pragma once
// Handing a file to the desktop's "open" action (xdg-open) and telling the
// user, naming the file, what failed on this system when it does.
#include <string>

class QObject;

namespace TD::Lithoscan {

// The line shown when the opener could not be started (`error` is the
// errno value of the failed start) or ended with `exit_status` (1..4 are
// its own failures; see platform::shell_open).
std::string desktop_start_failure(const std::string& path, int error);
std::string desktop_open_failure(const std::string& path, int exit_status);

// Starts the opener on `path`. A failed start is reported at once; the
// opener's end is then watched for a few seconds (on a timer owned by
// `owner`) and a failure it reports is shown. An opener that runs on
// (some wait for the program they started) is left alone after that.
void open_on_desktop(QObject* owner, const std::string& path);

} // namespace TD::Lithoscan
