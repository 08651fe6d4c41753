#pragma once
// The N raw data bytes of a fixed-length GDSII record, as they stand in the
// file (big-endian, undecoded). Shared by the binary reader, which copies a
// matched record's data in and decodes them itself, and the stream writer.
// The default constructor leaves the bytes undetermined.
#include <cstddef>

namespace TD::Lithoscan {

template <std::size_t N>
struct FixedPayload {
    unsigned char bytes[N];

    FixedPayload() {}

    unsigned char& operator[](std::size_t i) { return bytes[i]; }
    const unsigned char& operator[](std::size_t i) const { return bytes[i]; }
    static constexpr std::size_t size() { return N; }
};

} // namespace TD::Lithoscan
