// write_flat OUT N: writes a flat binary GDSII file of N shapes, the
// generated member of the load benchmark's file set.
//
// One library "FLAT" (1 nm database unit) with one structure "TOP". Shapes
// go round-robin over layers 1..10 (datatype 0); on each layer they sit on
// a square grid of 1 um pitch whose side grows with sqrt(N), so the shape
// density, and with it the number of shapes per tile, stays the same at
// every N and load figures can be compared across sizes. Of every five
// shapes on a layer four are rectangles of varying size and one a polygon,
// alternately an L (six corners) and a 45-degree trapezoid, as in routed
// mask data. A few percent of the rectangles cross a 65536-unit tile border.
//
// The file is written in chunks, so memory stays small at any N.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/record_writer.h"
#include "platform/file_size_signal.h"

namespace {

namespace gds = TD::Lithoscan::gds;

constexpr int kLayers = 10;
constexpr int kPitch = 1000;        // database units between grid sites
constexpr std::uint64_t kChunk = 4096;  // shapes per writer flush

// Site j of a layer's grid, side `side`: its lower-left corner.
gds::Xy site(std::uint64_t j, std::uint64_t side)
{
    return {static_cast<std::int32_t>((j % side) * kPitch), static_cast<std::int32_t>((j / side) * kPitch)};
}

void write_shape(gds::Writer& w, std::uint64_t i, std::uint64_t side)
{
    const int layer = static_cast<int>(i % kLayers) + 1;
    const std::uint64_t j = i / kLayers;
    const gds::Xy o = site(j, side);
    // Sizes vary with the site so that rectangles are not all alike; all
    // stay inside the pitch.
    const std::int32_t w0 = 200 + static_cast<std::int32_t>((j * 37) % 600);
    const std::int32_t h0 = 200 + static_cast<std::int32_t>((j * 53) % 600);
    if (j % 5 != 4) {
        w.rectangle(layer, 0, o.x, o.y, o.x + w0, o.y + h0);
    } else if (j % 10 == 4) {
        // An L: full width at the bottom, half width above.
        w.boundary(layer, 0,
                   {{o.x, o.y},
                    {o.x + w0, o.y},
                    {o.x + w0, o.y + h0 / 2},
                    {o.x + w0 / 2, o.y + h0 / 2},
                    {o.x + w0 / 2, o.y + h0},
                    {o.x, o.y + h0},
                    {o.x, o.y}});
    } else {
        // A trapezoid with 45-degree sides: four corners and the repeat.
        const std::int32_t d = std::min(w0, h0) / 3;
        w.boundary(layer, 0, {{o.x, o.y}, {o.x + w0, o.y}, {o.x + w0 - d, o.y + d}, {o.x + d, o.y + d}, {o.x, o.y}});
    }
}

bool parse_count(const char* text, std::uint64_t& n)
{
    if (!text || !*text || *text == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    n = v;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    std::uint64_t n = 0;
    if (argc != 3 || !parse_count(argv[2], n)) {
        std::fprintf(stderr, "usage: write_flat OUT N   (N shapes, N >= 0)\n");
        return 2;
    }
    // Grid sites per layer, and the square's side: 2^31 / pitch bounds the
    // coordinates, so N may reach some 4.6e12 before they would wrap.
    const std::uint64_t per_layer = (n + kLayers - 1) / kLayers;
    auto side = static_cast<std::uint64_t>(std::ceil(std::sqrt(static_cast<double>(per_layer))));
    if (side == 0)
        side = 1;
    if (side * kPitch >= (std::uint64_t{1} << 31)) {
        std::fprintf(stderr, "write_flat: %llu shapes do not fit in 32-bit coordinates\n",
                     static_cast<unsigned long long>(n));
        return 2;
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "write_flat: cannot create %s\n", argv[1]);
        return 1;
    }
    auto flush = [&out](const gds::Writer& w) {
        out.write(w.bytes().data(), static_cast<std::streamsize>(w.size()));
    };

    gds::Writer head;
    head.begin_library("FLAT").begin_structure("TOP");
    flush(head);
    for (std::uint64_t first = 0; first < n && out; first += kChunk) {
        gds::Writer chunk;
        const std::uint64_t stop = std::min(n, first + kChunk);
        for (std::uint64_t i = first; i < stop; ++i)
            write_shape(chunk, i, side);
        flush(chunk);
    }
    gds::Writer tail;
    tail.endstr().endlib();
    flush(tail);

    out.close();
    if (!out) {
        std::fprintf(stderr, "write_flat: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %llu shapes on %d layers\n", argv[1], static_cast<unsigned long long>(n), kLayers);
    return 0;
}
