#include <climits>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "export/export_walk.h"
#include "tests/export/export_fixture.h"
#include "tests/support/shared_files.h"

namespace TD::Lithoscan::test {
namespace {

using ::TD::test::TempDir;

// CHILD: a 100 x 50 rectangle on layer 1 and a triangle on layer 2.
// TOP: its own 10 x 10 rectangle, CHILD placed plainly at (1000, 0), turned
// a quarter at (3000, 0) and by 45 degrees at (5000, 0), and MID turned a
// quarter at (0, 2000). MID places CHILD plainly at (100, 0) and turned a
// quarter at (0, 300).
class Hierarchy : public ::testing::Test {
protected:
    Hierarchy()
    {
        CellView& child = layout.cell("CHILD");
        child.cell.add_rect({0, 0, 100, 50}, 1);
        child.cell.add_polygon(Poly{{0, 0}, {40, 0}, {0, 40}}, 2);
        CellView& mid = layout.cell("MID");
        mid.add_instance({100, 0}, "CHILD");
        mid.add_instance({0, 300}, "CHILD", quarter_turn);
        top = &layout.cell("TOP");
        top->cell.add_rect({0, 0, 10, 10}, 1);
        top->add_instance({1000, 0}, "CHILD");
        top->add_instance({3000, 0}, "CHILD", quarter_turn);
        top->add_instance({5000, 0}, "CHILD", rotation(45));
        top->add_instance({0, 2000}, "MID", quarter_turn);
    }

    std::map<unsigned, LayerContents> flatten(ExportOptions o)
    {
        o.binary = false; // the ASCII form tells rectangles from polygons
        return export_and_read(*top, dir.file("flat.txt").string(), o);
    }

