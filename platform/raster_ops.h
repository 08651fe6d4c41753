#pragma once
// Raster operations on 32-bit pixel words (0xAARRGGBB words of an RGB32
// image, or any other 32-bit layout: the operations are bitwise, so every
// channel is combined on its own). Callers keep the alpha byte at 0xFF.
#include <cstdint>

#include "platform/canvas_tools.h"

namespace TD::platform {

using PixelWord = std::uint32_t;

// The ternary raster operation `rop` (its function byte, bits 16-23) on
// pattern `p`, source `s` and destination `d`: each result bit is the truth
// table's entry at index p*4 + s*2 + d of the three input bits.
PixelWord apply_rop3(TCopyMode rop, PixelWord s, PixelWord d, PixelWord p = 0);

// The binary raster operation of a pen mode on pen word `p` and
// destination `d`.
constexpr PixelWord apply_pen_mode(TPenMode mode, PixelWord p, PixelWord d)
{
    switch (mode) {
    case pmCopy: return p;
    case pmXor: return p ^ d;
    case pmNotXor: return ~(p ^ d);
    case pmNot: return ~d;
    case pmMerge: return p | d;
    case pmMask: return p & d;
    }
    return p;
}

// Combines a row of `count` source words into a row of destination words
// by `rop` with the pattern word `pattern`, leaving the alpha byte 0xFF.
void rop_row(TCopyMode rop, const PixelWord* source, PixelWord* destination, int count,
             PixelWord pattern = 0);

} // namespace TD::platform
