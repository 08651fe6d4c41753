// The text walk: which texts of a cell and the cells it places reach the
// output, where, and in what order.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/walk_texts.h"

namespace TD::Lithoscan::test {
namespace {

struct Found {
    Point position;
    std::string text;
    friend bool operator==(const Found&, const Found&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Found& f)
    {
        return os << f.text << " (" << f.position.x << ", " << f.position.y << ")";
    }
};

// A walk output held by value: copies share the list.
struct TextRecorder {
    std::shared_ptr<std::vector<Found>> found = std::make_shared<std::vector<Found>>();
    void visit(const TextRef& t) { found->push_back({t.position, t.text}); }
};

const Rect plane(INT_MIN, INT_MIN, INT_MAX, INT_MAX);

void text(Cell& c, Point p, std::string s, unsigned key = 1) { c.add_text(p, s, key); }

std::vector<Found> walk(const Cell& c, const Rect& window, const LayerSet& layers = {1, 2}, unsigned depth = 10)
{
    TextRecorder r;
    c.walk_texts(r, window, layers, 0, depth);
    return *r.found;
}

TEST(TextWalk, RectangleIncludesItsLeftAndBottomEdgesOnly)
{
    Cell c("C");
    c.add_rect({0, 0, 100, 100}, 1);
    text(c, {0, 50}, "LEFT");
    text(c, {50, 0}, "BOTTOM");
    text(c, {100, 50}, "RIGHT");
    text(c, {50, 100}, "TOP");
    text(c, {99, 99}, "CORNER");
    EXPECT_EQ(walk(c, {0, 0, 100, 100}),
              (std::vector<Found>{{{0, 50}, "LEFT"}, {{50, 0}, "BOTTOM"}, {{99, 99}, "CORNER"}}));
}

TEST(TextWalk, DepthAndLayerSetChooseWhatIsVisited)
{
    Cell leaf("LEAF");
    leaf.add_rect({0, 0, 10, 10}, 1);
    text(leaf, {1, 1}, "LEAF");
    Cell top("TOP");
    top.add_rect({0, 0, 100, 100}, 1);
    text(top, {2, 2}, "TOP");
    text(top, {3, 3}, "OTHER", 2);
    top.add_instance(Instance<Cell*>({50, 0}, &leaf));
    top.add_instance(Instance<Cell*>({70, 0}, &leaf));
    EXPECT_EQ(walk(top, plane, {1, 2}, 0), (std::vector<Found>{{{2, 2}, "TOP"}, {{3, 3}, "OTHER"}}));
    // Layers in key order, then each placement, the same cell once per
    // placement.
    EXPECT_EQ(walk(top, plane, {1, 2}, 1), (std::vector<Found>{{{2, 2}, "TOP"},
                                                               {{3, 3}, "OTHER"},
                                                               {{51, 1}, "LEAF"},
                                                               {{71, 1}, "LEAF"}}));
    EXPECT_EQ(walk(top, plane, {2}, 1), (std::vector<Found>{{{3, 3}, "OTHER"}}));
    EXPECT_TRUE(walk(top, plane, {}, 1).empty());
}

TEST(TextWalk, TurnedPlacementsComeAfterPlainOnesAtTheTurnedPosition)
{
    Cell leaf("LEAF");
    leaf.add_rect({0, 0, 100, 50}, 1);
    text(leaf, {10, 20}, "X");
    Cell top("TOP");
    top.add_instance(Instance<Cell*, Transform>({3000, 0}, &leaf, Transform(0, -1, 1, 0)));
    top.add_instance(Instance<Cell*>({0, 0}, &leaf));
    EXPECT_EQ(walk(top, plane), (std::vector<Found>{{{10, 20}, "X"}, {{2980, 10}, "X"}}));
}

TEST(TextWalk, CellsWhoseBoxIsAPointOrALineAreEntered)
{
    Cell leaf("LEAF");
    leaf.add_rect({0, 0, 0, 10}, 1);
    text(leaf, {0, 1}, "DEEP");
    Cell line("LINE");
    line.add_rect({0, 0, 0, 100}, 1); // no width
    text(line, {0, 5}, "OWN");
    line.add_instance(Instance<Cell*>({0, 0}, &leaf));
    EXPECT_EQ(walk(line, plane), (std::vector<Found>{{{0, 5}, "OWN"}, {{0, 1}, "DEEP"}}));

    // A cell of one text has the box of a point.
    Cell label("LABEL");
    text(label, {0, 0}, "PIN");
    Cell top("TOP");
    top.add_rect({0, 0, 100, 100}, 1);
    top.add_instance(Instance<Cell*>({40, 60}, &label));
    top.add_instance(Instance<Cell*, Transform>({10, 20}, &label, Transform(0, -1, 1, 0)));
    EXPECT_EQ(walk(top, {0, 0, 100, 100}), (std::vector<Found>{{{40, 60}, "PIN"}, {{10, 20}, "PIN"}}));
    EXPECT_EQ(walk(top, {0, 0, 40, 100}), (std::vector<Found>{{{10, 20}, "PIN"}}));
}

TEST(TextWalk, ALabelOutsideItsCellsShapesIsFoundInTheWindow)
{
    Cell leaf("LEAF");
    leaf.add_rect({0, 0, 10, 10}, 1);
    text(leaf, {500, 5}, "FAR");
    Cell top("TOP");
    top.add_instance(Instance<Cell*>({0, 0}, &leaf));
    top.add_instance(Instance<Cell*, Transform>({0, 0}, &leaf, Transform(-1, 0, 0, 1)));
    // The leaf's shapes lie outside both windows, its label inside.
    EXPECT_EQ(walk(top, {400, 0, 600, 10}), (std::vector<Found>{{{500, 5}, "FAR"}}));
    EXPECT_EQ(walk(top, {-600, 0, -400, 10}), (std::vector<Found>{{{-500, 5}, "FAR"}}));
}

// Every text the walk hands on, for windows cut across a hierarchy of
// turned, mirrored and magnified placements, is exactly a text of the
// flattened cell whose flattened position lies in the window.
TEST(TextWalk, AWindowTakesExactlyTheFlattenedTextsInsideIt)
{
    Cell leaf("LEAF");
    for (int i = 0; i < 7; ++i)
        text(leaf, {i * 13 - 40, i * 7 - 20}, "L" + std::to_string(i));
    Cell mid("MID");
    mid.add_rect({0, 0, 5, 5}, 1);
    text(mid, {3, 3}, "M", 2);
    mid.add_instance(Instance<Cell*, Transform>({100, 0}, &leaf, Transform(0.5, 0, 0, 0.5)));
    mid.add_instance(Instance<Cell*, Transform>({0, 100}, &leaf, Transform(0, 3, -3, 0)));
    mid.add_instance(Instance<Cell*>({-50, -50}, &leaf));
    Cell top("TOP");
    top.add_instance(Instance<Cell*, Transform>({1000, 1000}, &mid, Transform(0.7071067811865476, -0.7071067811865476,
                                                                              0.7071067811865476, 0.7071067811865476)));
    top.add_instance(Instance<Cell*, Transform>({-7, 3}, &mid, Transform(1, 0, 0, -1)));
    top.add_instance(Instance<Cell*>({33, 44}, &mid));

    TextRecorder all;
    top.walk_all_texts(all, {1, 2}, 10);
    ASSERT_EQ(all.found->size(), 3u * (1 + 3 * 7));
    for (const Rect window : {Rect(-100, -100, 100, 100), Rect(1000, 1000, 1100, 1200), Rect(-30, -200, 40, 0),
                              Rect(900, 800, 1001, 1001), Rect(33, 44, 34, 45), Rect(-57, -47, -7, 3)}) {
        SCOPED_TRACE(::testing::Message() << window);
        std::vector<Found> expected;
        for (const Found& f : *all.found)
            if (util::contains(window, f.position))
                expected.push_back(f);
        std::vector<Found> got = walk(top, window);
        auto less = [](const Found& a, const Found& b) {
            return std::tie(a.position.x, a.position.y, a.text) < std::tie(b.position.x, b.position.y, b.text);
        };
        std::sort(expected.begin(), expected.end(), less);
        std::sort(got.begin(), got.end(), less);
        EXPECT_EQ(got, expected);
    }
}

TEST(TextWalk, TheWholeCellWalkTakesTextsOnEveryEdge)
{
    Cell c("C");
    text(c, {INT_MAX, INT_MAX}, "CORNER");
    text(c, {INT_MIN, 0}, "LEFT");
    TextRecorder r;
    c.walk_all_texts(r, {1}, 0);
    EXPECT_EQ(r.found->size(), 2u);
}

TEST(TextWalk, TilesAtTheEndOfTheCoordinateRangeAreVisited)
{
    Cell c("C");
    text(c, {INT_MAX - 1, INT_MAX - 1}, "FAR");
    text(c, {INT_MIN, INT_MIN}, "NEAR");
    // A window in the last tile column and row, found tile by tile, and
    // the whole plane, found by the pass over all tiles; INT_MAX itself is
    // the excluded edge.
    EXPECT_EQ(walk(c, {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}),
              (std::vector<Found>{{{INT_MAX - 1, INT_MAX - 1}, "FAR"}}));
    EXPECT_EQ(walk(c, plane).size(), 2u);
}

// A position carried past the int range saturates onto its end, where a
// window whose lower edge is INT_MIN takes it: the walk may not take that
// edge back through the placements as a finite one.
TEST(TextWalk, TextsCarriedPastTheLowerEndOfTheRangeAreInAWindowFromIt)
{
    Cell leaf("LEAF");
    text(leaf, {-1'000'000'000, 50}, "FAR");
    text(leaf, {50, 1'000'000'000}, "DOWN");
    Cell top("TOP");
    // FAR lands at (-3e9, 50), saturated to (INT_MIN, 50); mirrored about
    // the x axis DOWN lands at (50, -3e9); turned FAR at (-50, -3e9).
    top.add_instance(Instance<Cell*>({-2'000'000'000, 0}, &leaf));
    top.add_instance(Instance<Cell*, Transform>({0, -2'000'000'000}, &leaf, Transform(1, 0, 0, -1)));
    top.add_instance(Instance<Cell*, Transform>({0, -2'000'000'000}, &leaf, Transform(0, -1, 1, 0)));
    EXPECT_EQ(walk(top, {INT_MIN, 50, INT_MIN + 1, 51}), (std::vector<Found>{{{INT_MIN, 50}, "FAR"}}));
    EXPECT_EQ(walk(top, {50, INT_MIN, 51, INT_MIN + 1}), (std::vector<Found>{{{50, INT_MIN}, "DOWN"}}));
    EXPECT_EQ(walk(top, {-50, INT_MIN, -49, INT_MIN + 1}), (std::vector<Found>{{{-50, INT_MIN}, "FAR"}}));
}

} // namespace
} // namespace TD::Lithoscan::test
