#pragma once
// Small layouts of our own, binary and ASCII, that between them use every
// record and element form the readers know. They start the fuzzers off
// deep inside both grammars and are the fixtures of the damaged-file tests.
// Each function returns the whole file's bytes; each intact file reads
// without a failure.
#include <string>

#include "bench/record_writer.h"
#include "tests/support/ascii_examples.h"
#include "tests/support/ascii_writer.h"

namespace TD::test::samples {

// Every optional library record, each once, in the format's order; no
// structures.
inline std::string binary_header_records()
{
    namespace gds = TD::Lithoscan::gds;
    gds::Writer w;
    w.header(600).bgnlib().i16(gds::LIBDIRSIZE, 32).text(gds::SRFNAME, "rules.srf").i16(gds::LIBSECUR, 1);
    w.libname("SEEDLIB").text(gds::REFLIBS, "cells_a").text(gds::FONTS, "font0").text(gds::ATTRTABLE, "attrs");
    w.i16(gds::GENERATIONS, 3).i16(gds::FORMAT, 1).text(gds::MASK, "m1").text(gds::MASK, "m2").record(gds::ENDMASKS);
    w.units(0.001, 1e-9).endlib();
    return w.bytes();
}

// Every element kind in LEAF, placed in every way by TOP, which also places
// a cell the file never defines.
inline std::string binary_elements()
{
    namespace gds = TD::Lithoscan::gds;
    gds::Writer w;
    w.begin_library("ELEMENTS");
    w.begin_structure("LEAF").record(gds::STRCLASS, gds::int16({0}));
    w.rectangle(1, 0, 0, 0, 100, 50);
    w.boundary(2, 3, {{0, 0}, {100, 0}, {50, 80}, {0, 0}});
    w.record(gds::BOUNDARY).i16(gds::ELFLAGS, 1).i32(gds::PLEX, 5).i16(gds::LAYER, 4).i16(gds::DATATYPE, 0);
    w.xy({{0, 0}, {10, 0}, {10, 10}, {0, 0}}).property(1, "first").property(2, "second").endel();
    w.path(5, 0, 0, 20, {{0, 0}, {500, 0}, {500, 500}});
    w.path(5, 1, 2, 10, {{0, 1000}, {800, 1000}});
    w.path(6, 0, 4, 10, {{0, 0}, {0, 300}}, 5, 15);
    w.path(6, 0, {}, {}, {{0, 0}, {0, 0}});
    w.text_element(7, 0, {10, 20}, "VDD");
    w.text_element(7, 2, {30, 40}, "clock in", gds::Strans{0x8000, 2.0, 45.0});
    w.record(gds::NODE).i16(gds::LAYER, 8).i16(gds::NODETYPE, 0).xy({{5, 5}}).endel();
    w.record(gds::BOX).i16(gds::LAYER, 9).i16(gds::BOXTYPE, 0);
    w.xy({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).endel();
    w.endstr();
    w.begin_structure("TOP");
    w.sref("LEAF", {2000, 0});
    w.sref("LEAF", {3000, 0}, gds::Strans{0x8000, 2.0, 90.0});
    w.aref("LEAF", 3, 2, {0, 5000}, {3000, 5000}, {0, 7000});
    w.aref("LEAF", 2, 2, {0, 0}, {400, 0}, {0, 400}, gds::Strans{0, {}, 180.0});
    w.sref("MISSING", {0, 0});
    w.endstr().endlib();
    return w.bytes();
}

// A TEXT in the irregular record order some writers use, and a cell that
// places itself (the placement is removed after the load).
inline std::string binary_irregular()
{
    namespace gds = TD::Lithoscan::gds;
    gds::Writer w;
    w.begin_library("IRREGULAR");
    w.begin_structure("A");
    w.record(gds::TEXT).i16(gds::LAYER, 1).i16(gds::TEXTTYPE, 0).xy({{1, 2}});
    w.strans({0, 0.5, {}}).text(gds::STRING, "late strans").endel();
    w.sref("A", {10, 10});
    w.endstr().endlib();
    return w.bytes();
}

// Placement chains whose partial sums leave the int range: MID places LEAF
// 2e9 to the left and, turned a half turn, 2e9 to the right; TOP places MID
// both ways. LEAF's shapes and text lie, in MID's frame, past the range,
// near its end and inside it; through the two plain and the two turned
// placements they land where LEAF holds them, inside the range.
inline std::string binary_far_chain()
{
    namespace gds = TD::Lithoscan::gds;
    gds::Writer w;
    w.begin_library("FARCHAIN");
    w.begin_structure("LEAF");
    w.rectangle(1, 0, -1'000'000'000, 0, -999'999'900, 100);
    w.rectangle(1, 0, 1000, 0, 1100, 100);
    w.rectangle(1, 0, 2'000'000'000, 0, 2'000'000'100, 100);
    w.boundary(2, 0, {{-1'000'000'000, 0}, {-999'999'000, 0}, {-999'999'500, 800}, {-1'000'000'000, 0}});
    w.text_element(3, 0, {-1'000'000'000, 50}, "FAR");
    w.endstr();
    w.begin_structure("MID");
    w.sref("LEAF", {-2'000'000'000, 0});
    w.sref("LEAF", {2'000'000'000, 0}, gds::Strans{0, {}, 180.0});
    w.endstr();
    w.begin_structure("TOP");
    w.sref("MID", {2'000'000'000, 0});
    w.sref("MID", {2'000'000'000, 0}, gds::Strans{0, {}, 180.0});
    w.endstr().endlib();
    return w.bytes();
}

// Every element kind and every optional header record of the ASCII form.
inline std::string ascii_every_form() { return TD::test::kEveryElementLibrary; }

// A library as the test writer makes it, placements with transformations.
inline std::string ascii_written()
{
    TD::test::AsciiWriter w;
    w.header("WRITTEN").begin_structure("TOP");
    w.boundary_rect(1, 0, TD::util::Rect<int>(0, 0, 100, 100));
    w.boundary_xy(2, 0, {{0, 0}, {50, 0}, {25, 40}, {0, 0}});
    w.path(3, 0, 1, 10, {{0, 0}, {100, 0}});
    w.sref("LEAF", {0, 0}).sref("LEAF", {100, 0}, "STRANS=-32768 A=90");
    w.aref("LEAF", 2, 3, {0, 0}, {200, 0}, {0, 300}, "STRANS=0 M=0.5");
    w.text(4, {5, 5}, "label").end_structure();
    w.begin_structure("LEAF").boundary_rect(1, 0, TD::util::Rect<int>(0, 0, 10, 10)).end_structure();
    return w.end_library().str();
}

// The text with every LF made CR LF.
inline std::string with_crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace TD::test::samples
