/*
 * Checks how PATH elements become shapes. Each case writes a path on layer 1 in structure S, loads
 * it, and compares the layer's polygons and absolute rectangles with the expected ones; it also
 * checks whether layer 1 is recorded in the file's warnings. The cases cover the end styles of
 * each path type, missing or negative widths, and zero-length paths that become squares or
 * nothing. Further tests cover a line that turns back on itself, a closed square centre line, a
 * warning that outlives a failed structure, optional records out of order, and ELFLAGS and PLEX.
 */
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "gds_binary/path_rule.h"
#include "tests/gds_binary/load_fixture.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using PathElement = TD::test::GdsLoadTest;
using TD::test::absolute_rects;

// Puts the given elements into structure S of a complete library.
gds::Writer structure_with(const gds::Writer& elements)
{
    gds::Writer w;
    w.begin_library().begin_structure("S").raw(elements.bytes()).endstr().endlib();
    return w;
}

// An optional field left empty is passed to the writer as absent, as in "no PATHTYPE is type 0".
struct PathCase {
    const char* what;
    std::optional<int> pathtype;
    std::optional<int> width;
    std::vector<gds::Xy> xy;
    std::optional<int> bgnextn, endextn;
    // What the layer holds afterwards.
    std::vector<Poly> polygons;
    std::vector<Rect> rects;
    // Whether layer 1 is expected to appear in the file's warnings, which zero-length paths cause.
    bool zero_length_warning;
};

TEST_F(PathElement, OutlinesRectanglesAndWarningsByPathType)
{
    const std::vector<gds::Xy> line{{0, 0}, {100, 0}};
    const std::vector<gds::Xy> dot{{5, 5}, {5, 5}};
    // With width 10 the half width is 5. Flush ends stop at x 0 and 100, while square ends reach 5
    // further, to -5 and 105. For type 4 with extensions 3 and -2, the ends move to -3 and 100 - 2
    // = 98.
    const Poly flush{{0, -5}, {100, -5}, {100, 5}, {0, 5}};
    const Poly square{{-5, -5}, {105, -5}, {105, 5}, {-5, 5}};
    PathCase cases[] = {
        {"type 0", 0, 10, line, {}, {}, {flush}, {}, false},
        {"no PATHTYPE is type 0", {}, 10, line, {}, {}, {flush}, {}, false},
        {"type 1 gets square ends", 1, 10, line, {}, {}, {square}, {}, false},
        {"type 2", 2, 10, line, {}, {}, {square}, {}, false},
        {"type 4 without extensions", 4, 10, line, {}, {}, {flush}, {}, false},
        {"type 4 with extensions", 4, 10, line, 3, -2, {Poly{{-3, -5}, {98, -5}, {98, 5}, {-3, 5}}}, {}, false},
        {"type 2 ignores BGNEXTN and ENDEXTN", 2, 10, line, 30, 30, {square}, {}, false},
        {"negative width counts by magnitude", 2, -10, line, {}, {}, {square}, {}, false},
        {"type 3 stores nothing", 3, 10, line, {}, {}, {}, {}, false},
        {"type -1 stores nothing", 0xFFFF, 10, line, {}, {}, {}, {}, false},
        {"no width on an axis-parallel line", 0, {}, line, {}, {}, {}, {}, false},
        {"zero length, type 0", 0, 4, dot, {}, {}, {}, {}, true},
        {"zero length, type 2", 2, 4, dot, {}, {}, {}, {Rect(3, 3, 7, 7)}, true},
        {"zero length, type 1", 1, 4, dot, {}, {}, {}, {Rect(3, 3, 7, 7)}, true},
        {"zero length, type 4", 4, 4, dot, 1, 3, {}, {Rect(4, 3, 8, 7)}, true},
        {"single point", 2, 4, {{5, 5}}, {}, {}, {}, {Rect(3, 3, 7, 7)}, true},
        {"zero length, negative width", 2, -4, dot, {}, {}, {}, {Rect(3, 3, 7, 7)}, true},
        {"zero length, type 3", 3, 4, dot, {}, {}, {}, {}, false},
        {"repeated start point", 0, 10, {{0, 0}, {0, 0}, {100, 0}}, {}, {}, {flush}, {}, false},
        {"corner",
         0,
         10,
         {{0, 0}, {100, 0}, {100, 100}},
         {},
         {},
         {Poly{{0, -5}, {105, -5}, {105, 100}, {95, 100}, {95, 5}, {0, 5}}},
         {},
         false},
        // Ends at its start's x, not at its start: an open line round three
        // sides, not the outline of a closed square.
        {"five points ending at the start's x",
         0,
         2,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}},
         {},
         {},
         {Poly{{0, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, 5}, {1, 5}, {1, 9}, {9, 9}, {9, 1}, {0, 1}}},
         {},
         false},
    };
    // When nothing is expected, layer 1 must not exist at all, not merely be empty.
    for (const PathCase& c : cases) {
        auto file = load(structure_with(gds::Writer().path(1, 0, c.pathtype, c.width, c.xy, c.bgnextn, c.endextn)));
        ASSERT_TRUE(file->read_ok) << c.what << "\n" << file->log.str();
        const Cell& s = cell(*file, "S");
        const auto layer = s.layer_map.find(1u);
        if (c.polygons.empty() && c.rects.empty()) {
            EXPECT_EQ(layer, s.layer_map.end()) << c.what;
        } else {
            ASSERT_NE(layer, s.layer_map.end()) << c.what;
            EXPECT_EQ(layer->second.polygons, c.polygons) << c.what;
            EXPECT_EQ(absolute_rects(layer->second), c.rects) << c.what;
        }
        EXPECT_EQ(file->warnings.count(1u), c.zero_length_warning ? 1u : 0u) << c.what;
    }
}

