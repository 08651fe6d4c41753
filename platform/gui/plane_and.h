#pragma once
// Rows of a plane (platform/gui/pixel_plane.h) ANDed into RGB32 rows: each
// index stands for the word its colour table gives it. This is how layer
// planes combine on white, and it reads every pixel of every layer, so a
// plane of up to sixteen colours (nearly every layer's) is looked up
// thirty-two pixels at a time where the processor can.
#include <QImage>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/gui/pixel_raster.h"

namespace TD::platform {

// A plane's colour table, ready for and_plane_row.
struct PlaneAndTable {
    std::array<std::uint32_t, plane_colours> words{}; // unused entries opaque black
    // For a table of at most sixteen words: byte b of word i at bytes[b][i].
    alignas(16) std::array<std::array<std::uint8_t, 16>, 4> bytes{};
    bool small = false;
};

PlaneAndTable plane_and_table(const QImage& plane);

// d[i] &= words[s[i]] for i < n. Index 0 is white, which ANDs to nothing:
// runs of it are passed by.
void and_plane_row(std::uint32_t* __restrict d, const uchar* __restrict s, const PlaneAndTable& table, std::size_t n);

} // namespace TD::platform
