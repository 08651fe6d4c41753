#pragma once
// The text the ASCII reader's failure reports show after "Buffer:\n".
#include <cstddef>
#include <ostream>

namespace TD::GdsAsc {

// The most bytes a report shows.
inline constexpr std::size_t kReportBytes = 800;

// Writes the bytes from `from` on, each as one character, up to the next
// LF (not written), `last`, or kReportBytes bytes, whichever comes first.
// A CR before the LF is written; nothing follows, not even a line end.
template <class It>
void write_failure_text(std::ostream& out, It from, It last)
{
    for (std::size_t written = 0; written < kReportBytes && !(from == last); ++written, ++from) {
        const char c = static_cast<char>(*from);
        if (c == '\n')
            break;
        out.put(c);
    }
}

} // namespace TD::GdsAsc
