#pragma once
// Room in the C library's heap, made ahead of many small lists.
#include <cstddef>

namespace TD::Lithoscan {

// A large net list makes three small lists per net (its pins, instance
// pins and sub-nodes), which the allocator cuts one after the other from
// its heap as that grows: a page fault for every 4 KB, most of the cost of
// filling them on a virtual machine. This grows the heap by about `bytes`
// at once, backs that stretch with huge pages and leaves it free, so that
// the lists made while the room lives are cut from it. The stretch is kept
// from being given back by one block held at its end until the room is
// destroyed. Only a hint: where the heap does not grow in one stretch,
// nothing is asked of the kernel, and below a few megabytes nothing is
// done.
class DspfHeapRoom {
public:
    explicit DspfHeapRoom(std::size_t bytes);
    ~DspfHeapRoom();
    DspfHeapRoom(const DspfHeapRoom&) = delete;
    DspfHeapRoom& operator=(const DspfHeapRoom&) = delete;

private:
    void* end_block_ = nullptr;
};

} // namespace TD::Lithoscan
