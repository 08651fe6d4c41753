#pragma once
// Room in the C library's heap, made ahead of many small lists.
#include <cstddef>
#include <memory>
#include <vector>

namespace TD::Lithoscan {

// A large net list makes three small lists per net (its pins, instance
// pins and sub-nodes), which the allocator cuts one after the other from
// its heap as that grows: a page fault for every 4 KB, most of the cost of
// filling them on a virtual machine. This grows the heap by about `bytes`
// (and up to 2 MB before) at once, backs the whole 2 MB pages within it
// with huge pages and leaves them free, so that the lists made while the
// room lives are cut from it; the blocks before the room and one at its end
// are held until the room is destroyed, which also keeps the room from
// being given back. Only a hint: where the heap does not grow in one
// stretch, nothing is asked of the kernel, and below a few megabytes
// nothing is done.
class DspfHeapRoom {
public:
    explicit DspfHeapRoom(std::size_t bytes);
    ~DspfHeapRoom();
    DspfHeapRoom(const DspfHeapRoom&) = delete;
    DspfHeapRoom& operator=(const DspfHeapRoom&) = delete;

private:
    std::vector<void*> held_; // the blocks before the room, and the last
};

// Heap room for the pin lists of one subcircuit body, made a stretch of at
// most 8 MB at a time as the lists fill it, so that the room made ahead
// adds little to what a load holds at once (the whole text is still in
// memory when the first is made).
class DspfPinListRoom {
public:
    // The body's pin lists will take about `bytes`.
    explicit DspfPinListRoom(std::size_t bytes);

    // A net's lists, made from the room, took `bytes`.
    void used(std::size_t bytes)
    {
        if (bytes < room_left_)
            room_left_ -= bytes;
        else
            next_stretch();
    }

private:
    void next_stretch();

    std::unique_ptr<DspfHeapRoom> room_;
    std::size_t room_left_ = 0; // of the stretch made last
    std::size_t to_come_ = 0;   // not yet made room for
};

} // namespace TD::Lithoscan
