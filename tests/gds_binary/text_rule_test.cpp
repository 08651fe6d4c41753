/*
 * Tests how TEXT elements load. Each case builds a library whose one structure, S, holds text
 * elements written by gds::Writer, loads it through the GdsLoadTest fixture and checks read_ok,
 * the layer map of S, the absolute texts and warning code 2. The helper structure_with wraps
 * elements in a library and structure, text_of wraps a body between TEXT plus LAYER 5 and ENDEL,
 * and strans_group supplies STRANS, MAG and ANGLE. The tests set the record orders that load, some
 * with the warning, against orders that reject the whole structure.
 */
#include <gtest/gtest.h>
#include <vector>

#include "gds_binary/text_rule.h"
#include "tests/gds_binary/load_fixture.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using TextElement = TD::test::GdsLoadTest;
using TD::test::absolute_texts;
using TD::test::PlacedText;

// The element bytes go in raw between the structure's begin and ENDSTR, so any record order can be
// tested.
gds::Writer structure_with(const gds::Writer& elements)
{
    gds::Writer w;
    w.begin_library().begin_structure("S").raw(elements.bytes()).endstr().endlib();
    return w;
}

// TEXT and LAYER 5, then `body`, then ENDEL.
gds::Writer text_of(const gds::Writer& body)
{
    gds::Writer w;
    w.record(gds::TEXT).i16(gds::LAYER, 5).raw(body.bytes()).endel();
    return w;
}

// These are the three transform records in their usual order. The cases move the whole group to
// test where it may stand.
gds::Writer strans_group()
{
    return gds::Writer().i16(gds::STRANS, 0x8000).real(gds::MAG, 2.0).real(gds::ANGLE, 45.0);
}

// A case marked warning still loads its text, but it also sets warning code 2.
TEST_F(TextElement, RecordOrdersThatAreStored)
{
    const gds::Writer xy = gds::Writer().xy({{10, 20}});
    const gds::Writer string = gds::Writer().text(gds::STRING, "A");
    struct Case {
        const char* what;
        gds::Writer element;
        bool warning;
    } cases[] = {
        {"plain", text_of(gds::Writer().i16(gds::TEXTTYPE, 0).raw(xy.bytes()).raw(string.bytes())), false},
        {"every optional record in place",
         text_of(gds::Writer()
                     .i16(gds::TEXTTYPE, 3)
                     .i16(gds::PRESENTATION, 5)
                     .i16(gds::PATHTYPE, 0)
                     .i32(gds::WIDTH, -10)
                     .raw(strans_group().bytes())
                     .raw(xy.bytes())
                     .raw(string.bytes())),
         false},
        {"header with ELFLAGS and PLEX",
         gds::Writer()
             .record(gds::TEXT)
             .i16(gds::ELFLAGS, 0)
             .i32(gds::PLEX, 1)
             .i16(gds::LAYER, 5)
             .i16(gds::TEXTTYPE, 0)
             .raw(xy.bytes())
             .raw(string.bytes())
             .endel(),
         false},
        {"STRANS between XY and STRING",
         text_of(gds::Writer().i16(gds::TEXTTYPE, 0).raw(xy.bytes()).raw(strans_group().bytes()).raw(string.bytes())),
         true},
        {"STRANS between XY and STRING, WIDTH after STRING",
         text_of(gds::Writer()
                     .i16(gds::TEXTTYPE, 0)
                     .raw(xy.bytes())
                     .i16(gds::STRANS, 0)
                     .raw(string.bytes())
                     .i32(gds::WIDTH, 4)),
         true},
        {"PRESENTATION before LAYER",
         gds::Writer()
             .record(gds::TEXT)
             .i16(gds::PRESENTATION, 1)
             .i16(gds::LAYER, 5)
             .i16(gds::TEXTTYPE, 0)
             .raw(xy.bytes())
             .raw(string.bytes())
             .endel(),
         true},
        {"PRESENTATION before LAYER and in its place",
         gds::Writer()
             .record(gds::TEXT)
             .i32(gds::PLEX, 1)
             .i16(gds::PRESENTATION, 1)
             .i16(gds::LAYER, 5)
             .i16(gds::TEXTTYPE, 0)
             .i16(gds::PRESENTATION, 1)
             .raw(xy.bytes())
             .raw(string.bytes())
             .endel(),
         true},
        {"position from the first of several points",
         text_of(gds::Writer().i16(gds::TEXTTYPE, 0).xy({{10, 20}, {30, 40}}).raw(string.bytes())),
         false},
    };
    for (Case& c : cases) {
        auto file = load(structure_with(c.element));
        ASSERT_TRUE(file->read_ok) << c.what << "\n" << file->log.str();
        const Cell& s = cell(*file, "S");
        ASSERT_EQ(s.layer_map.size(), 1u) << c.what;
        EXPECT_EQ(s.layer_map.begin()->first, 5u) << c.what;  // TEXTTYPE never enters the key
        // The position is taken from the first XY point, even when several points follow.
        const std::vector<PlacedText> expected{{Point(10, 20), "A"}};
        EXPECT_EQ(absolute_texts(s.layer_map.begin()->second), expected) << c.what;
        // Warnings form a set, so count gives 0 or 1 for code 2.
        EXPECT_EQ(file->warnings.count(2u), c.warning ? 1u : 0u) << c.what;
    }
}

