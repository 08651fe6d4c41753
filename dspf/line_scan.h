#pragma once
// A quick walk over the line starts of a DSPF text, for counting ahead.
#include <cstddef>
#include <cstring>

namespace TD::Lithoscan {

// Calls `visit(line, last)` with the first byte of each line from `pos` on
// (`pos` itself first) until it returns false or the text ends.
template <class Visit>
void for_each_line(const char* pos, const char* last, Visit visit)
{
    while (pos != last && visit(pos, last)) {
        const void* lf = std::memchr(pos, '\n', static_cast<std::size_t>(last - pos));
        if (!lf)
            break;
        pos = static_cast<const char*>(lf) + 1;
    }
}

// True when [line, last) begins with `word` (of `size` bytes).
inline bool starts_with(const char* line, const char* last, const char* word, std::size_t size)
{
    return static_cast<std::size_t>(last - line) >= size && std::memcmp(line, word, size) == 0;
}

} // namespace TD::Lithoscan
