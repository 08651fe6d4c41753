#pragma once
// Sizes for the large blocks a DSPF load fills: whole 2 MB pages.
#include <cstddef>

namespace TD::Lithoscan {

// The allocator serves a large block from a mapping of its own, a few bytes
// of bookkeeping before it; a mapping that is a whole number of 2 MB pages
// starts on a 2 MB boundary, so every page of the block can be a huge page
// (one page fault per 2 MB instead of 512, which on a virtual machine is
// most of the cost of filling fresh memory). A block of any other size
// starts mid-page and its first and last partial 2 MB take small pages.
inline constexpr std::size_t huge_page_bytes = std::size_t{2} << 20;

// `bytes` when below one 2 MB page (a smaller block is not worth one and
// would cost a small subcircuit up to twice what it holds); otherwise the
// largest size at least `bytes` whose block, with the allocator's
// bookkeeping, fills whole 2 MB pages. Only a hint: pages never written
// take no memory.
constexpr std::size_t whole_huge_pages(std::size_t bytes)
{
    constexpr std::size_t bookkeeping = 64;
    if (bytes < huge_page_bytes)
        return bytes;
    return (bytes + bookkeeping + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes - bookkeeping;
}

// Asks for huge pages on every page that [data, data + bytes) touches, the
// allocator's bookkeeping in the first one included: for a block sized by
// `whole_huge_pages`, that is its whole mapping. (Advice for the interior
// 2 MB pages alone would leave the first and last 2 MB of such a block to
// small pages.) Only advice, also where the block shares a page with
// others.
void ask_for_huge_pages_throughout(const void* data, std::size_t bytes);

// Makes the pages [data, data + bytes) touches present and writable now, in
// one call, instead of one page fault per 4 KB as they are first written
// (on a virtual machine the faults cost more than filling the pages). Only
// advice: where the kernel cannot, the pages fault in as usual.
void make_pages_now(const void* data, std::size_t bytes);

// Backs every whole 2 MB page inside the pages [data, data + bytes) touches
// with a huge page now, the bytes already written kept: for memory of which
// some pages have been written and the rest will be.
void make_huge_pages(const void* data, std::size_t bytes);

} // namespace TD::Lithoscan
