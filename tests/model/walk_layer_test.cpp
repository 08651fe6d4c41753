// The level-of-detail walk of one layer: each constant on both sides of its
// boundary.
#include <climits>
#include <gtest/gtest.h>

#include "model/walk.h"
#include "tests/model/recording_output.h"

namespace TD::Lithoscan {
namespace {

using test::everywhere;
using test::RecordingOutput;
using test::Visit;

Poly triangle(int x, int y, int w, int h) { return Poly{{x, y}, {x + w, y}, {x, y + h}}; }

std::size_t walk(const Layer& l, unsigned t, const Rect& window = everywhere)
{
    RecordingOutput out;
    l.for_each_shape(out, window, t);
    return out.count();
}

TEST(LayerWalk, ASmallLayerGoesOverAsOneBoxOnlyBelowTheThresholdStrictly)
{
    // Two shapes of a 100 x 100 layer: as one box, one visit of the box.
    struct Case {
        const char* name;
        bool polygons; // else rectangles crossing a tile border
        unsigned t;
        bool one_box;
    };
    const Case cases[] = {
        {"polygon layer exactly t wide", true, 100, false},
        {"polygon layer below t", true, 101, true},
        {"crossing-rectangle layer exactly t wide", false, 100, false},
        {"crossing-rectangle layer below t", false, 101, true},
    };
    for (const auto& c : cases) {
        Layer l;
        if (c.polygons) {
            l.add_polygon(triangle(0, 0, 100, 100));
            l.add_polygon(triangle(0, 0, 50, 50));
        } else {
            l.add_rect({65500, 0, 65600, 50});
            l.add_rect({65500, 50, 65600, 100});
        }
        RecordingOutput out;
        l.for_each_shape(out, everywhere, c.t);
        if (c.one_box) {
            EXPECT_EQ(out.visits(), std::vector<Visit>{test::rect_visit(l.box())}) << c.name;
        } else {
            EXPECT_EQ(out.count(), 2u) << c.name;
        }
    }
}

TEST(LayerWalk, ALayerOfTileRectanglesOnlyIsNeverOneBox)
{
    Layer l;
    l.add_rect({0, 0, 10, 10});
    l.add_rect({20, 20, 30, 30});
    // The layer is smaller than t, but only the tile rule applies: a tile
    // not larger than t goes over as its box.
    RecordingOutput out;
    l.for_each_shape(out, everywhere, 1000);
    ASSERT_EQ(out.count(), 1u);
    EXPECT_EQ(out.visits()[0], test::rect_visit(l.tiles.at(0).bbox));
}

// A layer too large to go over as one box or to stop early: one crossing
// rectangle 400000 wide and one large tile rectangle.
void add_background(Layer& l)
{
    l.add_rect({-100000, 500, 300000, 900});
    l.add_rect({1000, 1000, 1500, 1500});
}

TEST(LayerWalk, ShapesNotLargerThanAQuarterOfTheThresholdAreSkipped)
{
    // t = 403, so t/4 = 100 (truncated).
    enum Kind { polygon, crossing, tile };
    struct Case {
        const char* name;
        int w, h;
        bool visited;
    };
    const Case cases[] = {
        {"exactly t/4 both ways", 100, 100, false},
        {"wider than t/4", 101, 1, true},
        {"higher than t/4", 1, 101, true},
        {"zero both ways", 0, 0, false},
    };
    Layer background;
    add_background(background);
    const std::size_t base = walk(background, 403);
    ASSERT_EQ(base, 2u);
    for (const auto& c : cases) {
        for (Kind kind : {polygon, crossing, tile}) {
            Layer l;
            add_background(l);
            if (kind == polygon)
                l.add_polygon(triangle(5000, 5000, c.w, c.h));
            else if (kind == crossing)
                l.rects.push_back({70000, 7000, 70000 + c.w, 7000 + c.h}); // held as crossing whatever its size
            else
                l.add_rect({2000, 2000, 2000 + c.w, 2000 + c.h});
            EXPECT_EQ(walk(l, 403), base + (c.visited ? 1 : 0)) << c.name << ", kind " << kind;
        }
    }
}

TEST(LayerWalk, ATileGoesOverAsItsBoxWhenNotLargerThanTheThreshold)
{
    struct Case {
        const char* name;
        int size;
        unsigned t;
        bool one_box;
    };
    const Case cases[] = {
        {"exactly t", 100, 100, true},
        {"one more than t", 101, 100, false},
    };
    for (const auto& c : cases) {
        Layer l;
        l.add_rect({0, 0, c.size, c.size / 2});
        l.add_rect({0, c.size / 2, c.size / 2, c.size});
        l.add_rect({200000, 0, 200500, 500}); // another tile, larger than t
        RecordingOutput out;
        l.for_each_shape(out, everywhere, c.t);
        EXPECT_EQ(out.saw(test::rect_visit({0, 0, c.size, c.size})), c.one_box) << c.name;
        EXPECT_EQ(out.saw(test::rect_visit({0, 0, c.size, c.size / 2})), !c.one_box) << c.name;
    }
}

TEST(LayerWalk, ATileOfTextsAloneOffersNothing)
{
    Layer l;
    std::string a = "A", b = "B";
    l.add_text({0, 0}, a);
    l.add_text({50, 70}, b);
    l.add_rect({100000, 0, 100100, 100});
    EXPECT_EQ(walk(l, 0), 1u);
}

// Identical full-size shapes: each adds the layer's own width plus height
// S0 to the running sum, so the pass stops after factor + 1 shapes, but
// only while S0 < 20t.
TEST(LayerWalk, StopFactorsCutLayersBelowTwentyTimesTheThreshold)
{
    struct Case {
        const char* name;
        int kind; // 0 polygons, 1 crossing rectangles, 2 tile rectangles
        unsigned t;
        std::size_t visits;
    };
    // Polygons: 1000 x 1000, S0 = 2000. Crossing rectangles: 140000 x 10,
    // S0 = 140010. Tile rectangles: 1000 x 1000, S0 = 2000.
    const Case cases[] = {
        {"polygons, S0 = 20t", 0, 100, 10},          {"polygons, S0 < 20t", 0, 101, 6},
        {"crossing, S0 > 20t", 1, 7000, 15},         {"crossing, S0 < 20t", 1, 7001, 11},
        {"tile rectangles, S0 = 20t", 2, 100, 20},   {"tile rectangles, S0 < 20t", 2, 101, 16},
    };
    for (const auto& c : cases) {
        Layer l;
        for (int i = 0; i < 20; ++i) {
            if (c.kind == 0 && i < 10)
                l.add_polygon(triangle(0, 0, 1000, 1000));
            else if (c.kind == 1 && i < 15)
                l.add_rect({-70000, 0, 70000, 10});
            else if (c.kind == 2)
                l.add_rect({0, 0, 1000, 1000});
        }
        EXPECT_EQ(walk(l, c.t), c.visits) << c.name;
    }
}

TEST(LayerWalk, TheTileSumCarriesOverToLaterTiles)
{
    // Two tiles side by side, 30 rectangles each. S0 = 7999 + 4000; each
    // rectangle adds 7999, so the sum passes 15 S0 at the 23rd rectangle of
    // the first tile and the second tile then gives one rectangle.
    Layer l;
    for (int i = 0; i < 30; ++i)
        l.add_rect({61536, 0, 65535, 4000});
    for (int i = 0; i < 30; ++i)
        l.add_rect({65536, 0, 69535, 4000});
    ASSERT_EQ(l.tiles.size(), 2u);
    EXPECT_EQ(walk(l, 1000), 24u);
    EXPECT_EQ(walk(l, 599), 60u) << "S0 = 11999 is not below 20t = 11980";
}

TEST(LayerWalk, OnlyThePassOverAllTilesKeepsASum)
{
    // Tile 0 holds 40 rectangles of 60000 x 60000; three small tiles make
    // the layer box (0, 0)-(131082, 65546), S0 = 196628 < 20t. In the pass
    // over all tiles the sum passes 15 S0 at the 25th rectangle; looking
    // tiles up keeps no sum.
    Layer l;
    for (int i = 0; i < 40; ++i)
        l.add_rect({0, 0, 60000, 60000});
    l.add_rect({65536, 0, 65546, 10});
    l.add_rect({131072, 0, 131082, 10});
    l.add_rect({0, 65536, 10, 65546});
    ASSERT_EQ(l.tiles.size(), 4u);
    EXPECT_EQ(walk(l, 10000, {10, 10, 50000, 50000}), 40u) << "one position: looked up";
    EXPECT_EQ(walk(l, 10000, {10, 10, 65540, 50000}), 25u) << "two positions: the pass over all tiles";
}

// Tiles at columns -1 and 0 of row 0 are met in window order (column -1
// first) by the lookup branch and in unsigned key order (column 0 first) by
// the pass over all tiles.
TEST(LayerWalk, LooksTilesUpOnlyWhileTheWindowCoversFewerThanHalfOfThem)
{
    struct Case {
        int tiles;
        int positions;
        bool lookup;
    };
    const Case cases[] = {
        {10, 4, true}, {10, 5, false}, {11, 4, true}, {11, 5, false}, {12, 5, true}, {12, 6, false},
    };
    for (const auto& c : cases) {
        Layer l;
        l.add_rect({-65536 + 100, 100, -65536 + 200, 200}); // column -1
        l.add_rect({100, 100, 200, 200});                   // column 0
        for (int i = 2; i < c.tiles; ++i)
            l.add_rect({i * 65536, 10 * 65536, i * 65536 + 10, 10 * 65536 + 10}); // outside the window
        ASSERT_EQ(static_cast<int>(l.tiles.size()), c.tiles);
        // Columns -1 .. positions - 2 of row 0.
        const Rect window(-65536 + 10, 10, (c.positions - 2) * 65536 + 10, 300);
        RecordingOutput out;
        l.for_each_shape(out, window, 0);
        const auto v = out.visits();
        ASSERT_EQ(v.size(), 2u) << c.tiles << "/" << c.positions;
        const bool column_minus_one_first = v[0] == test::rect_visit({-65536 + 100, 100, -65536 + 200, 200});
        EXPECT_EQ(column_minus_one_first, c.lookup) << c.tiles << " tiles, " << c.positions << " positions";
    }
}

TEST(LayerWalk, AWindowOverThePlaneTakesThePassOverTheTiles)
{
    // 2^32 tile positions: the count is a 64-bit product, so this takes the
    // pass over the three tiles rather than billions of lookups.
    Layer l;
    l.add_rect({-2147483647 - 1, -2147483647 - 1, -2147483647 + 100, -2147483647 + 100});
    l.add_rect({0, 0, 10, 10});
    l.add_rect({2147483000, 2147483000, 2147483600, 2147483600});
    EXPECT_EQ(walk(l, 0, everywhere), 3u);
}

TEST(LayerWalk, OnlyShapesMeetingTheWindowAreVisited)
{
    Layer l;
    l.add_rect({0, 0, 10, 10});                       // touches the window's left edge only
    l.add_rect({20, 0, 30, 10});                      // inside
    l.add_rect({-70000, 50, 70000, 60});              // crossing, overlapping
    l.add_rect({-70000, 100, 70000, 110});            // crossing, outside
    l.add_polygon(Poly{{15, 15}, {18, 15}, {15, 18}}); // inside
    l.add_polygon(Poly{{0, 0}, {10, 0}, {0, 10}});    // touches at a corner only
    RecordingOutput out;
    l.for_each_shape(out, {10, 0, 100, 70}, 0);
    EXPECT_EQ(out.sorted_visits(), (std::vector<Visit>{test::rect_visit({-70000, 50, 70000, 60}),
                                                       test::rect_visit({20, 0, 30, 10}),
                                                       {Visit::polygon, {{15, 15}, {18, 15}, {15, 18}}, {}}}));
}

TEST(LayerWalk, ALayerMissingTheWindowOffersNothing)
{
    Layer l;
    l.add_rect({0, 0, 10, 10});
    EXPECT_EQ(walk(l, 0, {10, 10, 20, 20}), 0u);
    EXPECT_EQ(walk(l, 0, {0, 0, 1, 1}), 1u);
}

} // namespace
} // namespace TD::Lithoscan
