/*
 * Tests how binary GDS BOUNDARY elements are read, using libraries built byte by byte with
 * gds::Writer. Each library is loaded through the GdsLoadTest fixture and cell "S" is inspected.
 * The tests cover when a point list becomes a rectangle or a polygon, and which point lists store
 * nothing. They check how LAYER and DATATYPE form the layer key and that optional records and
 * properties are ignored. A malformed element must fail its structure at the right offset. A
 * zero-width rectangle plus a text must give the cell an area that the hierarchy walk visits.
 */
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "gds_binary/boundary_rule.h"
#include "model/walk.h"
#include "tests/gds_binary/load_fixture.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using BoundaryRuleTest = TD::test::GdsLoadTest;
using TD::test::absolute_rects;

// A structure "S" holding `elements`, in a complete library.
gds::Writer structure_with(const gds::Writer& elements)
{
    // BGNLIB, BGNSTR "S", the given element bytes copied as they are, then ENDSTR and ENDLIB.
    gds::Writer w;
    w.begin_library().begin_structure("S").raw(elements.bytes()).endstr().endlib();
    return w;
}

TEST_F(BoundaryRuleTest, XyShapesAreStoredByKind)
{
    // Each case expects either a rectangle or a polygon, never both.
    struct Case {
        const char* what;
        std::vector<gds::Xy> xy;
        std::optional<Rect> rect;
        std::optional<Poly> polygon;
    } cases[] = {
        {"rectangle, first edge horizontal", {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, Rect(0, 0, 10, 5), {}},
        {"rectangle, first edge vertical", {{0, 0}, {0, 5}, {10, 5}, {10, 0}, {0, 0}}, Rect(0, 0, 10, 5), {}},
        {"rectangle normalised", {{10, 5}, {0, 5}, {0, 0}, {10, 0}, {10, 5}}, Rect(0, 0, 10, 5), {}},
        {"five equal points", {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}, Rect(3, 3, 3, 3), {}},
        {"fifth point differs",
         {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {1, 1}},
         {},
         Poly{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {1, 1}}},
        // Five points that share the first's x or y but are not it: five
        // vertices, not a box of the first four.
        {"fifth point on the first's x",
         {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 3}},
         {},
         Poly{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 3}}},
        {"fifth point on the first's y",
         {{0, 0}, {0, 5}, {10, 5}, {10, 0}, {4, 0}},
         {},
         Poly{{0, 0}, {0, 5}, {10, 5}, {10, 0}, {4, 0}}},
        {"closed quadrilateral not axis-parallel",
         {{0, 0}, {10, 2}, {8, 12}, {-2, 10}, {0, 0}},
         {},
         Poly{{0, 0}, {10, 2}, {8, 12}, {-2, 10}}},
        {"closed six-point outline",
         {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 0}},
         {},
         Poly{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 0}}},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, {}, Poly{{0, 0}, {10, 0}, {0, 10}}},
        {"rectangle across a tile border", {{-5, 0}, {5, 0}, {5, 5}, {-5, 5}, {-5, 0}}, Rect(-5, 0, 5, 5), {}},
    };
    // Five closing points on an axis-parallel box become a normalised Rect, even when all are
    // equal. A fifth point that does not return to the first keeps all five as a polygon. The
    // closed quadrilateral is expected without its closing point, while the closed six-point
    // outline keeps it.
    for (const Case& c : cases) {
        auto file = load(structure_with(gds::Writer().boundary(1, 0, c.xy)));
        ASSERT_TRUE(file->read_ok) << c.what << "\n" << file->log.str();
        const Cell& s = cell(*file, "S");
        ASSERT_EQ(s.layer_map.size(), 1u) << c.what;
        const Layer& layer = s.layer_map.begin()->second;
        // Each case is checked both ways: the expected list holds the shape and the other list is
        // empty.
        if (c.rect) {
            EXPECT_EQ(absolute_rects(layer), std::vector<Rect>{*c.rect}) << c.what;
            EXPECT_TRUE(layer.polygons.empty()) << c.what;
        } else {
            EXPECT_TRUE(absolute_rects(layer).empty()) << c.what;
            EXPECT_EQ(layer.polygons, std::vector<Poly>{*c.polygon}) << c.what;
        }
    }
}

// One point or no points still reads without error, but no layer entry is created.
TEST_F(BoundaryRuleTest, PointsAndEmptyRecordsMatchButStoreNothing)
{
    for (const std::vector<gds::Xy>& xy : {std::vector<gds::Xy>{{1, 2}}, std::vector<gds::Xy>{}}) {
        auto file = load(structure_with(gds::Writer().boundary(1, 0, xy)));
        EXPECT_TRUE(file->read_ok) << file->log.str();
        EXPECT_TRUE(cell(*file, "S").layer_map.empty());
    }
}

// Worked example: the datatype goes in the high 16 bits and the layer in the low 16, each
// sign-extended first. So layer 0xFFFF, read as -1, widens to 0xFFFFFFFF and covers the datatype
// bits. Datatype 0xFFFF gives 0xFFFF0000, which combines with layer 1 to make 0xFFFF0001.
TEST_F(BoundaryRuleTest, LayerKeyWidensBothNumbersWithTheirSign)
{
    struct Case {
        int layer, datatype;
        unsigned key;
    } cases[] = {
        {7, 2, (2u << 16) | 7u},
        {0xFFFF, 2, 0xFFFFFFFFu},
        {5, 0, 5u},
        {1, 0xFFFF, 0xFFFF0001u},
    };
    for (const Case& c : cases) {
        auto file = load(structure_with(gds::Writer().rectangle(c.layer, c.datatype, 0, 0, 1, 1)));
        const Cell& s = cell(*file, "S");
        ASSERT_EQ(s.layer_map.size(), 1u);
        EXPECT_EQ(s.layer_map.begin()->first, c.key) << c.layer << "/" << c.datatype;
    }
}

