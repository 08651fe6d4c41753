// The walk and the nearest-shape search through plain and transformed
// placements.
#include <climits>
#include <gtest/gtest.h>

#include "model/cell.h"
#include "model/walk.h"
#include "tests/model/recording_output.h"

namespace TD::Lithoscan {
namespace {

using test::everywhere;
using test::RecordingOutput;
using test::rect_visit;
using test::Visit;

const Transform quarter_turn(0, -1, 1, 0);
const Transform mirror_x(1, 0, 0, -1);
constexpr unsigned detail = 0;

std::vector<Visit> walk(const Cell& c, const LayerSet& layers, unsigned threshold, int depth,
                        const Rect& window = everywhere)
{
    RecordingOutput out;
    c.for_each_shape(out, window, layers, threshold, depth, 1);
    return out.sorted_visits();
}

TEST(OffsetSearch, NestedOffsetsAddUp)
{
    // A vertex p of LEAF, placed at o1 in MID, placed at o2 in TOP, is
    // offered at p + o1 + o2.
    Cell top("TOP"), mid("MID"), leaf("LEAF");
    leaf.add_polygon(Poly{{7, 3}, {40, 3}, {7, 50}}, 1);
    mid.add_instance(Instance<Cell*>({1000, 0}, &leaf));
    top.add_instance(Instance<Cell*>({0, 20000}, &mid));
    EXPECT_EQ(top.closest_vertex({1000, 20000}, {0, 0}, {1}, detail, -1), Point(1007, 20003));
    EXPECT_EQ(top.closest({1020, 20000}, {0, 0}, {1}, detail, -1), Point(1020, 20003));
    EXPECT_EQ(walk(top, {1}, detail, -1),
              (std::vector<Visit>{{Visit::polygon, {{1007, 20003}, {1040, 20003}, {1007, 20050}}, {}}}));
}

TEST(OffsetSearch, ZeroOffsetOffersShapesWhereTheyAre)
{
    Cell top("TOP"), child("C");
    child.add_rect({5, 5, 10, 10}, 1);
    top.add_instance(Instance<Cell*>({0, 0}, &child));
    EXPECT_EQ(walk(top, {1}, detail, 1), std::vector<Visit>{rect_visit({5, 5, 10, 10})});
}

TEST(OffsetSearch, DepthLimitsTheLevelsSearched)
{
    Cell top("TOP"), mid("MID"), leaf("LEAF");
    mid.add_rect({0, 0, 10, 10}, 1);
    leaf.add_rect({0, 0, 10, 10}, 1);
    mid.add_instance(Instance<Cell*>({100, 0}, &leaf));
    top.add_instance(Instance<Cell*>({0, 100}, &mid));
    // The leaf's copy at (100, 100) is nearer the query than the mid's.
    EXPECT_EQ(top.closest({105, 95}, {500, 500}, {1}, detail, 1), Point(10, 100));
    EXPECT_EQ(top.closest({105, 95}, {500, 500}, {1}, detail, 2), Point(105, 100));
    EXPECT_EQ(top.closest({105, 95}, {500, 500}, {1}, detail, 0), Point(500, 500));
}

TEST(OffsetSearch, APlacementOnlyTouchingTheWindowIsNotEntered)
{
    Cell top("TOP"), child("C");
    child.add_rect({0, 0, 10, 10}, 1);
    top.add_instance(Instance<Cell*>({100, 100}, &child));
    top.add_rect({0, 0, 1, 1}, 2);
    EXPECT_TRUE(walk(top, {1}, detail, 1, {90, 90, 100, 100}).empty());
    EXPECT_TRUE(walk(top, {1}, detail, 1, {110, 105, 200, 200}).empty());
    EXPECT_EQ(walk(top, {1}, detail, 1, {109, 109, 200, 200}), std::vector<Visit>{rect_visit({100, 100, 110, 110})});
}

TEST(OffsetSearch, EachPlacementOfACellIsSearchedWithItsOwnOffset)
{
    Cell top("TOP"), child("C");
    child.add_rect({0, 0, 10, 10}, 1);
    for (int i = 0; i < 5; ++i)
        top.add_instance(Instance<Cell*>({i * 100, 0}, &child));
    EXPECT_EQ(top.closest_vertex({305, 13}, {-1000, -1000}, {1}, detail, 1), Point(310, 10));
    EXPECT_EQ(walk(top, {1}, detail, 1).size(), 5u);
}

TEST(OffsetSearch, RectanglesOnAPlainPathKeepTheRectangleRules)
{
    // Inside a rectangle reached through plain placements the query snaps
    // to the foot on the nearest edge, and in vertex mode axis by axis.
    Cell top("TOP"), child("C");
    child.add_rect({0, 0, 10, 10}, 1);
    top.add_instance(Instance<Cell*>({100, 200}, &child));
    EXPECT_EQ(top.closest({103, 205}, {0, 0}, {1}, detail, 1), Point(100, 205));
    EXPECT_EQ(top.closest_vertex({103, 205}, {0, 0}, {1}, detail, 1), Point(100, 210));
}

TEST(OffsetSearch, ATransformedPlacementBelowAPlainOneUsesTheSummedOffset)
{
    // A vertex q of the inner cell is offered at R(M q) + a + o.
    Cell top("TOP"), mid("MID"), leaf("LEAF");
    leaf.add_polygon(Poly{{10, 0}, {20, 0}, {10, 5}}, 1);
    mid.add_instance(Instance<Cell*, Transform>({7, 0}, &leaf, quarter_turn));
    top.add_instance(Instance<Cell*>({1000, 1000}, &mid));
    EXPECT_EQ(walk(top, {1}, detail, -1),
              (std::vector<Visit>{{Visit::polygon, {{1007, 1010}, {1007, 1020}, {1002, 1010}}, {}}}));
}

TEST(OffsetSearch, PreferSpeedOfTheSearchedCellReachesEveryCellBelow)
{
    // The child's box is 5 x 5, below c = 10: skipped while the top cell
    // prefers speed, searched when it prefers detail, whatever the child
    // held before.
    for (bool speed : {true, false}) {
        Cell top("TOP"), child("C");
        top.add_rect({0, 0, 1000000, 1000000}, 2);
        child.add_rect({0, 0, 5, 5}, 1);
        top.add_instance(Instance<Cell*>({500, 500}, &child));
        top.prefer_speed = speed;
        child.prefer_speed = !speed;
        const Point found = top.closest({498, 498}, {0, 0}, {1}, 10, 1);
        EXPECT_EQ(found, speed ? Point(0, 0) : Point(500, 500)) << speed;
        EXPECT_EQ(child.prefer_speed, speed);
    }
}

TEST(TransformSearch, RotatedRectangleIsMeasuredAsABox)
{
    Cell top("TOP"), child("C");
    child.add_rect({0, 0, 10, 20}, 1);
    top.add_instance(Instance<Cell*, Transform>({100, 0}, &child, quarter_turn));
    EXPECT_EQ(walk(top, {1}, detail, 1),
              (std::vector<Visit>{{Visit::box, {{100, 0}, {100, 10}, {80, 10}, {80, 0}}, {}}}));
    EXPECT_EQ(top.closest({90, 30}, {90, 1000}, {1}, detail, 1), Point(90, 10));
}

TEST(TransformSearch, MirroredCellIsSearchedThroughTheMirroredWindow)
{
    Cell top("TOP"), child("C");
    child.add_rect({0, 10, 20, 30}, 1);
    child.add_rect({-5, 100, 5, 110}, 1); // outside the mirrored window
    top.add_instance(Instance<Cell*, Transform>({0, 0}, &child, mirror_x));
    // The window (-5, -35)-(5, -25) of TOP is (-5, 25)-(5, 35) in the child.
    EXPECT_EQ(walk(top, {1}, detail, 1, {-5, -35, 5, -25}),
              (std::vector<Visit>{{Visit::box, {{0, -10}, {20, -10}, {20, -30}, {0, -30}}, {}}}));
}

TEST(TransformSearch, NestedOffsetsAreTurnedAndRoundedOneByOne)
{
    // Under the quarter turn at (100, 0), a plain placement at (5, 0) shows
    // the vertex (1, 0) of its cell at (100, 6).
    Cell top("TOP"), mid("MID"), leaf("LEAF");
    leaf.add_polygon(Poly{{1, 0}, {30, 0}, {1, 30}}, 1);
    mid.add_instance(Instance<Cell*>({5, 0}, &leaf));
    top.add_instance(Instance<Cell*, Transform>({100, 0}, &mid, quarter_turn));
    EXPECT_EQ(top.closest_vertex({101, 7}, {0, 0}, {1}, detail, -1), Point(100, 6));

    // A transformed inner placement: R((N1 x N2) v) + p1 + R(N1 p2). With
    // N1 = half size, N2 = mirror, p2 = (5, 3), v = (3, 1): R(1.5, -0.5) =
    // (2, 0), plus p1 = (1000, 0), plus R(2.5, 1.5) = (3, 2).
    Cell top2("TOP2"), mid2("MID2"), leaf2("LEAF2");
    leaf2.add_polygon(Poly{{3, 1}, {300, 1}, {3, 300}}, 1);
    mid2.add_instance(Instance<Cell*, Transform>({5, 3}, &leaf2, mirror_x));
    top2.add_instance(Instance<Cell*, Transform>({1000, 0}, &mid2, {0.5, 0, 0, 0.5}));
    EXPECT_EQ(top2.closest_vertex({1005, 1}, {0, 0}, {1}, detail, -1), Point(1005, 2));
    const auto visits = walk(top2, {1}, detail, -1);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].points[0], Point(1005, 2));
}

