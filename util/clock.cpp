#include "util/clock.h"

#include <chrono>

namespace TD::util {

namespace {
// Taken while static objects are built, before main runs.
const auto program_start = std::chrono::steady_clock::now();
}

std::int64_t clock()
{
    auto elapsed = std::chrono::steady_clock::now() - program_start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

} // namespace TD::util
