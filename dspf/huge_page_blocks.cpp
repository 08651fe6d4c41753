#include "dspf/huge_page_blocks.h"

#include <algorithm>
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

// The pages [data, data + bytes) touches, advised for huge pages.
void advise_pages(const void* data, std::size_t bytes, std::uintptr_t& begin, std::uintptr_t& end)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    begin = start & ~(page - 1);
    end = (start + bytes + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Makes the whole 2 MB pages inside [begin, end) huge pages now, their
// bytes kept (where the kernel cannot, the advice alone stays).
void collapse(std::uintptr_t begin, std::uintptr_t end)
{
    constexpr std::uintptr_t huge = huge_page_bytes;
    begin = (begin + huge - 1) & ~(huge - 1);
    end &= ~(huge - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, collapse_advice);
}

} // namespace

void ask_for_huge_pages_throughout(const void* data, std::size_t bytes)
{
    if (bytes < huge_page_bytes / 2)
        return;
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    advise_pages(data, bytes, begin, end);
    // The allocator has already written its bookkeeping into the first
    // page, which therefore got a small page, and so would the rest of its
    // 2 MB: when that 2 MB lies within the block, it is made a huge page.
    if ((begin & (huge_page_bytes - 1)) == 0)
        collapse(begin, std::min<std::uintptr_t>(end, begin + huge_page_bytes));
}

void make_pages_now(const void* data, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = start & ~(page - 1);
    const std::uintptr_t end = (start + bytes + page - 1) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

void make_huge_pages(const void* data, std::size_t bytes)
{
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    advise_pages(data, bytes, begin, end);
    collapse(begin, end);
}

} // namespace TD::Lithoscan
