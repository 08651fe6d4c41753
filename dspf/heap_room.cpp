#include "dspf/heap_room.h"

#include <algorithm>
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
constexpr std::size_t bookkeeping = 16;
constexpr std::size_t block_request = block_bytes - bookkeeping;
constexpr std::size_t least_room = std::size_t{4} << 20;
constexpr std::size_t largest_stretch = std::size_t{8} << 20;

} // namespace

DspfHeapRoom::DspfHeapRoom(std::size_t bytes)
{
    if (bytes < least_room)
        return;
    // Blocks until a run of them one after the other covers the room and
    // up to 2 MB before it (the room proper begins at the first whole 2 MB
    // page). Blocks the allocator found free elsewhere (what is left of an
    // earlier room) come first and break the run; they are freed again at
    // the end, for the lists to use first.
    std::vector<void*> blocks;
    const std::size_t total = bytes + huge_page_bytes;
    const std::size_t most_blocks = 2 * (total / block_bytes) + 2;
    blocks.reserve(most_blocks); // made now, not between the blocks
    std::size_t run = 0;         // where the run of blocks one after the other begins
    while ((blocks.size() - run) * block_bytes < total && blocks.size() < most_blocks) {
        void* const block = std::malloc(block_request);
        if (!block)
            break;
        if (!blocks.empty() && static_cast<char*>(block) != static_cast<char*>(blocks.back()) + block_bytes)
            run = blocks.size();
        blocks.push_back(block);
    }
    std::vector<void*> elsewhere(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(run));
    blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(run));
    if (blocks.size() * block_bytes >= total) {
        constexpr std::uintptr_t huge = huge_page_bytes;
        const auto first = reinterpret_cast<std::uintptr_t>(blocks.front());
        const std::uintptr_t begin = (first + huge - 1) & ~(huge - 1);
        const std::uintptr_t end = begin + (bytes & ~(huge - 1));
        make_huge_pages(reinterpret_cast<void*>(begin), end - begin);
        // The blocks before the room are held, so that the lists are cut
        // from the room first.
        while (!blocks.empty() && reinterpret_cast<std::uintptr_t>(blocks.front()) - bookkeeping < begin) {
            held_.push_back(blocks.front());
            blocks.erase(blocks.begin());
        }
    }
    // The last block keeps all that was grown from being given back; the
    // others are freed, for the lists.
    if (!blocks.empty()) {
        held_.push_back(blocks.back());
        blocks.pop_back();
    }
    for (void* block : blocks)
        std::free(block);
    for (void* block : elsewhere)
        std::free(block);
}

DspfHeapRoom::~DspfHeapRoom()
{
    for (void* block : held_)
        std::free(block);
}

DspfPinListRoom::DspfPinListRoom(std::size_t bytes) : to_come_(bytes)
{
    next_stretch();
}

void DspfPinListRoom::next_stretch()
{
    if (to_come_ == 0) {
        // All made: the lists to come (beyond the count) take the heap's
        // own growth.
        room_left_ = static_cast<std::size_t>(-1);
        return;
    }
    // A rest too small for a stretch of its own joins this one.
    const std::size_t stretch = to_come_ < largest_stretch + least_room ? to_come_ : largest_stretch;
    room_left_ = stretch;
    to_come_ -= stretch;
    // The new stretch is made while the last one still holds its end, so
    // that it follows it.
    auto room = std::make_unique<DspfHeapRoom>(stretch);
    room_ = std::move(room);
}

} // namespace TD::Lithoscan