TEST_F(PathElement, ReturningLineKeepsItsThreePoints)
{
    // (0,0), (10,0), (0,0): equal points that are not adjacent stay, so the
    // line turns back on itself and its outline has no area (a line wrongly
    // cut to two points would give a 10 x 10 outline).
    auto file = load(structure_with(gds::Writer().path(1, 0, 0, 10, {{0, 0}, {10, 0}, {0, 0}})));
    ASSERT_TRUE(file->read_ok);
    EXPECT_TRUE(file->warnings.empty());
    EXPECT_EQ(cell(*file, "S").polygon_count(), 0u);
}

TEST_F(PathElement, ClosedSquareCentreLineIsOutlinedAlongAllSides)
{
    // With width 2, the outline reaches one unit past the square on every side, from -1 to 11.
    auto file = load(structure_with(gds::Writer().path(1, 0, 0, 2, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})));
    const Cell& s = cell(*file, "S");
    ASSERT_EQ(s.polygon_count(), 1u);
    const Poly& outline = s.layer_map.at(1u).polygons[0];
    EXPECT_EQ(outline.bounding_box(), Rect(-1, -1, 11, 11));
    // Two ends and three miter points per side.
    EXPECT_EQ(outline.size(), 10u);
}

TEST_F(PathElement, ZeroLengthWarningStaysWhenTheStructureFails)
{
    gds::Writer e;
    // A single-point path warns for layer 1, and then the TEXTNODE fails S. The warning is kept
    // even though the structure is not.
    e.path(1, 0, 2, 4, {{5, 5}}).record(gds::TEXTNODE);
    auto file = load(structure_with(e));
    EXPECT_FALSE(file->read_ok);
    EXPECT_EQ(file->warnings, std::set<unsigned>{1u});
}

TEST_F(PathElement, OptionalRecordsOutOfOrderDoNotMatch)
{
    struct Case {
        const char* what;
        gds::Writer element;
    } cases[] = {
        {"DATATYPE before LAYER",
         gds::Writer().record(gds::PATH).i16(gds::DATATYPE, 0).i16(gds::LAYER, 1).xy({{0, 0}, {1, 0}}).endel()},
        {"WIDTH before PATHTYPE",
         gds::Writer().record(gds::PATH).i16(gds::LAYER, 1).i16(gds::DATATYPE, 0).i32(gds::WIDTH, 2).i16(gds::PATHTYPE, 0).xy({{0, 0}, {1, 0}}).endel()},
        {"ENDEXTN before BGNEXTN",
         gds::Writer().record(gds::PATH).i16(gds::LAYER, 1).i16(gds::DATATYPE, 0).i32(gds::ENDEXTN, 2).i32(gds::BGNEXTN, 2).xy({{0, 0}, {1, 0}}).endel()},
    };
    for (Case& c : cases) {
        auto file = load(structure_with(c.element));
        EXPECT_FALSE(file->read_ok) << c.what;
        // An out-of-order record stops the PATH from matching, so S fails and no cell is stored.
        EXPECT_EQ(file->find_cell("S"), nullptr) << c.what;
    }
}

TEST_F(PathElement, ElflagsAndPlexAreAccepted)
{
    gds::Writer e;
    // ELFLAGS and PLEX, in that order before LAYER, are accepted, and the path is outlined as
    // usual.
    e.record(gds::PATH).i16(gds::ELFLAGS, 0).i32(gds::PLEX, 3).i16(gds::LAYER, 1).i16(gds::DATATYPE, 0);
    e.i32(gds::WIDTH, 10).xy({{0, 0}, {100, 0}}).endel();
    auto file = load(structure_with(e));
    ASSERT_TRUE(file->read_ok) << file->log.str();
    EXPECT_EQ(cell(*file, "S").polygon_count(), 1u);
}

} // namespace
} // namespace TD::Lithoscan
