// Fuzz target: the ASCII header recogniser straight over the fuzzer's
// buffer, which ends exactly at the input's last byte, so a read past the
// range is an AddressSanitizer report.
#include <cstddef>
#include <cstdint>

#include "gds_ascii/header_only.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* first = reinterpret_cast<const char*>(data);
    TD::GdsAsc::match_header(first, first + size);
    return 0;
}