// Each of these orders makes the whole read fail: S is not stored and no warning is added.
TEST_F(TextElement, RecordOrdersThatFail)
{
    const gds::Writer xy = gds::Writer().xy({{10, 20}});
    const gds::Writer string = gds::Writer().text(gds::STRING, "A");
    struct Case {
        const char* what;
        gds::Writer element;
    } cases[] = {
        {"WIDTH after STRING without STRANS",
         text_of(gds::Writer().i16(gds::TEXTTYPE, 0).raw(xy.bytes()).raw(string.bytes()).i32(gds::WIDTH, 4))},
        {"no TEXTTYPE", text_of(gds::Writer().raw(xy.bytes()).raw(string.bytes()))},
        {"no STRING", text_of(gds::Writer().i16(gds::TEXTTYPE, 0).raw(xy.bytes()))},
        {"STRING before XY", text_of(gds::Writer().i16(gds::TEXTTYPE, 0).raw(string.bytes()).raw(xy.bytes()))},
        {"no point", text_of(gds::Writer().i16(gds::TEXTTYPE, 0).xy({}).raw(string.bytes()))},
    };
    for (Case& c : cases) {
        auto file = load(structure_with(c.element));
        EXPECT_FALSE(file->read_ok) << c.what;
        EXPECT_EQ(file->find_cell("S"), nullptr) << c.what;
        EXPECT_TRUE(file->warnings.empty()) << c.what;
        // Every bad element reports the same offset, 34, however it goes wrong.
        EXPECT_NE(file->log.str().find("struct record failed at position: 34 from beginning\n"), std::string::npos)
            << c.what << "\n"
            << file->log.str();
    }
}

// LAYER 0xFFFF is read as -1 and keyed as 0xFFFFFFFF. Texttype 9 on layer 7 adds no separate key.
TEST_F(TextElement, TextsAreKeyedByTheLayerNumberAlone)
{
    gds::Writer e;
    e.text_element(0xFFFF, 0, {1, 1}, "neg").text_element(7, 9, {2, 2}, "seven");
    auto file = load(structure_with(e));
    ASSERT_TRUE(file->read_ok);
    const Cell& s = cell(*file, "S");
    EXPECT_EQ(s.layer_map.count(0xFFFFFFFFu), 1u);
    EXPECT_EQ(s.layer_map.count(7u), 1u);
    EXPECT_EQ(s.layer_map.size(), 2u);
}

// Each of the three texts puts PRESENTATION before LAYER and raises code 2. The set keeps the code
// once, and all three texts are still stored.
TEST_F(TextElement, WarningCodeIsHeldOnce)
{
    gds::Writer e;
    for (int i = 0; i < 3; ++i)
        e.record(gds::TEXT).i16(gds::PRESENTATION, 0).i16(gds::LAYER, 1).i16(gds::TEXTTYPE, 0).xy({{i, i}}).text(gds::STRING, "x").endel();
    auto file = load(structure_with(e));
    ASSERT_TRUE(file->read_ok);
    EXPECT_EQ(file->warnings, std::set<unsigned>{2u});
    EXPECT_EQ(absolute_texts(cell(*file, "S").layer_map.at(1u)).size(), 3u);
}

} // namespace
} // namespace TD::Lithoscan
