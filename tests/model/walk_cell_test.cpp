// The level-of-detail walk of a cell hierarchy: layer choice, depth, the
// thresholds that follow prefer_speed, the dense-cell rules, the culling of
// small placements and the copying of prefer_speed.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/walk.h"
#include "tests/model/chain_layout.h"
#include "tests/model/recording_output.h"

namespace TD::Lithoscan {
namespace {

using test::Chain;
using test::everywhere;
using test::RecordingOutput;
using test::rect_visit;
using test::Visit;

Poly triangle(int x, int y, int w, int h) { return Poly{{x, y}, {x + w, y}, {x, y + h}}; }

std::vector<Visit> walk(const Cell& c, const LayerSet& layers, unsigned threshold, int depth,
                        const Rect& window = everywhere, unsigned budget = 1)
{
    RecordingOutput out;
    c.for_each_shape(out, window, layers, threshold, depth, budget);
    return out.sorted_visits();
}

std::vector<Visit> rects(std::vector<Rect> rs)
{
    std::vector<Visit> v;
    for (const Rect& r : rs)
        v.push_back(rect_visit(r));
    std::sort(v.begin(), v.end());
    return v;
}

// A tile whose box grew from a zero-width rectangle and a text has an
// area, so the walk enters the cell and hands the small tile over as one box.
TEST(CellWalk, VisitsACellOfAZeroWidthRectangleAndAText)
{
    Cell c("A");
    c.add_rect({10, 10, 10, 30}, 1);
    std::string s = "PIN";
    c.add_text({30, 20}, s, 1);
    EXPECT_EQ(walk(c, {1}, 10, 0), rects({{10, 10, 30, 30}}));
}

TEST(CellWalk, VisitsTheRequestedLayersDownToTheDepth)
{
    Chain h;
    // Threshold 0: nothing is simplified, every tile rectangle goes over.
    struct Case {
        const char* name;
        LayerSet layers;
        int depth;
        std::vector<Visit> expected;
    };
    const Case cases[] = {
        {"depth 0", {1, 2, 3}, 0, rects({{0, 0, 500, 500}})},
        {"depth 1", {1, 2, 3}, 1, rects({{0, 0, 500, 500}, {1000, 0, 1400, 400}})},
        {"depth 2", {1, 2, 3}, 2,
         rects({{0, 0, 500, 500}, {1000, 0, 1400, 400}, {1000, 1000, 1300, 1300}, {1000, 1000, 1200, 1200}})},
        {"negative depth walks everything", {1, 2, 3}, -1,
         rects({{0, 0, 500, 500}, {1000, 0, 1400, 400}, {1000, 1000, 1300, 1300}, {1000, 1000, 1200, 1200}})},
        {"only key 1", {1}, -1, rects({{0, 0, 500, 500}, {1000, 1000, 1300, 1300}})},
        {"a key nobody uses", {9}, -1, {}},
        {"no key: not even placements", {}, -1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(walk(h.top, c.layers, 0, c.depth), c.expected) << c.name;
}

TEST(CellWalk, ACellMissingTheWindowIsNotWalked)
{
    Chain h;
    EXPECT_TRUE(walk(h.top, {1, 2, 3}, 0, -1, {-100, -100, 0, 0}).empty()) << "touches a corner only";
    EXPECT_EQ(walk(h.top, {1, 2, 3}, 0, -1, {1100, 1100, 1150, 1150}),
              rects({{1000, 1000, 1300, 1300}, {1000, 1000, 1200, 1200}}));
}

TEST(CellWalk, TheLayerThresholdIsTwiceOrHalfTheCellThreshold)
{
    // A layer of two polygons, 100 x 100: it goes over as one box exactly
    // when the layer threshold exceeds 100.
    struct Case {
        const char* name;
        bool prefer_speed;
        unsigned c;
        bool one_box;
    };
    const Case cases[] = {
        {"speed, 2c = 100", true, 50, false},
        {"speed, 2c = 102", true, 51, true},
        {"detail, c/2 = 100", false, 201, false},
        {"detail, c/2 = 101", false, 202, true},
        {"speed, 2c saturates rather than wrapping to 100", true, 2147483698u, true},
    };
    for (const auto& c : cases) {
        Cell cell("A");
        cell.add_polygon(triangle(0, 0, 100, 100), 1);
        cell.add_polygon(triangle(0, 0, 60, 60), 1);
        cell.prefer_speed = c.prefer_speed;
        const auto v = walk(cell, {1}, c.c, 0);
        if (c.one_box) {
            EXPECT_EQ(v, rects({{0, 0, 100, 100}})) << c.name;
        } else {
            EXPECT_EQ(v.size(), 2u) << c.name;
        }
    }
}

TEST(CellWalk, ThresholdOneWithoutSpeedMakesNoTileOneBox)
{
    // With prefer detail and c = 1 the layer threshold is 0: unit squares
    // go over one by one. With prefer speed it is 2, and the 2 x 2 tile
    // goes over as its box.
    for (bool speed : {false, true}) {
        Cell cell("A");
        cell.prefer_speed = speed;
        cell.add_rect({0, 0, 1, 1}, 1);
        cell.add_rect({1, 1, 2, 2}, 1);
        cell.add_rect({5, 5, 5, 5}, 1); // a point: adds nothing to the tile box
        const auto v = walk(cell, {1}, 1, 0);
        if (speed) {
            EXPECT_EQ(v, rects({{0, 0, 2, 2}}));
        } else {
            EXPECT_EQ(v, rects({{0, 0, 1, 1}, {1, 1, 2, 2}}));
        }
    }
}

TEST(CellWalk, SmallPlacementsAreSkippedOnlyWhenPreferringSpeed)
{
    // A child of box 20 x 5 placed twice in a parent whose own large
    // rectangle keeps the dense-cell rules quiet.
    struct Case {
        const char* name;
        bool prefer_speed;
        unsigned c;
        std::size_t child_visits;
    };
    const Case cases[] = {
        {"speed, both sides below c", true, 21, 0},
        {"speed, width equal to c", true, 20, 2},
        {"detail never skips", false, 1000, 2},
    };
    for (const auto& c : cases) {
        Cell parent("P"), child("C");
        parent.add_rect({0, 0, 1000000, 1000000}, 1);
        child.add_rect({0, 0, 20, 5}, 2);
        parent.add_instance(Instance<Cell*>({100, 100}, &child));
        parent.add_instance(Instance<Cell*, Transform>({300, 300}, &child, {-1, 0, 0, -1}));
        parent.prefer_speed = c.prefer_speed;
        EXPECT_EQ(walk(parent, {2}, c.c, 1).size(), c.child_visits) << c.name;
    }
}

// The three dense-cell rules, each on both sides of its boundary. The
// parent P has m own rectangles on key 1 and places the child C once
// (n = 1) at (10, 10); a visit starting at (10, 10) shows that the
// placement was entered.
struct DenseCase {
    const char* name;
    Rect own;        // P's first own rectangle, which sets its box
    int extra;       // further small own rectangles
    Rect child;      // C's rectangle, on key 1 as well
    unsigned c;
    LayerSet layers;
    bool entered;
};

TEST(CellWalk, DenseSmallCellsAreNotEntered)
{
    const DenseCase cases[] = {
        // s = 100; rules 2 and 3 kept quiet by a long box.
        {"rule 1: s < 2c and m = 11", {0, 0, 100000, 100}, 10, {0, 0, 60, 80}, 51, {1}, false},
        {"rule 1: m = 10", {0, 0, 100000, 100}, 9, {0, 0, 60, 80}, 51, {1}, true},
        {"rule 1: s = 2c", {0, 0, 100000, 100}, 10, {0, 0, 60, 80}, 50, {1}, true},
        {"rule 1: m is divided by the requested keys", {0, 0, 100000, 100}, 10, {0, 0, 60, 80}, 51, {1, 2, 3, 4},
         true},
        // s = 100, m = 1, n = 1: 8s / (m + n) = 400.
        {"rule 2: 400 < c", {0, 0, 1000000, 100}, 0, {0, 0, 1000, 50}, 401, {1}, false},
        {"rule 2: 400 = c", {0, 0, 1000000, 100}, 0, {0, 0, 1000, 50}, 400, {1}, true},
        // s = 1000 square, m = 1, n = 1: W H / (m + n) = 500000.
        {"rule 3: 2c c = 502002", {0, 0, 1000, 1000}, 0, {0, 0, 600, 600}, 501, {1}, false},
        {"rule 3: 2c c = 500000", {0, 0, 1000, 1000}, 0, {0, 0, 600, 600}, 500, {1}, true},
    };
    for (const auto& k : cases) {
        for (bool speed : {true, false}) {
            Cell parent("P"), child("C");
            parent.add_rect(k.own, 1);
            for (int i = 0; i < k.extra; ++i)
                parent.add_rect({i, 0, i + 1, 1}, 1);
            child.add_rect(k.child, 1);
            parent.add_instance(Instance<Cell*>({10, 10}, &child));
            parent.prefer_speed = speed;
            RecordingOutput out;
            parent.for_each_shape(out, everywhere, k.layers, k.c, 1, 1);
            bool entered = false;
            for (const auto& v : out.visits())
                entered = entered || v.points[0] == Point(10, 10);
            EXPECT_EQ(entered, speed ? k.entered : true) << k.name << (speed ? "" : " (prefer detail)");
        }
    }
}

TEST(CellWalk, CopiesPreferSpeedIntoEveryPlacedCellItExamines)
{
    for (bool speed : {true, false}) {
        Chain h;
        Cell outside("OUT");
        outside.add_rect({0, 0, 10, 10}, 1);
        h.top.add_instance(Instance<Cell*, Transform>({-100000, 0}, &outside, {0, 1, 1, 0}));
        h.top.prefer_speed = speed;
        h.mid.prefer_speed = !speed;
        h.leaf.prefer_speed = !speed;
        outside.prefer_speed = !speed;
        walk(h.top, {1}, 0, -1, {0, 0, 5000, 5000});
        EXPECT_EQ(h.mid.prefer_speed, speed);
        EXPECT_EQ(h.leaf.prefer_speed, speed);
        EXPECT_EQ(outside.prefer_speed, speed) << "copied before the placement is tested";
    }
}

// An output that logs where the walk entered a placed cell (the offset of
// each placement it composed with) and nothing else; copies share the log.
struct EntryLog {
    struct Entries {
        std::mutex mutex;
        std::vector<Point> offsets;
    };
    std::shared_ptr<Entries> log = std::make_shared<Entries>();

    void visit(const Rect&) {}
    void visit(const Poly&) {}
    void visit(const util::Polygon<int, 4>&) {}
    EntryLog entered(const Point& offset) const
    {
        std::lock_guard<std::mutex> lock(log->mutex);
        log->offsets.push_back(offset);
        return *this;
    }
};

EntryLog placed_iterator(const EntryLog& e, const Point& offset) { return e.entered(offset); }
EntryLog placed_iterator(const EntryLog& e, const Point& offset, const Transform&) { return e.entered(offset); }

TEST(CellWalk, EntersOnlyPlacementsOfCellsHoldingAWalkedLayerBelowThem)
{
    // TOP places MID (key 2, above LEAF of keys 1 and 3), a cell of key 5
    // alone turned, and an empty cell; with budget 8 and 16 placements of
    // the key-5 cell the placements go through the cell work items too.
    for (unsigned budget : {1u, 8u}) {
        Chain h;
        Cell five("FIVE"), empty("EMPTY");
        five.add_rect({0, 0, 50, 50}, 5);
        const int copies = budget == 1 ? 1 : 16;
        for (int i = 0; i < copies; ++i)
            h.top.add_instance(Instance<Cell*, Transform>({3000 + 100 * i, 0}, &five, {0, -1, 1, 0}));
        h.top.add_instance(Instance<Cell*>({5000, 0}, &empty));
        std::vector<Point> fives;
        for (int i = 0; i < copies; ++i)
            fives.push_back({3000 + 100 * i, 0});
        const Point mid{1000, 0}, leaf{0, 1000};
        struct Case {
            const char* name;
            LayerSet layers;
            std::vector<Point> entered;
        };
        std::vector<Point> all = {mid, leaf};
        all.insert(all.end(), fives.begin(), fives.end());
        const Case cases[] = {
            {"key 1: mid and the leaf below it", {1}, {mid, leaf}},
            {"key 2: mid alone", {2}, {mid}},
            {"key 3: mid and the leaf", {3}, {mid, leaf}},
            {"key 5: the turned cell only", {5}, fives},
            {"every key", {1, 2, 3, 5}, all},
            {"a key nobody holds", {9}, {}},
        };
        for (const auto& c : cases) {
            EntryLog log;
            h.top.for_each_shape(log, everywhere, c.layers, 0, -1, budget);
            std::vector<Point> entered = log.log->offsets;
            std::vector<Point> expected = c.entered;
            const auto before = [](const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
            std::sort(entered.begin(), entered.end(), before);
            std::sort(expected.begin(), expected.end(), before);
            EXPECT_EQ(entered, expected) << c.name << ", budget " << budget;
        }
    }
}

TEST(CellWalk, ThresholdZeroSimplifiesNothing)
{
    // c = 0: no box stands for a layer or tile, nothing stops early, no
    // placement is too small and no cell is dense.
    Cell parent("P"), child("C");
    for (int i = 0; i < 30; ++i)
        parent.add_rect({i, 0, i + 1, 1}, 1);
    child.add_rect({0, 0, 1, 1}, 1);
    for (int i = 0; i < 15; ++i)
        parent.add_instance(Instance<Cell*>({i, 5}, &child));
    EXPECT_EQ(walk(parent, {1}, 0, 1).size(), 45u);
}

TEST(CellWalk, ZeroSizePlacementsAreSkipped)
{
    Cell parent("P"), child("C"), flat("F");
    parent.add_rect({0, 0, 100, 100}, 1);
    child.add_rect({0, 0, 10, 10}, 1);
    flat.add_rect({0, 0, 10, 0}, 1);
    parent.add_instance(Instance<Cell*>({0, 0}, &flat));
    parent.add_instance(Instance<Cell*, Transform>({50, 50}, &child, {1, 0, 0, 0})); // squashed flat
    parent.prefer_speed = false;
    EXPECT_EQ(walk(parent, {1}, 0, 1), rects({{0, 0, 100, 100}}));
}

} // namespace
} // namespace TD::Lithoscan

namespace TD::Lithoscan {
namespace {

// Whether a cell holds any of a walk's keys, asked through the walk's key
// list (a summary of bits, then a merge): the answer of the set
// intersection, for key sets whose bits collide (layer 1 and 65, a
// datatype mixed in) and for keys held only below the cell.
TEST(CellWalk, AKeyListFindsTheKeysACellHoldsAsTheSetDoes)
{
    const unsigned dt = 1u << 16;
    const std::vector<std::vector<unsigned>> own = {{}, {1}, {65}, {1, 2, 3}, {dt | 7}, {7}, {64, 128, 192}, {5, 300, dt | 4}};
    const std::vector<LayerSet> walked = {{1},  {65},          {2, 66},     {dt | 7},    {7},         {0, 64},
                                          {3},  {129, 193},    {dt | 1, 1}, {300},       {dt | 4, 9}, {6, 70, 134},
                                          {1, 2, 3, 4, 5, 6, 7, 64, 65, 128, 192, 300}};
    for (std::size_t i = 0; i < own.size(); ++i) {
        Cell leaf("LEAF"), parent("PARENT");
        for (unsigned key : own[i])
            leaf.add_rect({0, 0, 1, 1}, key);
        parent.add_instance(Instance<Cell*>({0, 0}, &leaf));
        for (const LayerSet& keys : walked) {
            bool shared = false;
            for (unsigned key : own[i])
                shared = shared || keys.contains(key);
            const WalkKeys list(keys);
            EXPECT_EQ(holds_any(leaf, list), shared) << "cell " << i << ", keys from " << *keys.begin();
            EXPECT_EQ(holds_any(parent, list), shared) << "below, cell " << i << ", keys from " << *keys.begin();
            EXPECT_EQ(holds_any(leaf, keys), shared) << "set, cell " << i << ", keys from " << *keys.begin();
        }
    }
}

} // namespace
} // namespace TD::Lithoscan
