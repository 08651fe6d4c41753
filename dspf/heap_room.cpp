#include "dspf/heap_room.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dspf/huge_page_blocks.h"

namespace TD::Lithoscan {

namespace {

// Blocks well below the size the allocator maps on their own (at least
// 128 KB), so they come from the heap.
constexpr std::size_t block_bytes = std::size_t{64} << 10;
// The allocator's bookkeeping before each block: requests of this much less
// than a block follow each other exactly a block apart.
constexpr std::size_t block_request = block_bytes - 16;
constexpr std::size_t least_room = std::size_t{4} << 20;

} // namespace

DspfHeapRoom::DspfHeapRoom(std::size_t bytes)
{
    if (bytes < least_room)
        return;
    std::vector<void*> blocks;
    blocks.reserve(bytes / block_bytes + 2);
    for (std::size_t made = 0; made <= bytes; made += block_bytes) {
        void* const block = std::malloc(block_request);
        if (!block)
            break;
        blocks.push_back(block);
    }
    if (blocks.size() < 2) {
        for (void* block : blocks)
            std::free(block);
        return;
    }
    bool one_stretch = true;
    for (std::size_t i = 1; i < blocks.size(); ++i)
        one_stretch = one_stretch
                      && static_cast<char*>(blocks[i]) == static_cast<char*>(blocks[i - 1]) + block_bytes;
    end_block_ = blocks.back();
    blocks.pop_back();
    if (one_stretch)
        make_huge_pages(blocks.front(), blocks.size() * block_bytes);
    for (void* block : blocks)
        std::free(block);
}

DspfHeapRoom::~DspfHeapRoom()
{
    std::free(end_block_);
}

} // namespace TD::Lithoscan
