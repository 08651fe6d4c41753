/*
 * Finds the running executable by reading the /proc/self/exe link, and gives an empty path on any
 * failure.
 */
#include "platform/program_path.h"

#include <system_error>

namespace TD::platform {

std::filesystem::path executable_path()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

} // namespace TD::platform
