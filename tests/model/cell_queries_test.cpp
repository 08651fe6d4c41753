/*
 * Checks the hierarchy queries of Cell: which layer keys a cell holds down to a given depth, the
 * flattened key sets and how they follow later edits, shape counts with one multiple per
 * placement, their caches, the saturation of huge totals, the depth of a hierarchy, and text
 * lookup. Each test builds small Cells in memory, places children by pointer with Instance, plain
 * or with a Transform, and compares the query results with counts worked out by hand. Some tests
 * read cache members directly (layer_rect_counts, flat_rect_count_cache, depth_cache) to show
 * which query fills them and that later additions do not clear them.
 */
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/cell.h"

namespace TD::Lithoscan {
namespace {

// -1 cast to unsigned is the largest unsigned value, used as a depth that reaches every level.
constexpr unsigned all_levels = static_cast<unsigned>(-1);

// Copies the literal into a std::string before passing it to Cell::add_text.
void add_text(Cell& c, const Point& p, const char* s, unsigned key)
{
    std::string t = s;
    c.add_text(p, t, key);
}

TEST(CellLayers, CollectsKeysDownToTheDepth)
{
    Cell top("TOP"), child("C");
    top.add_rect({0, 0, 1, 1}, 5);
    top.add_rect({0, 0, 1, 1}, (1u << 16) | 5u);
    child.add_rect({0, 0, 1, 1}, 7);
    top.add_instance(Instance<Cell*>({0, 0}, &child));
    top.add_instance(Instance<Cell*, Transform>({0, 0}, &child, {0, 1, 1, 0}));

    // 65541 is (1 << 16) | 5, a key distinct from 5. The child's key 7 appears from depth 1, the
    // second, transformed placement adds no duplicate, and layer_count counts the three distinct
    // keys.
    EXPECT_EQ(top.layers(0), (LayerSet{5, 65541}));
    EXPECT_EQ(top.layers(1), (LayerSet{5, 7, 65541}));
    EXPECT_EQ(top.layers(all_levels), (LayerSet{5, 7, 65541}));
    EXPECT_EQ(top.layer_count(), 3u);
}

TEST(CellLayers, StopsAtTheGivenLevel)
{
    Cell a("A"), b("B"), c("C");
    a.add_rect({0, 0, 1, 1}, 1);
    b.add_rect({0, 0, 1, 1}, 2);
    c.add_polygon(Poly{{0, 0}, {4, 0}, {0, 4}}, 3);
    a.add_instance(Instance<Cell*>({0, 0}, &b));
    b.add_instance(Instance<Cell*>({0, 0}, &c));
    // Depth 1 reaches B's key 2; C's polygon key 3 needs depth 2.
    EXPECT_EQ(a.layers(1), (LayerSet{1, 2}));
    EXPECT_EQ(a.layers(2), (LayerSet{1, 2, 3}));
}

TEST(CellLayers, FlatLayerSetsHoldTheKeysBelowAndWithTheCellsOwn)
{
    // A diamond: the top places two cells that both place the leaf; one
    // placement is transformed, one cell holds texts only.
    Cell top("TOP"), left("L"), right("R"), leaf("LEAF"), lone("LONE");
    top.add_rect({0, 0, 1, 1}, 1);
    left.add_rect({0, 0, 1, 1}, 2);
    add_text(right, {0, 0}, "t", 3);
    leaf.add_polygon(Poly{{0, 0}, {4, 0}, {0, 4}}, 4);
    for (int i = 0; i < 3; ++i)
        left.add_instance(Instance<Cell*>({i, 0}, &leaf));
    right.add_instance(Instance<Cell*, Transform>({0, 0}, &leaf, {0, -1, 1, 0}));
    top.add_instance(Instance<Cell*>({0, 0}, &left));
    top.add_instance(Instance<Cell*>({0, 0}, &right));

    using Keys = std::vector<unsigned>;
    // placed_layers holds only keys from placed cells (2 from L, the text key 3 from R, 4 from
    // LEAF), and flat_layers adds the cell's own key 1.
    EXPECT_EQ(top.placed_layers(), (Keys{2, 3, 4}));
    EXPECT_EQ(top.flat_layers(), (Keys{1, 2, 3, 4}));
    EXPECT_EQ(left.placed_layers(), (Keys{4}));
    EXPECT_EQ(right.flat_layers(), (Keys{3, 4}));
    // A leaf places nothing, and a cell with no contents gives empty sets.
    EXPECT_EQ(leaf.placed_layers(), Keys{});
    EXPECT_EQ(leaf.flat_layers(), (Keys{4}));
    EXPECT_EQ(lone.flat_layers(), Keys{});
    // Those with rectangles or polygons: the layer of texts is not one.
    EXPECT_EQ(top.flat_shape_layers(), (Keys{1, 2, 4}));
    EXPECT_EQ(right.flat_shape_layers(), Keys{4});
    EXPECT_EQ(leaf.flat_shape_layers(), Keys{4});
    EXPECT_EQ(lone.flat_shape_layers(), Keys{});
    // The same as the layer query over every level, in the same order.
    const LayerSet all = top.layers(all_levels);
    // flat_layers comes out in the same ascending order as the LayerSet over every level.
    EXPECT_EQ(top.flat_layers(), Keys(all.begin(), all.end()));
}

// Walks pass by cells whose flattened layers lack their keys, so the sets
// must follow what is added to a cell after they were first taken.
TEST(CellLayers, FlatLayerSetsFollowNewKeysAndPlacementsOfTheCell)
{
    using Keys = std::vector<unsigned>;
    Cell top("TOP"), child("C"), other("O");
    child.add_rect({0, 0, 1, 1}, 5);
    other.add_rect({0, 0, 1, 1}, 6);
    top.add_rect({0, 0, 1, 1}, 2);
    EXPECT_EQ(top.flat_layers(), Keys{2});
    top.add_rect({0, 0, 2, 2}, 2);
    // Each check queries again after one addition: a repeated key, a text, a polygon, and finally
    // a rectangle on the text layer, which moves key 1 into the shape set.
    EXPECT_EQ(top.flat_layers(), Keys{2}) << "a key already held";
    add_text(top, {0, 0}, "t", 1);
    EXPECT_EQ(top.flat_layers(), (Keys{1, 2})) << "a layer of texts";
    EXPECT_EQ(top.flat_shape_layers(), Keys{2}) << "a layer of texts";
    top.add_polygon(Poly{{0, 0}, {4, 0}, {0, 4}}, 3);
    EXPECT_EQ(top.flat_layers(), (Keys{1, 2, 3}));
    EXPECT_EQ(top.flat_shape_layers(), (Keys{2, 3}));
    top.add_rect({0, 0, 1, 1}, 1);
    EXPECT_EQ(top.flat_layers(), (Keys{1, 2, 3})) << "a key already held";
    EXPECT_EQ(top.flat_shape_layers(), (Keys{1, 2, 3})) << "the layer of texts now has a rectangle";
    // A placement adds the child's key 5 to both flat_layers and placed_layers; the transformed
    // placement adds 6 in the same way.
    top.add_instance(Instance<Cell*>({0, 0}, &child));
    EXPECT_EQ(top.flat_layers(), (Keys{1, 2, 3, 5}));
    EXPECT_EQ(top.placed_layers(), Keys{5});
    top.add_instance(Instance<Cell*, Transform>({0, 0}, &other, {0, -1, 1, 0}));
    EXPECT_EQ(top.flat_layers(), (Keys{1, 2, 3, 5, 6}));
    EXPECT_EQ(top.flat_shape_layers(), (Keys{1, 2, 3, 5, 6}));
    // Swapped contents take their sets along.
    Cell spare("S");
    spare.add_rect({0, 0, 1, 1}, 7);
    EXPECT_EQ(spare.flat_layers(), Keys{7});
    top.swap(spare);
    EXPECT_EQ(top.flat_layers(), Keys{7});
    EXPECT_EQ(spare.flat_layers(), (Keys{1, 2, 3, 5, 6}));
    EXPECT_EQ(top.flat_shape_layers(), Keys{7});
}

// A parent with one own rectangle placing a cell of two rectangles three
// times: twice plain, once transformed.
struct SmallHierarchy {
    Cell parent{"P"}, child{"C"};
    static constexpr unsigned key = 4;
    SmallHierarchy()
    {
        parent.add_rect({0, 0, 5, 5}, key);
        child.add_rect({0, 0, 1, 1}, key);
        // A rectangle 200000 wide, so the child has a shape that crosses tiles.
        child.add_rect({-100000, 0, 100000, 1}, key); // crosses tiles
        parent.add_instance(Instance<Cell*>({0, 0}, &child));
        parent.add_instance(Instance<Cell*>({10, 0}, &child));
        parent.add_instance(Instance<Cell*, Transform>({0, 10}, &child, {0, -1, 1, 0}));
    }
};

TEST(CellCounts, CountWithMultiplicity)
{
    SmallHierarchy h;
    struct Case {
        const char* name;
        std::uint64_t value, expected;
    };
    // flat_rect_count is 7 = the parent's own 1 + 3 placements x 2 child rectangles; at depth 0
    // only the own rectangle counts.
    const Case cases[] = {
        {"rect_count", h.parent.rect_count(), 1},
        {"flat_rect_count", h.parent.flat_rect_count(), 7},
        {"layer_rect_count depth 0", h.parent.layer_rect_count(h.key, 0), 1},
        {"layer_rect_count depth 1", h.parent.layer_rect_count(h.key, 1), 7},
        {"layer_rect_count all", h.parent.layer_rect_count(h.key, all_levels), 7},
        {"flat_polygon_count", h.parent.flat_polygon_count(), 0},
        {"polygon_count", h.parent.polygon_count(), 0},
        {"child flat_rect_count", h.child.flat_rect_count(), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(CellCounts, NestedLevelsCountOnlyDownToTheDepth)
{
    // TOP places MID twice; MID places LEAF three times and LEAF directly
    // too: the same cell on two levels.
    Cell top("TOP"), mid("MID"), leaf("LEAF");
    leaf.add_rect({0, 0, 1, 1}, 1);
    leaf.add_polygon(Poly{{0, 0}, {2, 0}, {0, 2}}, 1);
    add_text(leaf, {0, 0}, "L", 1);
    for (int i = 0; i < 3; ++i)
        mid.add_instance(Instance<Cell*>({i * 10, 0}, &leaf));
    top.add_instance(Instance<Cell*>({0, 0}, &mid));
    top.add_instance(Instance<Cell*>({0, 100}, &mid));
    top.add_instance(Instance<Cell*>({0, 200}, &leaf));

    // At depth 1 only LEAF placed directly in TOP counts; depth 2 adds MID's three leaves twice, 1
    // + 2 x 3 = 7, and the polygons add up the same way.
    EXPECT_EQ(top.layer_rect_count(1, 1), 1u) << "only the direct placement of LEAF";
    EXPECT_EQ(top.layer_rect_count(1, 2), 7u);
    EXPECT_EQ(top.layer_rect_count(1, all_levels), 7u);
    EXPECT_EQ(top.layer_polygon_count(1, all_levels), 7u);
    EXPECT_EQ(top.layer_text_count(1, 1), 1u);
    EXPECT_EQ(top.flat_rect_count(), 7u);
    EXPECT_EQ(top.flat_polygon_count(), 7u);
    // TOP -> MID -> LEAF is the deepest path, so the depth is 2 even though LEAF is also placed
    // directly in TOP.
    EXPECT_EQ(top.depth(), 2u);
    EXPECT_EQ(mid.depth(), 1u);
    EXPECT_EQ(leaf.depth(), 0u);
}

TEST(CellCounts, UnusedKeyCountsNothingAndCreatesNoLayer)
{
    SmallHierarchy h;
    // Queries for key 99 return zero and must not insert an entry into the layer_map of the parent
    // or of its child.
    EXPECT_EQ(h.parent.layer_rect_count(99, all_levels), 0u);
    EXPECT_EQ(h.parent.layer_polygon_count(99, all_levels), 0u);
    EXPECT_EQ(h.parent.layer_text_count(99, all_levels), 0u);
    EXPECT_FALSE(h.parent.has_layer_shapes(99, all_levels));
    EXPECT_EQ(h.parent.layer_map.count(99), 0u);
    EXPECT_EQ(h.child.layer_map.count(99), 0u);
}

TEST(CellCounts, ALayerOfTextsOnlyHasShapes)
{
    Cell top("TOP"), child("C");
    add_text(child, {3, 3}, "VSS", 9);
    top.add_instance(Instance<Cell*>({0, 0}, &child));
    // At depth 0 TOP holds nothing on key 9; at depth 1 the child's text makes has_layer_shapes
    // true though no rectangle is counted.
    EXPECT_FALSE(top.has_layer_shapes(9, 0));
    EXPECT_TRUE(top.has_layer_shapes(9, 1));
    EXPECT_EQ(top.layer_text_count(9, 1), 1u);
    EXPECT_EQ(top.layer_rect_count(9, 1), 0u);
}

TEST(CellCounts, CountLayerShapesFillsAllThreeCachesInOnePass)
{
    SmallHierarchy h;
    h.parent.count_layer_shapes(h.key, 1);
    // The cache key holds the layer key in the high 32 bits and the depth in the low 32 bits: (4
    // << 32) | 1. The child is cached at depth 0 under 4 << 32.
    const std::uint64_t k = (std::uint64_t{h.key} << 32) | 1u;
    EXPECT_EQ(h.parent.layer_rect_counts.at(k), 7u);
    EXPECT_EQ(h.parent.layer_polygon_counts.at(k), 0u);
    EXPECT_EQ(h.parent.layer_text_counts.at(k), 0u);
    EXPECT_EQ(h.child.layer_rect_counts.at(std::uint64_t{h.key} << 32), 2u) << "placed cells' caches too";
}

TEST(CellCounts, CachesAreNotClearedByLaterContents)
{
    SmallHierarchy h;
    EXPECT_EQ(h.parent.flat_rect_count(), 7u);
    EXPECT_EQ(h.parent.layer_rect_count(h.key, 1), 7u);
    // Added after the counts were cached: the flattened and layer counts stay at 7, while
    // rect_count sees 2.
    h.parent.add_rect({0, 0, 2, 2}, h.key);
    EXPECT_EQ(h.parent.flat_rect_count(), 7u);
    EXPECT_EQ(h.parent.layer_rect_count(h.key, 1), 7u);
    EXPECT_EQ(h.parent.rect_count(), 2u) << "own counts are not cached";
}

TEST(CellCounts, FlattenedTotalsPastThirtyTwoBitsAreKeptExactly)
{
    // 33 levels, each cell placing the one below twice: 2^33 leaf
    // rectangles, which no 32-bit count can hold, and never the marker.
    std::vector<std::unique_ptr<Cell>> cells;
    cells.push_back(std::make_unique<Cell>("L0"));
    cells.back()->add_rect({0, 0, 1, 1}, 1);
    // Each level places the one below twice, so the count doubles and L33 holds 2^33 rectangles.
    for (int i = 1; i <= 33; ++i) {
        cells.push_back(std::make_unique<Cell>("L" + std::to_string(i)));
        Cell* below = cells[i - 1].get();
        cells.back()->add_instance(Instance<Cell*>({0, 0}, below));
        cells.back()->add_instance(Instance<Cell*>({1, 0}, below));
    }
    const Cell& top = *cells.back();
    EXPECT_EQ(top.flat_rect_count(), std::uint64_t{1} << 33);
    // The cache holds the exact 2^33 as a signed 64-bit value.
    EXPECT_EQ(top.flat_rect_count_cache, std::int64_t{1} << 33);
    EXPECT_EQ(top.layer_rect_count(1, all_levels), std::uint64_t{1} << 33);
    EXPECT_EQ(top.depth(), 33u);

    // 2^32 would wrap to 0 in a 32-bit count.
    Cell wide("W");
    // One plain placement of a cell with 2^32 rectangles must count 2^32, not 0.
    Cell* below = cells[32].get(); // holds 2^32 rectangles
    wide.add_instance(Instance<Cell*>({0, 0}, below));
    EXPECT_EQ(wide.flat_rect_count(), std::uint64_t{1} << 32);
}

TEST(CellCounts, HugeTotalsSaturateInsteadOfWrapping)
{
    std::vector<std::unique_ptr<Cell>> cells;
    cells.push_back(std::make_unique<Cell>("L0"));
    cells.back()->add_rect({0, 0, 1, 1}, 1);
    // Seven levels of 1024 placements each: 2^70 rectangles.
    for (int i = 1; i <= 7; ++i) {
        cells.push_back(std::make_unique<Cell>("L" + std::to_string(i)));
        for (int k = 0; k < 1024; ++k)
            cells.back()->add_instance(Instance<Cell*>({k, 0}, cells[i - 1].get()));
    }
    // 1024^7 = 2^70 goes past the largest int64, so the totals stop at that value, and the second
    // call gives the same result.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(cells.back()->flat_rect_count(), limit);
    EXPECT_EQ(cells.back()->flat_rect_count(), limit) << "cached, not the marker";
    EXPECT_EQ(cells.back()->layer_rect_count(1, all_levels), limit);
}

// Flattened counts of a cell placing many distinct cells in alternating
// runs (more cells than any small table of recent ones holds, so that
// cells meet in it): each placement adds its own cell's counts, and a run
// its length times them; the same whichever total is asked first.
TEST(CellCounts, AlternatingRunsOfManyCellsCountEachPlacement)
{
    // 300 leaves, leaf i holding i % 7 + 1 rectangles and i % 3 polygons; both orders of asking
    // run, each on freshly built cells.
    constexpr int kinds = 300;
    for (const bool rects_first : {true, false}) {
        std::vector<std::unique_ptr<Cell>> leaves;
        for (int i = 0; i < kinds; ++i) {
            leaves.push_back(std::make_unique<Cell>("L" + std::to_string(i)));
            for (int r = 0; r <= i % 7; ++r)
                leaves.back()->add_rect({r, 0, r + 1, 1}, 1);
            for (int p = 0; p < i % 3; ++p)
                leaves.back()->add_polygon(Poly{{0, 0}, {4, 0}, {0, 4 + p}}, 2);
        }
        Cell top("TOP");
        std::uint64_t rects = 0, polygons = 0;
        int x = 0;
        for (int pass = 0; pass < 3; ++pass)
            for (int i = 0; i < kinds; ++i) {
                // 37 and 300 share no factor, so each pass visits every leaf once in a scattered
                // order, shifted by 11 per pass; runs of 1 to 4 repeat one leaf back to back.
                const int k = (i * 37 + pass * 11) % kinds;
                const int run = 1 + (i + pass) % 4;
                for (int j = 0; j < run; ++j) {
                    // One placement in five is transformed; the expected totals add the leaf's
                    // counts for every placement, whatever its transform.
                    if ((i + j) % 5 == 0)
                        top.add_instance(Instance<Cell*, Transform>({x++, 0}, leaves[k].get(), {0, -1, 1, 0}));
                    else
                        top.add_instance(Instance<Cell*>({x++, 0}, leaves[k].get()));
                    rects += k % 7 + 1;
                    polygons += k % 3;
                }
            }
        if (rects_first) {
            EXPECT_EQ(top.flat_rect_count(), rects);
            EXPECT_EQ(top.flat_polygon_count(), polygons);
        } else {
            EXPECT_EQ(top.flat_polygon_count(), polygons);
            EXPECT_EQ(top.flat_rect_count(), rects);
        }
    }
}

TEST(CellDepth, IsZeroForALeafAndOneMoreThanTheDeepestChild)
{
    Cell leaf("L"), one("1"), two("2");
    one.add_instance(Instance<Cell*>({0, 0}, &leaf));
    two.add_instance(Instance<Cell*, Transform>({0, 0}, &one, {-1, 0, 0, -1}));
    two.add_instance(Instance<Cell*>({0, 0}, &leaf));
    EXPECT_EQ(leaf.depth(), 0u);
    EXPECT_EQ(one.depth(), 1u);
    // The depth follows the deepest path, 2 through "1", although the leaf is also placed directly
    // in "2"; after the query the cache holds 2.
    EXPECT_EQ(two.depth(), 2u);
    EXPECT_EQ(two.depth_cache.load(), 2u);
}

TEST(CellFindText, SearchesOwnLayersInKeyOrderWithOneCounter)
{
    Cell c("A"), child("C");
    add_text(c, {20, 20}, "A", 2);
    add_text(c, {10, 10}, "A", 1);
    add_text(child, {0, 0}, "A", 1);
    c.add_instance(Instance<Cell*>({0, 0}, &child));

    struct Case {
        int n;
        bool found;
        Point position;
        int n_after;
    };
    // n counts down through the cell's own texts named "A" in key order: 1 finds key 1 at (10, 10)
    // and 2 finds key 2. Asking for 3 uses up both and leaves 1, because the child's text is not
    // searched, and 0 finds nothing.
    const Case cases[] = {
        {1, true, {10, 10}, 0},
        {2, true, {20, 20}, 0},
        {3, false, {0, 0}, 1}, // placed cells are not searched
        {0, false, {0, 0}, 0},
    };
    for (const auto& k : cases) {
        int n = k.n;
        const TextRef r = c.find_text("A", n);
        EXPECT_EQ(r.found(), k.found) << k.n;
        EXPECT_EQ(r.position, k.position) << k.n;
        EXPECT_EQ(n, k.n_after) << k.n;
        if (r.found()) {
            EXPECT_STREQ(r.text, "A");
        }
    }
}

} // namespace
} // namespace TD::Lithoscan
