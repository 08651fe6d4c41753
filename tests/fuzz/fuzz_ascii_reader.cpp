// Fuzz target: the ASCII GDS reader through a whole load. Inputs that begin
// with the stream file's HEADER record (00 06 00 02) would take the binary
// reader and are left to that reader's target.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TD::fuzz::ScratchFile scratch("input.gds");
    if (std::string_view(reinterpret_cast<const char*>(data), size).starts_with(TD::fuzz::stream_start))
        return 0;
    scratch.write({}, data, size);
    TD::fuzz::load(scratch.path());
    return 0;
}
