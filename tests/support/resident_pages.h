#pragma once
// How many of the pages under a picture's pixels the system has backed,
// for tests of the page backing of layer planes (Linux only: mincore).
#include <QImage>

#if defined(__linux__)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace TD::test {

// SIZE_MAX when the system cannot tell.
inline std::size_t resident_pages(const QImage& image)
{
    const long page = sysconf(_SC_PAGESIZE);
    const auto first = reinterpret_cast<std::uintptr_t>(image.constBits()) & ~static_cast<std::uintptr_t>(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(image.constBits()) + static_cast<std::uintptr_t>(image.sizeInBytes());
    std::vector<unsigned char> in((end - first + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, in.data()) != 0)
        return SIZE_MAX;
    return static_cast<std::size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
}

} // namespace TD::test
#endif
