#pragma once
// Freeing the front of a DSPF text while it is parsed.
#include <cstddef>
#include <cstdint>

namespace TD::Lithoscan {

// The records of a DSPF text copy their names into name pools, so the text
// read into memory is needed only until the parse has passed it. The
// subcircuit grammar tells how far it got after each record; every few
// megabytes the pages before that point, all but a margin larger than the
// error excerpt reaches back, are given back to the system. So a load never
// holds the whole text and all its records at once.
//
// The grammars never look back past a record they have kept: only the
// error excerpt does, and that starts at most `Dspf::error_before_bytes`
// before a stop that lies at or after the last record.
class DspfTextRelease {
public:
    // The text [first, last), which must be writable memory the caller
    // owns and frees after the parse.
    DspfTextRelease(char* first, const char* last);

    // The parse has kept everything before `pos`.
    void passed(const char* pos)
    {
        if (pos >= next_)
            release_before(pos);
    }

private:
    void release_before(const char* pos);

    char* released_;         // everything before it has been given back
    const char* next_;       // the next position worth a release
    std::uintptr_t in_tail_; // the start of the text's last whole 2 MB page
};

} // namespace TD::Lithoscan