TEST(TransformSearch, VertexTiesGoToTheLaterCornerOfATransformedBox)
{
    Cell top("TOP"), child("C");
    child.add_rect({0, 0, 10, 10}, 1);
    top.add_instance(Instance<Cell*, Transform>({0, 0}, &child, mirror_x));
    EXPECT_EQ(top.closest_vertex({5, -5}, {100, 100}, {1}, detail, 1), Point(0, -10));

    Cell direct("D");
    direct.add_rect({0, -10, 10, 0}, 1);
    EXPECT_EQ(direct.closest_vertex({5, -5}, {100, 100}, {1}, detail, 0), Point(10, 0));
}

TEST(TransformSearch, ThresholdsAreNeverScaledByAMagnification)
{
    // 1 x 1 rectangles spread over 100 x 100 units, magnified by 10, with
    // c = 4: preferring speed (t = 8, t/4 = 2) none is visited, though each
    // spans 10 x 10 in the search frame; preferring detail (t = 2, t/4 = 0)
    // each one is.
    for (bool speed : {true, false}) {
        Cell top("TOP"), child("C");
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                child.add_rect({i * 25, j * 25, i * 25 + 1, j * 25 + 1}, 1);
        top.add_instance(Instance<Cell*, Transform>({0, 0}, &child, {10, 0, 0, 10}));
        top.prefer_speed = speed;
        EXPECT_EQ(walk(top, {1}, 4, 1).size(), speed ? 0u : 25u) << speed;
        // Detail: the query is inside the box (0, 0)-(10, 10) and equally far
        // from its four edges; the last edge, the closing one, wins.
        EXPECT_EQ(top.closest({5, 5}, {2000, 2000}, {1}, 4, 1), speed ? Point(2000, 2000) : Point(0, 5)) << speed;
    }
}