    Layout layout;
    CellView* top = nullptr;
    TempDir dir;
};

std::vector<Rect> sorted(std::vector<Rect> v)
{
    std::sort(v.begin(), v.end(), rect_less);
    return v;
}

TEST_F(Hierarchy, FlattensEveryPlacementIntoTheTopFrame)
{
    const auto layers = flatten({});
    // Quarter turns keep rectangles rectangles; the nested quarter turn
    // inside a quarter turn is a half turn, its offset turned by the outer
    // matrix: (0, 2000) + (-300, 0).
    EXPECT_EQ(layers.at(1).rects, sorted({{0, 0, 10, 10},
                                          {1000, 0, 1100, 50},
                                          {2950, 0, 3000, 100},
                                          {-50, 2100, 0, 2200},
                                          {-400, 1950, -300, 2000}}));
    // The 45-degree rectangle is a four-vertex polygon.
    ASSERT_EQ(layers.at(1).polygons.size(), 1u);
    const Transform r45 = rotation(45);
    std::vector<Point> box;
    for (const Point& v : util::Polygon<int, 4>(Rect(0, 0, 100, 50)).v)
        box.push_back(util::transform_point(r45, v) + Point(5000, 0));
    EXPECT_EQ(layers.at(1).polygons[0], box);
    // One triangle per placement of CHILD.
    EXPECT_EQ(layers.at(2).polygons.size(), 5u);
}

TEST_F(Hierarchy, PreferSpeedChangesNothingAndIsCopiedIntoPlacedCells)
{
    const auto fast = flatten({});
    top->cell.prefer_speed = false;
    layout.cell("CHILD").cell.prefer_speed = true;
    layout.cell("MID").cell.prefer_speed = true;
    EXPECT_EQ(flatten({}), fast);
    EXPECT_FALSE(layout.cell("CHILD").cell.prefer_speed);
    EXPECT_FALSE(layout.cell("MID").cell.prefer_speed);
}

TEST_F(Hierarchy, DepthLimitsThePlacementLevels)
{
    ExportOptions o;
    o.depth = 0;
    auto layers = flatten(o);
    EXPECT_EQ(layers.at(1).rects, sorted({{0, 0, 10, 10}}));
    EXPECT_EQ(layers.count(2), 0u);

    o.depth = 1;
    layers = flatten(o);
    EXPECT_EQ(layers.at(1).rects, sorted({{0, 0, 10, 10}, {1000, 0, 1100, 50}, {2950, 0, 3000, 100}}));
    EXPECT_EQ(layers.at(2).polygons.size(), 3u);
}

TEST_F(Hierarchy, ClippingCutsShapesToTheExportRectangle)
{
    ExportOptions o;
    o.window = {0, 0, 1050, 1000};
    o.depth = 1;
    auto layers = flatten(o);
    // Without clipping a shape meeting the window is written whole.
    EXPECT_EQ(layers.at(1).rects, sorted({{0, 0, 10, 10}, {1000, 0, 1100, 50}}));

    o.clip = true;
    layers = flatten(o);
    EXPECT_EQ(layers.at(1).rects, sorted({{0, 0, 10, 10}, {1000, 0, 1050, 50}}));
}

TEST_F(Hierarchy, TurnedRectanglesNeedPolygonsOnlyWhenNotAxisParallel)
{
    ExportOptions o;
    o.polygons = false;
    o.depth = 1;
    const auto layers = flatten(o);
    EXPECT_TRUE(layers.at(1).polygons.empty());
    EXPECT_EQ(layers.at(1).rects.size(), 3u);
    EXPECT_EQ(layers.count(2), 0u);
}

TEST_F(Hierarchy, ClippedTurnedRectangleIsCutAtTheBorder)
{
    ExportOptions o;
    o.window = {5000, -1000, 5020, 1000};
    o.clip = true;
    o.depth = 1;
    const auto layers = flatten(o);
    ASSERT_EQ(layers.count(1), 1u);
    const LayerContents& l = layers.at(1);
    ASSERT_EQ(l.polygons.size() + l.rects.size(), 1u);
    for (const auto& p : l.polygons)
        for (const Point& v : p) {
            EXPECT_GE(v.x, 5000);
            EXPECT_LE(v.x, 5020);
        }
}

TEST(ExportWalk, CellPlacedTwiceIsWrittenTwice)
{
    TempDir dir;
    Layout layout;
    layout.cell("LEAF").cell.add_rect({0, 0, 10, 10}, 1);
    CellView& top = layout.cell("TOP");
    top.add_instance({0, 0}, "LEAF");
    top.add_instance({100, 0}, "LEAF");
    const auto layers = export_and_read(top, dir.file("twice.gds").string());
    EXPECT_EQ(layers.at(1).rects, sorted({{0, 0, 10, 10}, {100, 0, 110, 10}}));
}

TEST(ExportWalk, TouchingPlacementIsNotVisited)
{
    TempDir dir;
    Layout layout;
    layout.cell("LEAF").cell.add_rect({0, 0, 10, 10}, 1);
    std::string t = "T";
    layout.cell("LEAF").cell.add_text({0, 0}, t, 1);
    CellView& top = layout.cell("TOP");
    top.cell.add_rect({0, 0, 100, 100}, 1);
    top.add_instance({100, 0}, "LEAF");
    ExportOptions o;
    o.window = {0, 0, 100, 100};
    const auto layers = export_and_read(top, dir.file("touch.gds").string(), o);
    EXPECT_EQ(layers.at(1).rects, sorted({{0, 0, 100, 100}}));
    EXPECT_TRUE(layers.at(1).texts.empty());
}

// Placement chains whose partial sums leave the int range: TOP places MID
// and MID places LEAF, each 2e9 away, so LEAF's own coordinates come out
// near -2e9 + 4e9 = 2e9. LEAF holds a rectangle and a text that land there,
// inside the range, and a rectangle that lands at about 4e9, wholly past
// it. Every shape goes where the exact sum puts it: the first rectangle and
// the text at their place, the far rectangle nowhere (saturated, it has no
// area), and never moved back into the range by a clamped partial sum.
TEST(ExportWalk, ChainsPastTheIntRangePlaceShapesAtTheirExactSum)
{
    constexpr int d = 2'000'000'000;
    const Transform half_turn(-1, 0, 0, -1);
    struct Case {
        const char* name;
        bool turned; // TOP places MID with a half turn at (0, -d)
        Rect near_rect;
        Point text;
    };
    const Case cases[] = {
        {"plain", false, {0, d, 100, d + 100}, {50, d + 50}},
        // MID's (x, y) lies at (-x, -y - d), so LEAF's at (-x, -y - 2d).
        {"half turn", true, {-100, -d - 100, 0, -d}, {-50, -d - 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Layout layout;
        CellView& leaf = layout.cell("LEAF");
        leaf.cell.add_rect({0, -d, 100, -d + 100}, 1); // lands in range
        leaf.cell.add_rect({0, -1000, 100, -500}, 1);  // lands past the range
        std::string t = "T";
        leaf.cell.add_text({50, -d + 50}, t, 1);
        layout.cell("MID").add_instance({0, d}, "LEAF");
        CellView& top = layout.cell("TOP");
        if (c.turned)
            top.add_instance({0, -d}, "MID", half_turn);
        else
            top.add_instance({0, d}, "MID");
        ExportOptions o;
        o.binary = false;
        o.whole_cell = true;
        const auto layers = export_and_read(top, dir.file("far.txt").string(), o);
        ASSERT_EQ(layers.count(1), 1u);
        EXPECT_EQ(layers.at(1).rects, std::vector<Rect>{c.near_rect});
        EXPECT_TRUE(layers.at(1).polygons.empty());
        EXPECT_EQ(layers.at(1).texts, (std::vector<std::pair<Point, std::string>>{{c.text, "T"}}));
    }
}

// MID places LEAF at mid_at and TOP places MID at top_at, both plainly or
// both half turned; returns TOP.
CellView& place_leaf_twice(Layout& layout, Point mid_at, Point top_at, bool half_turns)
{
    const Transform half_turn(-1, 0, 0, -1);
    CellView& mid = layout.cell("MID");
    CellView& top = layout.cell("TOP");
    if (half_turns) {
        mid.add_instance(mid_at, "LEAF", half_turn);
        top.add_instance(top_at, "MID", half_turn);
    } else {
        mid.add_instance(mid_at, "LEAF");
        top.add_instance(top_at, "MID");
    }
    return top;
}

// A window carried down a chain whose partial sums leave the int range:
// TOP places MID 2e9 to the right and MID places LEAF 2e9 back (or each
// with a half turn about x = 1e9), so LEAF's coordinates are TOP's. LEAF's
// rectangles at x = -1e9, 1000 and 2e9 lie, in MID's frame, past the int
// range, near its end and inside it; the far one also gives LEAF a box
// that is placed with an area. Each lands inside the window. The window's
// edge, carried into MID's frame, goes past the int range: it must stand
// for no limit there, not for a limit that, carried on into LEAF's frame,
// leaves the first rectangle out.
TEST(ExportWalk, WindowsCarriedPastTheIntRangeKeepShapesThatLandInside)
{
    constexpr int d = 2'000'000'000;
    const std::vector<Rect> leaf_rects = {{-1'000'000'000, 0, -999'999'900, 100}, {1000, 0, 1100, 100},
                                          {2'000'000'000, 0, 2'000'000'100, 100}};
    struct Case {
        const char* name;
        bool turned;
        bool whole_cell;
    };
    const Case cases[] = {
        {"plain, windowed", false, false},
        {"plain, whole cell", false, true},
        {"half turns, windowed", true, false},
        {"half turns, whole cell", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Layout layout;
        for (const Rect& r : leaf_rects)
            layout.cell("LEAF").cell.add_rect(r, 1);
        CellView& top = place_leaf_twice(layout, c.turned ? Point(d, 0) : Point(-d, 0), {d, 0}, c.turned);
        ExportOptions o;
        o.binary = false;
        o.whole_cell = c.whole_cell;
        o.window = {-1'500'000'000, -100, 2'100'000'000, 200};
        const auto layers = export_and_read(top, dir.file("far.txt").string(), o);
        ASSERT_EQ(layers.count(1), 1u);
        EXPECT_EQ(layers.at(1).rects, leaf_rects);
    }
}

// LEAF's rectangle lies past the int range in MID, and MID's placement in
// TOP brings it back inside. MID's box, built from LEAF's box moved with
// saturation, is cut at the range end: wholly past it, it has no area;
// reaching past it, it ends at the bound, and carried into TOP that edge
// would fall short of the rectangle. A box edge at the bound reaches at
// least to it: the rectangle must be written whether the export takes the
// whole cell or a window that meets the rectangle but not the cut box.
TEST(ExportWalk, CellBoxesCutAtTheIntRangeKeepShapesThatLandInside)
{
    constexpr int d = 2'147'483'000;
    struct Case {
        const char* name;
        Rect leaf;
        bool turned;
        Rect window; // empty: the whole cell
    };
    const Case cases[] = {
        {"plain, wholly past", {1000, 0, 1100, 100}, false, {}},
        {"half turns, wholly past", {-1100, 0, -1000, 100}, true, {}},
        {"plain, reaching past, windowed", {-1000, 0, 1100, 100}, false, {800, 0, 900, 100}},
        {"half turns, reaching past, windowed", {-1100, 0, 1000, 100}, true, {-900, 0, -800, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Layout layout;
        layout.cell("LEAF").cell.add_rect(c.leaf, 1);
        CellView& top = place_leaf_twice(layout, {d, 0}, c.turned ? Point(d, 0) : Point(-d, 0), c.turned);
        ExportOptions o;
        o.binary = false;
        o.whole_cell = is_empty_box(c.window);
        if (!o.whole_cell)
            o.window = c.window;
        const auto layers = export_and_read(top, dir.file("cut.txt").string(), o);
        const auto found = layers.find(1);
        EXPECT_EQ(found == layers.end() ? std::vector<Rect>{} : found->second.rects, std::vector<Rect>{c.leaf});
    }
}

// Sixteen placements and a layer of more than 10000 shapes would be split
// into work items under a thread budget of 2 or more, and their elements
// would come out of order. The export walks them inline, in stored order.
TEST(ExportWalk, StartsNoThreadAndWritesInStoredOrder)
{
    TempDir dir;
    Layout layout;
    CellView& leaf = layout.cell("LEAF");
    leaf.cell.add_rect({0, 0, 100, 50}, 2);
    CellView& top = layout.cell("TOP");
    for (int i = 0; i < 10001; ++i)
        top.cell.add_rect({i * 10, -100, i * 10 + 5, -95}, 1);
    for (int i = 0; i < 16; ++i)
        top.add_instance({i * 200, 0}, "LEAF");
    ExportOptions o;
    o.binary = false;
    const std::string path = dir.file("order.txt").string();
    ASSERT_TRUE(run_export(top, path, o).ok());

    std::istringstream lines(::TD::test::read_file_bytes(path));
    std::string line, previous;
    std::vector<int> leaf_x;
    bool layer2_started = false, layer1_after_layer2 = false;
    while (std::getline(lines, line)) {
        if (line.rfind("\tBOUNDARY ", 0) == 0) {
            previous = line;
            continue;
        }
        if (line.rfind("\t\tRECT (", 0) != 0)
            continue;
        if (previous == "\tBOUNDARY 2 0") {
            layer2_started = true;
            leaf_x.push_back(std::stoi(line.substr(8)));
        } else if (layer2_started) {
            layer1_after_layer2 = true;
        }
    }
    EXPECT_FALSE(layer1_after_layer2);
    std::vector<int> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back(i * 200);
    EXPECT_EQ(leaf_x, expected);
}

TEST(ExportWalk, WindowInTheLastTileRowAndFullRangeWindowFinish)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("TOP");
    const int row = 32767 * 65536;
    top.cell.add_rect({0, row, 10, row + 10}, 1);
    std::string high = "HIGH", low = "LOW";
    top.cell.add_text({5, INT_MAX - 1}, high, 1);
    for (int i = 0; i < 8; ++i)
        top.cell.add_rect({i * 65536 + 1, 1, i * 65536 + 9, 9}, 1);
    top.cell.add_text({2, 2}, low, 1);
    // One tile slot under the window against nine tiles: slots are looked
    // up one by one, up to and including row 32767.
    ExportOptions o;
    o.window = {0, row, 20, INT_MAX};
    auto layers = export_and_read(top, dir.file("last_row.gds").string(), o);
    EXPECT_EQ(layers.at(1).rects, sorted({{0, row, 10, row + 10}}));
    ASSERT_EQ(layers.at(1).texts.size(), 1u);
    EXPECT_EQ(layers.at(1).texts[0].second, "HIGH");

    // 2^32 slots: every tile is visited once instead.
    o.window = everywhere;
    layers = export_and_read(top, dir.file("full.gds").string(), o);
    EXPECT_EQ(layers.at(1).rects.size(), 9u);
    EXPECT_EQ(layers.at(1).texts.size(), 2u);
}

TEST(ExportWalk, KeyWithoutOutputThrowsNoSuchLayer)
{
    Layout layout;
    CellView& leaf = layout.cell("LEAF");
    leaf.cell.add_rect({0, 0, 10, 10}, 4);
    TempDir dir;
    // Layer 4 is walked but has no LayerIterator: the export was filled
    // from the empty set only, so the walk is driven by hand.
    GdsExport exporter(leaf, dir.file("x.gds").string(), "TOP", "LIB", everywhere, {}, 0, GdsExportOptions{},
                       fixed_time);
    GdsExport* e = &exporter;
    try {
        leaf.cell.walk(e, everywhere, LayerSet{4}, 0, 0, 1);
        FAIL() << "no throw";
    } catch (const NoSuchLayer& error) {
        EXPECT_STREQ(error.what(), "no such layer");
    }
    try {
        SubscriptIterator<GdsExport*>(e, 4).put(Rect(0, 0, 1, 1));
        FAIL() << "no throw";
    } catch (const NoSuchLayer& error) {
        EXPECT_STREQ(error.what(), "no such layer");
    }
}

struct PolygonCase {
    const char* name;
    Poly polygon;
    bool rects;
    std::vector<Rect> want_rects;
    std::vector<std::vector<Point>> want_polygons;
};

class ExportPolygon : public ::testing::TestWithParam<PolygonCase> {};

// Export rectangle (0, 0)-(100, 100), clipping on.
TEST_P(ExportPolygon, ClassifiesAfterClippingToTheExportRectangle)
{
    const PolygonCase& c = GetParam();
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("TOP");
    top.cell.add_polygon(c.polygon, 1);
    ExportOptions o;
    o.window = {0, 0, 100, 100};
    o.clip = true;
    o.binary = false;
    o.rects = c.rects;
    auto layers = export_and_read(top, dir.file("p.txt").string(), o);
    const LayerContents l = layers[1];
    EXPECT_EQ(l.rects, c.want_rects);
    EXPECT_EQ(l.polygons, c.want_polygons);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportPolygon,
    ::testing::Values(
        PolygonCase{"BoxWithHorizontalFirstEdge", Poly{{10, 10}, {50, 10}, {50, 60}, {10, 60}}, true,
                    {{10, 10, 50, 60}}, {}},
        PolygonCase{"BoxWithVerticalFirstEdge", Poly{{10, 10}, {10, 60}, {50, 60}, {50, 10}}, true, {},
                    {{{10, 10}, {10, 60}, {50, 60}, {50, 10}}}},
        PolygonCase{"BoxWithoutRectangleOption", Poly{{10, 10}, {50, 10}, {50, 60}, {10, 60}}, false, {}, {}},
        PolygonCase{"TriangleInsideKeepsItsVertices", Poly{{0, 0}, {100, 0}, {0, 100}}, true, {},
                    {{{0, 0}, {100, 0}, {0, 100}}}},
        PolygonCase{"TriangleClippedToABox", Poly{{50, 50}, {150, 50}, {50, 150}}, true, {{50, 50, 100, 100}}, {}},
        PolygonCase{"TriangleBesideTheRectangle", Poly{{-10, 0}, {0, 50}, {-10, 100}}, true, {}, {}}),
    [](const ::testing::TestParamInfo<PolygonCase>& case_info) { return std::string(case_info.param.name); });

TEST(ExportWalk, TextsOnTheLeftAndBottomEdgesAreKeptWhenClipping)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("TOP");
    top.cell.add_rect({0, 0, 100, 100}, 1);
    const std::vector<std::pair<Point, std::string>> texts = {
        {{0, 50}, "LEFT"}, {{50, 0}, "BOTTOM"}, {{100, 50}, "RIGHT"}, {{50, 100}, "TOP"}, {{50, 50}, "IN"}};
    for (auto [p, t] : texts)
        top.cell.add_text(p, t, 1);
    ExportOptions o;
    o.window = {0, 0, 100, 100};
    o.clip = true;
    auto layers = export_and_read(top, dir.file("t.gds").string(), o);
    std::vector<std::string> names;
    for (const auto& t : layers.at(1).texts)
        names.push_back(t.second);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BOTTOM", "IN", "LEFT"}));
}

TEST(ExportWalk, TextAloneInItsTileIsFoundByBothTileVisits)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("TOP");
    for (int i = 0; i < 4; ++i)
        top.cell.add_rect({i * 65536 + 1, 1, i * 65536 + 9, 9}, 1);
    std::string alone = "ALONE";
    top.cell.add_text({200000, 200000}, alone, 1);
    for (const Rect& window : {everywhere, Rect(199990, 199990, 200010, 200010)}) {
        ExportOptions o;
        o.window = window;
        auto layers = export_and_read(top, dir.file("alone.gds").string(), o);
        ASSERT_EQ(layers[1].texts.size(), 1u) << window;
        EXPECT_EQ(layers[1].texts[0].second, "ALONE");
    }
}

TEST(ExportWalk, TextsOfATurnedPlacementComeOutTurned)
{
    TempDir dir;
    Layout layout;
    std::string t = "X";
    layout.cell("LEAF").cell.add_rect({0, 0, 100, 50}, 1);
    layout.cell("LEAF").cell.add_text({10, 20}, t, 1);
    CellView& top = layout.cell("TOP");
    top.add_instance({3000, 0}, "LEAF", quarter_turn);
    top.add_instance({0, 0}, "LEAF");
    const auto layers = export_and_read(top, dir.file("t.gds").string());
    EXPECT_EQ(layers.at(1).texts,
              (std::vector<std::pair<Point, std::string>>{{{10, 20}, "X"}, {{2980, 10}, "X"}}));
}

// The work items exist for walks given a budget of 2 or more; the export
// never makes one, but bound by hand they run the same walk. Their output
// here is an export whose file is already complete, so only its element
// counts move.
TEST(ExportWorkItems, LayerAndCellItemsRunTheExportWalk)
{
    TempDir dir;
    Layout layout;
    CellView& empty = layout.cell("EMPTY");
    CellView& leaf = layout.cell("LEAF");
    leaf.cell.add_rect({0, 0, 10, 10}, 1);
    leaf.cell.add_rect({20, 0, 30, 10}, 1);
    CellView& top = layout.cell("TOP");
    for (int i = 0; i < 3; ++i)
        top.add_instance({i * 100, 0}, "LEAF");
    for (int i = 0; i < 20; ++i)
        top.add_instance({i * 100, 1000}, "LEAF", quarter_turn);
    GdsExport exporter(empty, dir.file("items.gds").string(), "TOP", "LIB", everywhere, {1}, 0, GdsExportOptions{},
                       fixed_time);
    ASSERT_TRUE(exporter.result().ok());

    const Layer& layer = leaf.cell.layer_map.at(1);
    const ExportLayerItem layer_item(&layer, &Layer::walk<LayerIterator>, LayerIterator(1, &exporter), everywhere, 0u);
    layer_item();
    EXPECT_EQ(exporter.result().rect_elements, 2u);

    // Item 5 of 8: no plain placement (there are 3), transformed ones 5
    // and 13, two rectangles each.
    const LayerSet layers{1};
    const ExportCellItem cell_item(&top.cell, &Cell::walk_instances<GdsExport*>, &exporter, everywhere, layers,
                                   InstanceArgs(0, 1, 5, 8, 1));
    cell_item();
    EXPECT_EQ(exporter.result().rect_elements, 2u + 4u);
}

} // namespace
} // namespace TD::Lithoscan::test
