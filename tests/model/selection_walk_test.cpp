// The selection walks: strict meeting, depth, the size threshold on
// layers, tiles and cells, composed placement mappings, the bounded list
// and its limit, and the two ways of picking tiles.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

#include "model/selection_walk.h"
#include "tests/model/chain_layout.h"

namespace TD::Lithoscan {
namespace {

using Box = util::Polygon<int, 4>;

const Rect everywhere(INT_MIN, INT_MIN, INT_MAX, INT_MAX);

// The two walks in the order a caller runs them: rectangles, then polygons
// unless the rectangle walk already filled the list.
struct Selection {
    SelectionInserter list;
    int thrown = 0;
};

Selection select(const Cell& c, const Rect& window, unsigned key, int threshold, unsigned depth,
                 std::uint32_t limit = 1000)
{
    Selection s{SelectionInserter(limit)};
    try {
        c.for_each_rect(&s.list, window, key, threshold, depth);
        c.for_each_polygon(&s.list, window, key, threshold, depth);
    } catch (const SelectionFull& full) {
        s.thrown = full.kind;
    }
    return s;
}

std::vector<Rect> sorted(std::vector<Rect> v)
{
    std::sort(v.begin(), v.end(), [](const Rect& a, const Rect& b) {
        return std::tie(a.x0, a.y0, a.x1, a.y1) < std::tie(b.x0, b.y0, b.x1, b.y1);
    });
    return v;
}

Box box(Point a, Point b, Point c, Point d)
{
    Box x;
    x.v = {a, b, c, d};
    return x;
}

TEST(SelectionWalk, TouchingIsNotMeeting)
{
    Cell c("A");
    c.add_rect({0, 0, 10, 10}, 1);                         // in tile 0
    c.add_rect({-5, 20, 5, 30}, 1);                        // crosses a tile border
    c.add_polygon(Poly{{20, 0}, {30, 0}, {20, 10}}, 1);    // a triangle
    struct Case {
        const char* name;
        Rect window;
        std::vector<Rect> rects;
        std::size_t polygons;
    };
    const Case cases[] = {
        {"right edge", {10, 0, 12, 10}, {}, 0},
        {"top right corner", {10, 10, 12, 12}, {}, 0},
        {"one unit over the corner", {9, 9, 12, 12}, {{0, 0, 10, 10}}, 0},
        {"crossing rectangle's bottom edge", {-5, 15, 5, 20}, {}, 0},
        {"one unit into the crossing rectangle", {4, 29, 6, 31}, {{-5, 20, 5, 30}}, 0},
        {"triangle's left edge", {15, 0, 20, 10}, {}, 0},
        {"one unit into the triangle", {19, 0, 21, 1}, {}, 1},
        {"a window of zero width inside the rectangle", {5, 0, 5, 10}, {}, 0},
    };
    for (const auto& t : cases) {
        const Selection s = select(c, t.window, 1, 0, 0);
        EXPECT_EQ(s.thrown, 0) << t.name;
        EXPECT_EQ(sorted(s.list.rects), t.rects) << t.name;
        EXPECT_EQ(s.list.polygons.size(), t.polygons) << t.name;
        EXPECT_TRUE(s.list.boxes.empty()) << t.name;
    }
}

using test::Chain;

TEST(SelectionWalk, DepthCountsThePlacementLevelsEntered)
{
    Chain h;
    const Rect own(0, 0, 500, 500), leaf(1000, 1000, 1300, 1300);
    EXPECT_EQ(select(h.top, everywhere, 1, 0, 0).list.rects, std::vector<Rect>{own});
    EXPECT_EQ(select(h.top, everywhere, 1, 0, 1).list.rects, std::vector<Rect>{own});
    EXPECT_EQ(select(h.top, everywhere, 1, 0, 2).list.rects, (std::vector<Rect>{own, leaf}));
    EXPECT_EQ(select(h.top, everywhere, 1, 0, 100).list.rects, (std::vector<Rect>{own, leaf}));
    EXPECT_EQ(select(h.top, everywhere, 2, 0, 1).list.rects, (std::vector<Rect>{{1000, 0, 1400, 400}}));
    // The window goes into each placed cell's frame.
    EXPECT_EQ(select(h.top, {1010, 1010, 1011, 1011}, 1, 0, 2).list.rects, std::vector<Rect>{leaf});
}

TEST(SelectionWalk, AbsentLayerOrCellStillLetsThePlacementsBeVisited)
{
    Chain h;
    h.mid.add_instance(Instance<Cell*>({50, 50}, nullptr));
    EXPECT_EQ(select(h.top, everywhere, 3, 0, 2).list.rects, (std::vector<Rect>{{1000, 1000, 1200, 1200}}));
    EXPECT_TRUE(select(h.top, everywhere, 9, 0, 2).list.rects.empty());
}

TEST(SelectionWalk, ThresholdReplacesSmallLayersAndTilesByTheirBoxes)
{
    struct Case {
        const char* name;
        int threshold;
        std::vector<Rect> rects;
        std::size_t polygons;
    };
    // Key 1: two rectangles in tile 0 (box (0,0)-(30,20)); key 2: one small
    // polygon only; key 3: a large crossing rectangle plus a small tile.
    Cell c("A");
    c.add_rect({0, 0, 10, 10}, 1);
    c.add_rect({20, 15, 30, 20}, 1);
    c.add_polygon(Poly{{0, 0}, {8, 0}, {0, 8}}, 2);
    c.add_rect({-100000, 0, 100000, 100}, 3);
    c.add_rect({70000, 70000, 70010, 70010}, 3);
    c.add_rect({70020, 70020, 70030, 70030}, 3);
    const Case key1[] = {
        {"threshold 0 delivers every shape", 0, {{0, 0, 10, 10}, {20, 15, 30, 20}}, 0},
        {"a layer 30 wide is larger than 29", 29, {{0, 0, 10, 10}, {20, 15, 30, 20}}, 0},
        {"a layer at most the threshold is its box", 30, {{0, 0, 30, 20}}, 0},
    };
    for (const auto& t : key1) {
        const Selection s = select(c, everywhere, 1, t.threshold, 0);
        EXPECT_EQ(sorted(s.list.rects), t.rects) << t.name;
        EXPECT_EQ(s.list.polygons.size(), t.polygons) << t.name;
    }
    EXPECT_EQ(select(c, everywhere, 2, 0, 0).list.polygons.size(), 1u);
    EXPECT_EQ(select(c, everywhere, 2, 8, 0).list.size(), 0u) << "a small polygon-only layer yields nothing";

    const Selection tiles = select(c, everywhere, 3, 30, 0);
    EXPECT_EQ(sorted(tiles.list.rects), sorted({{-100000, 0, 100000, 100}, {70000, 70000, 70030, 70030}}));
}

TEST(SelectionWalk, ACellNotLargerThanTheThresholdBothWaysIsNotEntered)
{
    // TOP's box is 100 wide and 10 high; it places LEAF at (50, 0).
    Cell top("TOP"), leaf("LEAF");
    top.add_rect({0, 0, 100, 4}, 1);
    top.add_rect({0, 6, 100, 10}, 1);
    leaf.add_rect({0, 0, 5, 5}, 1);
    top.add_instance(Instance<Cell*>({50, 0}, &leaf));
    const Selection wide_only = select(top, everywhere, 1, 10, 1);
    EXPECT_EQ(sorted(wide_only.list.rects), sorted({{0, 0, 100, 4}, {0, 6, 100, 10}}))
        << "own shapes still come, the placement does not";
    EXPECT_EQ(select(top, everywhere, 1, 9, 1).list.size(), 3u);
}

TEST(SelectionWalk, PlacementMappingsComposeAlongThePath)
{
    // TOP places MID at a = (1000, 0) turned by N (a quarter turn); MID
    // places LEAF plain at o = (10, 0) and mirrored (M) at o2 = (0, 50);
    // TOP also places LEAF plain at (-500, 0) and MID plain at (0, 5000).
    const Transform quarter{0, -1, 1, 0}, mirror{1, 0, 0, -1};
    Cell top("TOP"), mid("MID"), leaf("LEAF");
    leaf.add_rect({0, 0, 4, 2}, 1);
    leaf.add_polygon(Poly{{0, 0}, {6, 0}, {0, 3}}, 1);
    mid.add_instance(Instance<Cell*>({10, 0}, &leaf));
    mid.add_instance(Instance<Cell*, Transform>({0, 50}, &leaf, mirror));
    top.add_instance(Instance<Cell*>({-500, 0}, &leaf));
    top.add_instance(Instance<Cell*>({0, 5000}, &mid));
    top.add_instance(Instance<Cell*, Transform>({1000, 0}, &mid, quarter));

    const Selection s = select(top, everywhere, 1, 0, 2);
    EXPECT_EQ(s.thrown, 0);
    // Plain paths keep rectangles, the offsets adding up.
    EXPECT_EQ(s.list.rects, (std::vector<Rect>{{-500, 0, -496, 2}, {10, 5000, 14, 5002}}));
    // Plain then mirrored: (a + o, M); below the quarter turn: (a + N(o), N)
    // and (a + N(o2), N.M). Each box is the rectangle's corners in order.
    EXPECT_EQ(s.list.boxes,
              (std::vector<Box>{box({0, 5050}, {4, 5050}, {4, 5048}, {0, 5048}),
                                box({1000, 10}, {1000, 14}, {998, 14}, {998, 10}),
                                box({950, 0}, {950, 4}, {952, 4}, {952, 0})}));
    EXPECT_EQ(s.list.polygons,
              (std::vector<Poly>{Poly{{-500, 0}, {-494, 0}, {-500, 3}}, Poly{{10, 5000}, {16, 5000}, {10, 5003}},
                                 Poly{{0, 5050}, {6, 5050}, {0, 5047}}, Poly{{1000, 10}, {1000, 16}, {997, 10}},
                                 Poly{{950, 0}, {950, 6}, {953, 0}}}));
}

TEST(SelectionWalk, MagnifiedPlacementRoundsEachVertexAndKeepsTheThresholdUnscaled)
{
    Cell top("TOP"), leaf("LEAF");
    leaf.add_rect({1, 1, 3, 3}, 1);
    leaf.add_rect({20, 0, 40, 4}, 1);
    top.add_instance(Instance<Cell*, Transform>({0, 0}, &leaf, {0.5, 0, 0, 0.5}));
    top.add_rect({0, 0, 100, 100}, 2);
    const Selection s = select(top, everywhere, 1, 0, 1);
    EXPECT_EQ(s.list.boxes, (std::vector<Box>{box({1, 1}, {2, 1}, {2, 2}, {1, 2}), box({10, 0}, {20, 0}, {20, 2}, {10, 2})}));
    // The threshold stays in the starting cell's units: LEAF's layer is 40
    // wide in its own frame, so 30 does not turn it into its box.
    EXPECT_EQ(select(top, everywhere, 1, 30, 1).list.boxes.size(), 2u);
    EXPECT_EQ(select(top, everywhere, 1, 40, 1).list.boxes,
              (std::vector<Box>{box({1, 0}, {20, 0}, {20, 2}, {1, 2})}));
}

TEST(SelectionWalk, PlacementWithAZeroDeterminantIsSkipped)
{
    Cell top("TOP"), leaf("LEAF");
    leaf.add_rect({0, 0, 10, 10}, 1);
    top.add_rect({0, 0, 100, 100}, 2);
    top.add_instance(Instance<Cell*, Transform>({5, 5}, &leaf, {0, 0, 0, 0}));
    top.add_instance(Instance<Cell*, Transform>({5, 5}, &leaf, {1, 1, 1, 1}));
    top.add_instance(Instance<Cell*, Transform>({5, 5}, &leaf, {0, -1, 1, 0}));
    const Selection s = select(top, everywhere, 1, 0, 1);
    EXPECT_EQ(s.list.boxes, (std::vector<Box>{box({5, 5}, {5, 15}, {-5, 15}, {-5, 5})}));
}

TEST(SelectionLimit, KeepsTheFirstShapesAndThrowsTheKindOfTheNextOne)
{
    // Two own rectangles, one rectangle below a quarter turn (a box), then
    // two polygons: five shapes in delivery order.
    Cell top("TOP"), leaf("LEAF");
    top.add_rect({0, 0, 10, 10}, 1);
    top.add_rect({20, 0, 30, 10}, 1);
    top.add_polygon(Poly{{0, 20}, {10, 20}, {0, 30}}, 1);
    top.add_polygon(Poly{{20, 20}, {30, 20}, {20, 30}}, 1);
    leaf.add_rect({0, 0, 5, 5}, 1);
    top.add_instance(Instance<Cell*, Transform>({100, 0}, &leaf, {0, -1, 1, 0}));
    struct Case {
        std::uint32_t limit;
        int thrown;
        std::size_t rects, boxes, polygons;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0}, {1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}, {3, 3, 2, 1, 0},
        {4, 3, 2, 1, 1}, {5, 0, 2, 1, 2}, {6, 0, 2, 1, 2},
    };
    for (const auto& t : cases) {
        const Selection s = select(top, everywhere, 1, 0, 1, t.limit);
        EXPECT_EQ(s.thrown, t.thrown) << "limit " << t.limit;
        EXPECT_EQ(s.list.rects.size(), t.rects) << "limit " << t.limit;
        EXPECT_EQ(s.list.boxes.size(), t.boxes) << "limit " << t.limit;
        EXPECT_EQ(s.list.polygons.size(), t.polygons) << "limit " << t.limit;
    }
    EXPECT_EQ(select(top, everywhere, 1, 0, 1, 2).list.rects,
              (std::vector<Rect>{{0, 0, 10, 10}, {20, 0, 30, 10}}));
}

TEST(SelectionLimit, ANegativeTypedLimitIsZeroNotFourBillion)
{
    EXPECT_EQ(selection_limit(-1), 0u);
    EXPECT_EQ(selection_limit(INT_MIN), 0u);
    EXPECT_EQ(selection_limit(0), 0u);
    EXPECT_EQ(selection_limit(100), 100u);
    EXPECT_EQ(selection_limit(INT_MAX), 2147483647u);

    Cell c("A");
    c.add_rect({0, 0, 10, 10}, 1);
    const Selection s = select(c, everywhere, 1, 0, 0, selection_limit(-1));
    EXPECT_EQ(s.thrown, 1);
    EXPECT_EQ(s.list.size(), 0u);
}

// A row of rectangles in tiles of rows 0 and -1 around the origin.
void add_tile_row(Cell& c, unsigned key, int first_column, int last_column)
{
    for (int column = first_column; column <= last_column; ++column) {
        const int x = column * 65536;
        c.add_rect({x + 100, 100, x + 200, 200}, key);
        c.add_rect({x + 100, -200, x + 200, -100}, key);
    }
}

TEST(SelectionTiles, RangeLookupsAndThePassOverAllTilesGiveTheSameShapes)
{
    // The window covers columns -1..1 of rows -1..0: six positions. Layer 1
    // holds just those six tiles (six positions are not fewer than three:
    // the pass over all tiles); layer 2 holds them and sixteen more far off
    // (six is fewer than eleven: position lookups).
    Cell c("A");
    add_tile_row(c, 1, -1, 1);
    add_tile_row(c, 2, -1, 1);
    add_tile_row(c, 2, 10, 17);
    ASSERT_EQ(c.layer_map.at(1).tiles.size(), 6u);
    ASSERT_EQ(c.layer_map.at(2).tiles.size(), 22u);
    const Rect window(-65536 + 150, -150, 65536 + 150, 150);

    const Selection all = select(c, window, 1, 0, 0);
    const Selection by_range = select(c, window, 2, 0, 0);
    EXPECT_EQ(all.list.rects.size(), 6u);
    EXPECT_EQ(sorted(all.list.rects), sorted(by_range.list.rects));
    // Lookups go row by row from the lowest row; the pass goes by key,
    // where row -1 comes after row 0.
    EXPECT_EQ(by_range.list.rects.front(), Rect(-65536 + 100, -200, -65536 + 200, -100));
    EXPECT_EQ(all.list.rects.front(), Rect(100, 100, 200, 200));
}

TEST(SelectionTiles, ASmallTileBoxOutsideTheWindowComesOnlyFromRangeLookups)
{
    // Tile 0 holds a small rectangle far from the window's corner of it.
    Cell few("FEW"), many("MANY");
    for (Cell* c : {&few, &many}) {
        c->add_rect({60000, 60000, 60010, 60010}, 1);
        c->add_rect({-65536 + 10, 10, -65536 + 20, 20}, 1);
    }
    // The window's two positions are half of FEW's four tiles: the pass
    // over all tiles; MANY's eighteen tiles make them position lookups.
    add_tile_row(few, 1, 10, 10);
    add_tile_row(many, 1, 10, 17);
    ASSERT_EQ(few.layer_map.at(1).tiles.size(), 4u);
    const Rect window(-65536 + 5, 5, 100, 100);
    EXPECT_EQ(sorted(select(few, window, 1, 20, 0).list.rects), (std::vector<Rect>{{-65526, 10, -65516, 20}}));
    EXPECT_EQ(sorted(select(many, window, 1, 20, 0).list.rects),
              sorted({{-65526, 10, -65516, 20}, {60000, 60000, 60010, 60010}}));
}

TEST(SelectionTiles, AWindowOverTheWholePlaneTakesThePassOverTheTiles)
{
    // 2^32 tile positions: looking each up would take minutes; the pass
    // over the layer's own tiles is immediate.
    Cell top("TOP"), leaf("LEAF");
    add_tile_row(leaf, 1, -3, 3);
    top.add_instance(Instance<Cell*, Transform>({0, 0}, &leaf, {0.5, 0, 0, 0.5}));
    top.add_instance(Instance<Cell*>({1000000, 0}, &leaf));
    add_tile_row(top, 1, -3, 3);
    const Selection s = select(top, everywhere, 1, 0, 1);
    EXPECT_EQ(s.thrown, 0);
    EXPECT_EQ(s.list.rects.size(), 14u + 14u);
    EXPECT_EQ(s.list.boxes.size(), 14u);
}

} // namespace
} // namespace TD::Lithoscan
