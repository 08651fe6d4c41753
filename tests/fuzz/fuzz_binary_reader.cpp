// Fuzz target: the binary GDSII reader through a whole load. Every input
// is made a stream file by its first four bytes, which are replaced by the
// HEADER record's length and code (00 06 00 02), so that the load always
// takes the binary reader; the rest of the input follows unchanged.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TD::fuzz::ScratchFile scratch("input.gds");
    const std::size_t skipped = size < 4 ? size : 4;
    data += skipped;
    size -= skipped;
    scratch.write(TD::fuzz::stream_start, data, size);
    TD::fuzz::load(scratch.path());
    return 0;
}
