#pragma once
// Where the running program's executable lies.
#include <filesystem>

namespace TD::platform {

// The full path of the running executable; empty when it cannot be found.
std::filesystem::path executable_path();

} // namespace TD::platform