TEST(TransformSearch, AtDepthZeroInsideATransformedCellOnlyItsLayersAreSearched)
{
    Cell top("TOP"), mid("MID"), leaf("LEAF");
    mid.add_rect({0, 0, 10, 10}, 1);
    leaf.add_rect({0, 0, 10, 10}, 1);
    mid.add_instance(Instance<Cell*>({50, 0}, &leaf));
    top.add_instance(Instance<Cell*, Transform>({0, 0}, &mid, mirror_x));
    EXPECT_EQ(walk(top, {1}, detail, 1).size(), 1u);
    EXPECT_EQ(walk(top, {1}, detail, 2).size(), 2u);
}

TEST(TransformSearch, SingularMatricesAreSkippedWithoutDividingByZero)
{
    struct Case {
        const char* name;
        Transform m;
    };
    const Case cases[] = {
        {"magnification 0", {0, 0, 0, 0}},
        {"onto a diagonal line", {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        Cell top("TOP"), child("C");
        child.add_rect({0, 0, 10, 20}, 1);
        top.add_rect({1000, 1000, 1010, 1010}, 1);
        top.add_instance(Instance<Cell*, Transform>({5, 5}, &child, c.m));
        EXPECT_EQ(walk(top, {1}, detail, 1), std::vector<Visit>{rect_visit({1000, 1000, 1010, 1010})}) << c.name;
        EXPECT_EQ(top.closest({0, 0}, {2000, 2000}, {1}, detail, 1), Point(1000, 1000)) << c.name;
    }
}

TEST(PlacementSearch, CoordinatesLeavingTheIntRangeSaturate)
{
    // A plain path whose offsets sum past INT_MAX, and a magnification that
    // carries corners beyond it: the shapes arrive clamped.
    Cell top("TOP"), mid("MID"), leaf("LEAF");
    leaf.add_rect({0, 0, 1000, 10}, 1);
    mid.add_instance(Instance<Cell*>({600, 0}, &leaf));
    top.add_instance(Instance<Cell*>({2147483000, 0}, &mid));
    EXPECT_EQ(walk(top, {1}, detail, -1), std::vector<Visit>{rect_visit({2147483600, 0, INT_MAX, 10})});

    Cell big("BIG"), small("SMALL");
    small.add_rect({0, 0, 10, 10}, 1);
    big.add_instance(Instance<Cell*, Transform>({0, 0}, &small, {1e9, 0, 0, 1e9}));
    EXPECT_EQ(walk(big, {1}, detail, 1),
              (std::vector<Visit>{{Visit::box, {{0, 0}, {INT_MAX, 0}, {INT_MAX, INT_MAX}, {0, INT_MAX}}, {}}}));
}

} // namespace
} // namespace TD::Lithoscan
