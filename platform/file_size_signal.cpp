/*
 * Makes oversized file writes fail with an error instead of ending the program.
 */
#include "platform/file_size_signal.h"

#include <csignal>

namespace TD::platform {

void ignore_file_size_signal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace TD::platform
