#pragma once
// What the document fuzz targets share: a document that reads is written,
// the writing read again and written again, and the two writings must be
// equal byte for byte. An input the reader refuses (by any exception, as the
// program's open and import do) is no finding; a writing that the reader
// then refuses, or that reads back to a different writing, is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace TD::fuzz {

// `read` makes a document from a stream (throws to refuse it), `write`
// writes one to a stream.
template <class Read, class Write>
void check_round_trip(const std::uint8_t* data, std::size_t size, Read read, Write write)
{
    std::ostringstream first;
    try {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        write(first, read(in));
    } catch (...) {
        return;
    }
    std::ostringstream second;
    try {
        std::istringstream in(first.str());
        write(second, read(in));
    } catch (...) {
        std::fprintf(stderr, "the reader refused its own writing:\n%s\n", first.str().c_str());
        std::abort();
    }
    if (second.str() != first.str()) {
        std::fprintf(stderr, "a second writing differs from the first:\n%s\n----\n%s\n", first.str().c_str(),
                     second.str().c_str());
        std::abort();
    }
}

} // namespace TD::fuzz
