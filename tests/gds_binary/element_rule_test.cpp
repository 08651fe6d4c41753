/*
 * Checks how the binary reader treats the elements inside a structure. Each test wraps
 * hand-written element records in a library, loads it through the GdsLoadTest fixture, and
 * inspects the cell S: its layers, shapes, instances and the log. NODE and BOX elements are read
 * but add no layer. Records that begin no element, or an element cut short by the end of the file,
 * fail the structure at the offset of its first element. The last test loads one element of every
 * kind together and checks what each adds.
 */
#include <gtest/gtest.h>

#include "gds_binary/element_rule.h"
#include "tests/gds_binary/load_fixture.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using Elements = TD::test::GdsLoadTest;

// Puts the given element bytes into a library holding one structure named S, closed with ENDSTR
// and ENDLIB, so each case only has to write its elements.
gds::Writer structure_with(const gds::Writer& elements)
{
    gds::Writer w;
    w.begin_library().begin_structure("S").raw(elements.bytes()).endstr().endlib();
    return w;
}

TEST_F(Elements, EmptyStructureGivesAnEmptyCell)
{
    // Even an empty structure writes its name line to the log.
    auto file = load(structure_with(gds::Writer()));
    ASSERT_TRUE(file->read_ok);
    const Cell& s = cell(*file, "S");
    EXPECT_TRUE(s.layer_map.empty());
    EXPECT_TRUE(s.instances.empty());
    EXPECT_EQ(file->log.str(), "S\n");
}

TEST_F(Elements, NodeAndBoxAreReadAndDropped)
{
    struct Case {
        const char* what;
        gds::Writer element;
    } cases[] = {
        {"NODE", gds::Writer().record(gds::NODE).i16(gds::LAYER, 3).i16(gds::NODETYPE, 0).xy({{5, 5}}).endel()},
        {"NODE with ELFLAGS, PLEX and properties",
         gds::Writer()
             .record(gds::NODE)
             .i16(gds::ELFLAGS, 1)
             .i32(gds::PLEX, 2)
             .i16(gds::LAYER, 3)
             .i16(gds::NODETYPE, 0)
             .xy({{5, 5}, {6, 6}})
             .property(1, "p")
             .endel()},
        {"BOX", gds::Writer().record(gds::BOX).i16(gds::LAYER, 8).i16(gds::BOXTYPE, 0).xy({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).endel()},
        {"BOX of two points", gds::Writer().record(gds::BOX).i32(gds::PLEX, 0).i16(gds::LAYER, 8).i16(gds::BOXTYPE, 0).xy({{0, 0}, {10, 10}}).endel()},
        {"NODE with an odd XY", gds::Writer().record(gds::NODE).i16(gds::LAYER, 3).i16(gds::NODETYPE, 0).record(gds::XY, "abc").endel()},
    };
    for (Case& c : cases) {
        gds::Writer e;
        // A one-unit rectangle on layer 1 comes before each case. Because of it, a layer map of
        // size one shows that the NODE or BOX added no layer of its own; the case whose NODE has a
        // three-byte XY must also read.
        e.rectangle(1, 0, 0, 0, 1, 1).raw(c.element.bytes());
        auto file = load(structure_with(e));
        ASSERT_TRUE(file->read_ok) << c.what << "\n" << file->log.str();
        const Cell& s = cell(*file, "S");
        EXPECT_EQ(s.layer_map.size(), 1u) << c.what;  // only the rectangle's layer
        EXPECT_EQ(s.rect_count(), 1u) << c.what;
    }
}

// Each structure fails at the record `at` bytes after its BGNSTR.
TEST_F(Elements, RecordsThatBeginNoElementEndTheBody)
{
    // The failure position is counted from BGNSTR and names the start of the element. So every
    // case expects 34, even "ELFLAGS after PLEX", where the bad record lies deeper inside the
    // NODE.
    const std::size_t first_element = 34;  // BGNSTR 28 + STRNAME "S" 6
    struct Case {
        const char* what;
        gds::Writer element;
    } cases[] = {
        {"TEXTNODE", gds::Writer().record(gds::TEXTNODE).i16(gds::LAYER, 1).endel()},
        {"ELFLAGS after PLEX in a NODE",
         gds::Writer().record(gds::NODE).i32(gds::PLEX, 2).i16(gds::ELFLAGS, 1).i16(gds::LAYER, 3).i16(gds::NODETYPE, 0).xy({{5, 5}}).endel()},
        {"BOX without BOXTYPE", gds::Writer().record(gds::BOX).i16(gds::LAYER, 8).xy({{0, 0}}).endel()},
        {"element cut by the end of the file", gds::Writer().record(gds::BOUNDARY).i16(gds::LAYER, 1)},
    };
    for (Case& c : cases) {
        gds::Writer w;
        w.begin_library().begin_structure("S").raw(c.element.bytes());
        // The cut case is recognised by its description. It gets no ENDSTR or ENDLIB, so the file
        // ends inside the BOUNDARY.
        const bool cut = std::string(c.what).find("cut") != std::string::npos;
        if (!cut)
            w.endstr().endlib();
        auto file = load(w);
        EXPECT_FALSE(file->read_ok) << c.what;
        // This is a find rather than an equality check, because the failure line can be followed
        // by more log text.
        EXPECT_NE(file->log.str().find("S\nstruct record failed at position: " + std::to_string(first_element) +
                                       " from beginning\n"),
                  std::string::npos)
            << c.what << "\n"
            << file->log.str();
    }
}

TEST_F(Elements, KindsAreTriedInTheirOrderAndAllLoadTogether)
{
    gds::Writer w;
    // LEAF is defined before S, so that the placements in S name a structure that has already been
    // read.
    w.begin_library().begin_structure("LEAF").rectangle(1, 0, 0, 0, 2, 2).endstr();
    w.begin_structure("S")
        .rectangle(1, 0, 0, 0, 10, 10)
        .sref("LEAF", {100, 0})
        .path(2, 0, 0, 4, {{0, 0}, {50, 0}})
        .aref("LEAF", 2, 2, {0, 0}, {20, 0}, {0, 20})
        .text_element(3, 0, {7, 7}, "T")
        .record(gds::NODE).i16(gds::LAYER, 4).i16(gds::NODETYPE, 0).xy({{1, 1}}).endel()
        .record(gds::BOX).i16(gds::LAYER, 5).i16(gds::BOXTYPE, 0).xy({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}).endel()
        .endstr()
        .endlib();
    auto file = load(w);
    ASSERT_TRUE(file->read_ok) << file->log.str();
    const Cell& s = cell(*file, "S");
    EXPECT_EQ(s.rect_count(), 1u);
    EXPECT_EQ(s.polygon_count(), 1u);
    // The SREF gives one instance and the 2 x 2 AREF gives four, which makes five instances and
    // five placements of LEAF. The text adds layer 3, and the NODE and BOX layers 4 and 5 stay
    // absent.
    EXPECT_EQ(s.instances.size(), 5u);
    EXPECT_EQ(s.layer_map.count(3u), 1u);
    EXPECT_EQ(s.layer_map.count(4u) + s.layer_map.count(5u), 0u);
    EXPECT_EQ(cell(*file, "LEAF").placement_count, 5);
}

} // namespace
} // namespace TD::Lithoscan
