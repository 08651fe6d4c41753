/*
 * Decodes the stream format's 8-byte real into a double.
 */
#include "gds_binary/record_code.h"

#include <cmath>

namespace TD::Lithoscan {

double decode_real(const unsigned char* p)
{
    std::uint64_t mantissa = 0;
    for (int i = 1; i < 8; ++i)
        mantissa = (mantissa << 8) | p[i];
    if (mantissa == 0)
        return 0.0;
    int exponent = (p[0] & 0x7F) - 64;
    // Example: bytes 41 10 00 00 00 00 00 00 give mantissa 2^52 and exponent 1, so 2^52 * 2^-52 =
    // 1.0.
    long double value = std::ldexp(static_cast<long double>(mantissa), 4 * exponent - 56);
    return static_cast<double>((p[0] & 0x80) ? -value : value);
}

} // namespace TD::Lithoscan
