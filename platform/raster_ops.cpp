/*
 * Applies raster operations to 32-bit pixel words. apply_rop3 evaluates any ternary code bit by
 * bit from its truth table. rop_row runs a whole row through a direct loop for the common codes
 * and through apply_rop3 for any other code. Every path in rop_row forces the alpha byte to 0xFF.
 */
#include "platform/raster_ops.h"

#include "platform/word_blocks.h"

namespace TD::platform {

PixelWord apply_rop3(TCopyMode rop, PixelWord s, PixelWord d, PixelWord p)
{
    const unsigned table = rop >> 16 & 0xFF;
    PixelWord result = 0;
    // For example, with table 0xCC, indices 2, 3, 6 and 7 are set; together they cover every
    // combination whose source bit is 1, so the result is s.
    for (unsigned index = 0; index < 8; ++index) {
        if (!(table >> index & 1))
            continue;
        const PixelWord pattern = index & 4 ? p : ~p;
        const PixelWord source = index & 2 ? s : ~s;
        const PixelWord destination = index & 1 ? d : ~d;
        // Each set index adds its minterm, the bits where p, s and d each equal or oppose that
        // index's bits; ORing the minterms yields the table's function.
        result |= pattern & source & destination;
    }
    return result;
}

void rop_row(TCopyMode rop, const PixelWord* source, PixelWord* destination, int count,
             PixelWord pattern)
{
    constexpr PixelWord opaque = 0xFF000000;
    // A negative count becomes zero for combine_rows, which takes a size_t; the int loops below
    // simply do not run.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    // The operations the program uses run as plain loops; any other code
    // goes through the truth table.
    switch (rop) {
    // The composition of layer pictures: a block of words at a time.
    case SRCCOPY:
        // The lambdas are generic, so combine_rows can call them on four-word blocks and on the
        // single leftover words alike.
        combine_rows(destination, source, n, [](auto s, auto) { return s | opaque; });
        return;
    case SRCAND:
        combine_rows(destination, source, n, [](auto s, auto d) { return (s & d) | opaque; });
        return;
    case SRCPAINT:
        combine_rows(destination, source, n, [](auto s, auto d) { return s | d | opaque; });
        return;
    case SRCINVERT:
        combine_rows(destination, source, n, [](auto s, auto d) { return (s ^ d) | opaque; });
        return;
    case MERGEPAINT:
        for (int i = 0; i < count; ++i)
            destination[i] = ~source[i] | destination[i] | opaque;
        return;
    case SRCORNOTDST:
        for (int i = 0; i < count; ++i)
            destination[i] = source[i] | ~destination[i] | opaque;
        return;
    case SRCXORNOT:
        for (int i = 0; i < count; ++i)
            destination[i] = ~(source[i] ^ destination[i]) | opaque;
        return;
    case WHITENESS:
        for (int i = 0; i < count; ++i)
            destination[i] = 0xFFFFFFFF;
        return;
    case BLACKNESS:
        for (int i = 0; i < count; ++i)
            destination[i] = opaque;
        return;
    default:
        // Only this path uses the pattern word; every case above ignores it.
        for (int i = 0; i < count; ++i)
            destination[i] = apply_rop3(rop, source[i], destination[i], pattern) | opaque;
    }
}

} // namespace TD::platform