// ELFLAGS, PLEX and two property pairs are accepted and leave the element stored as one plain
// rectangle.
TEST_F(BoundaryRuleTest, OptionalRecordsAndPropertiesLeaveNoTrace)
{
    gds::Writer e;
    e.record(gds::BOUNDARY)
        .i16(gds::ELFLAGS, 1)
        .i32(gds::PLEX, 7)
        .i16(gds::LAYER, 1)
        .i16(gds::DATATYPE, 0)
        .xy({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}})
        .property(1, "first")
        .property(2, "second")
        .endel();
    auto file = load(structure_with(e));
    ASSERT_TRUE(file->read_ok) << file->log.str();
    EXPECT_EQ(cell(*file, "S").rect_count(), 1u);
}

// Each element below breaks the structure: the element fails, the
// structure reports the offset of `at` (from BGNSTR) and is discarded.
TEST_F(BoundaryRuleTest, MalformedElementsFailTheStructureAtTheirRecord)
{
    const std::vector<gds::Xy> square{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
    struct Case {
        const char* what;
        gds::Writer element;
    } cases[] = {
        {"PLEX before ELFLAGS",
         gds::Writer().record(gds::BOUNDARY).i32(gds::PLEX, 1).i16(gds::ELFLAGS, 0).i16(gds::LAYER, 1).i16(gds::DATATYPE, 0).xy(square).endel()},
        {"DATATYPE before LAYER",
         gds::Writer().record(gds::BOUNDARY).i16(gds::DATATYPE, 0).i16(gds::LAYER, 1).xy(square).endel()},
        {"LAYER of four bytes", gds::Writer().record(gds::BOUNDARY).i32(gds::LAYER, 1).i16(gds::DATATYPE, 0).xy(square).endel()},
        {"no ENDEL", gds::Writer().record(gds::BOUNDARY).i16(gds::LAYER, 1).i16(gds::DATATYPE, 0).xy(square)},
        {"PROPATTR without PROPVALUE",
         gds::Writer().record(gds::BOUNDARY).i16(gds::LAYER, 1).i16(gds::DATATYPE, 0).xy(square).i16(gds::PROPATTR, 1).endel()},
        {"BOUNDARY header with data", gds::Writer().record(gds::BOUNDARY, std::string(2, '\0')).i16(gds::LAYER, 1).i16(gds::DATATYPE, 0).xy(square).endel()},
    };
    // The cases are taken by non-const reference, although only their bytes are read.
    for (Case& c : cases) {
        gds::Writer w;
        w.begin_library().begin_structure("S").rectangle(2, 0, 0, 0, 1, 1);
        // The bytes written so far minus the library header's size gives the distance from BGNSTR
        // to where the bad element begins.
        const std::size_t at = w.size() - gds::Writer().begin_library().size();
        w.raw(c.element.bytes()).endstr().endlib();
        auto file = load(w);
        EXPECT_FALSE(file->read_ok) << c.what;
        // The failed structure must not be left behind as a cell.
        EXPECT_EQ(file->find_cell("S"), nullptr) << c.what;
        EXPECT_NE(file->log.str().find("struct record failed at position: " + std::to_string(at) + " from beginning\n"),
                  std::string::npos)
            << c.what << "\n"
            << file->log.str();
    }
}

// Collects the rectangles a hierarchy walk hands over.
struct RectCollector {
    // Receives each shape from for_each_shape; only rectangles are kept, and both polygon
    // overloads ignore theirs.
    std::vector<Rect>* out;
    void visit(const Rect& r) { out->push_back(r); }
    void visit(const Poly&) {}
    void visit(const util::Polygon<int, 4>&) {}
};

// The zero-width rectangle becomes its tile's box, and the text after it in
// the same tile widens that box: the cell gets an area and is drawn.
TEST_F(BoundaryRuleTest, ZeroWidthRectangleAndTextGiveTheCellAnAreaTheWalkVisits)
{
    gds::Writer elements;
    // The rectangle is zero-width at x = 10, spanning y from 10 to 30. The text at (30 20)
    // stretches the box to x = 30, giving (10 10, 30 30).
    elements.rectangle(1, 0, 10, 10, 10, 30).text_element(1, 0, {30, 20}, "PIN");
    auto file = load(structure_with(elements));
    ASSERT_TRUE(file->read_ok) << file->log.str();
    const Cell& s = cell(*file, "S");
    EXPECT_EQ(s.box(), Rect(10, 10, 30, 30));

    std::vector<Rect> visited;
    // The walk covers the cell's whole box, on layer 1/0 only.
    s.for_each_shape(RectCollector{&visited}, s.box(), {layer_key(1, 0)}, 10, 0, 1);
    // The walk passes on the widened tile box, not the zero-width rectangle itself.
    EXPECT_EQ(visited, std::vector<Rect>{Rect(10, 10, 30, 30)}) << "the small tile goes over as its box";
}

} // namespace
} // namespace TD::Lithoscan
