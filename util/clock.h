#pragma once
// Wall-clock milliseconds since the program started, from a steady clock
// (never CPU time: loader threads and sleeps must count).
#include <cstdint>

namespace TD::util {

std::int64_t clock();

} // namespace TD::util
