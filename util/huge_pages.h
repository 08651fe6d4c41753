#pragma once
// Advice for large buffers that are filled once from start to end.
#include <cstddef>

namespace TD::util {

// Asks the kernel to back the whole 2 MB pages inside [data, data + bytes)
// with huge pages, before they are first written: a buffer of gigabytes then
// costs a few thousand page faults instead of hundreds of thousands. Only
// advice: nothing changes when the kernel declines or the buffer is smaller
// than one huge page.
void ask_for_huge_pages(const void* data, std::size_t bytes);

// Gives the memory of the whole pages inside [data, data + bytes) back to
// the system at once, for a buffer whose front has been read for the last
// time. The buffer stays allocated; a page touched again reads as zeros.
void give_back_pages(void* data, std::size_t bytes);

} // namespace TD::util
