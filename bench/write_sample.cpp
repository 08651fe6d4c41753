// write_sample OUT: writes a small binary GDSII layout for trying the tools
// out: three leaf cells on a few layers, a cell placing them plainly,
// rotated, mirrored and magnified, an array, a path, texts, and a top cell
// that places the rest.
#include <cstdio>
#include <fstream>

#include "bench/record_writer.h"
#include "platform/file_size_signal.h"

namespace {

namespace gds = TD::Lithoscan::gds;

gds::Writer sample()
{
    gds::Writer w;
    w.begin_library("SAMPLE", 0.001, 1e-9);

    w.begin_structure("VIA").rectangle(3, 0, 0, 0, 200, 200).endstr();

    w.begin_structure("PAD")
        .rectangle(1, 0, 0, 0, 2000, 2000)
        .rectangle(2, 0, 200, 200, 1800, 1800)
        .aref("VIA", 3, 3, {400, 400}, {1600, 400}, {400, 1600})
        .text_element(10, 0, {1000, 1000}, "PAD")
        .endstr();

    w.begin_structure("GATE")
        .boundary(4, 1, {{0, 0}, {600, 0}, {600, 300}, {300, 300}, {300, 900}, {0, 900}, {0, 0}})
        .path(5, 0, 2, 100, {{0, 450}, {1200, 450}, {1200, 1500}})
        .text_element(10, 0, {100, 100}, "G")
        .endstr();

    w.begin_structure("BLOCK")
        .sref("GATE", {0, 0})
        .sref("GATE", {3000, 0}, gds::Strans{0, {}, 90.0})
        .sref("GATE", {0, 3000}, gds::Strans{0x8000, {}, {}})
        .sref("GATE", {3000, 3000}, gds::Strans{0, 2.0, 180.0})
        .endstr();

    w.begin_structure("TOP")
        .rectangle(1, 0, -1000, -1000, 21000, 11000)
        .aref("PAD", 4, 1, {0, 8000}, {20000, 8000}, {0, 8000})
        .sref("BLOCK", {2000, 1000})
        .sref("BLOCK", {12000, 1000}, gds::Strans{0, {}, 270.0})
        .text_element(10, 0, {10000, 10000}, "TOP")
        .endstr();

    w.endlib();
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    TD::platform::ignore_file_size_signal();
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_sample OUT\n");
        return 2;
    }
    const gds::Writer w = sample();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(w.bytes().data(), static_cast<std::streamsize>(w.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "write_sample: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
