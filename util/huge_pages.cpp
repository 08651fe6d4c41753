/*
 * Rounds a byte range inward to whole pages and passes only that inner part to madvise: 2 MB steps
 * for the huge-page advice, the system page size for giving memory back. An empty inner range
 * makes no call.
 */
#include "util/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace TD::util {

void ask_for_huge_pages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Example: start 0x1F0000 with 0x400000 bytes gives begin 0x200000 and end 0x400000, which is
    // one huge page.
    const std::uintptr_t begin = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (start + bytes) & ~(huge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void give_back_pages(void* data, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    // The end rounds down, so a partial trailing page, which may still hold live data, is never
    // dropped.
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

} // namespace TD::util
