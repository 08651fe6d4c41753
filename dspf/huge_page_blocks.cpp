#include "dspf/huge_page_blocks.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace TD::Lithoscan {

namespace {

// MADV_COLLAPSE, which C libraries older than the kernels that have it do
// not name.
#ifdef MADV_COLLAPSE
constexpr int collapse_advice = MADV_COLLAPSE;
#else
constexpr int collapse_advice = 25;
#endif

} // namespace

void ask_for_huge_pages_throughout(const void* data, std::size_t bytes)
{
    if (bytes < huge_page_bytes / 2)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = start & ~(page - 1);
    const std::uintptr_t end = (start + bytes + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    // The allocator has already written its bookkeeping into the first
    // page, which therefore got a small page, and so would the rest of its
    // 2 MB: that one is made a huge page now, its bytes kept (where the
    // kernel cannot, the advice alone stays).
    constexpr std::uintptr_t huge = huge_page_bytes;
    if ((begin & (huge - 1)) == 0 && end - begin >= huge)
        ::madvise(reinterpret_cast<void*>(begin), huge, collapse_advice);
}

} // namespace TD::Lithoscan
