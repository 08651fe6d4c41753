/*
 * Exercises the nearest-point helpers and the closest-shape iterators over integer points,
 * rectangles and polygons. Table-driven cases pin down rounding and how ties are broken: inside a
 * rectangle, between polygon edges and between vertices the later candidate wins. ClosestIterator
 * and ClosestVertexIterator keep the best point and a search square behind shared pointers, so
 * copies see one state. A visit replaces the best point only with a strictly nearer one and
 * shrinks the square to enclose it.
 */
#include <gtest/gtest.h>

#include "model/closest_iterator.h"
#include "model/closest_point.h"

namespace TD::Lithoscan {
namespace {

using P = util::Point<int>;
using R = util::Rect<int>;

// The foot is rounded half up: from (0, 5) onto (0, 0)-(10, 10) it is (2.5, 2.5), giving (3, 3).
// The far case spans 4e9 units, more than an int holds, so the helper must compute wider than int.
TEST(NearestOnSegment, ClampsToTheEndsAndRoundsTheFoot)
{
    struct Case {
        const char* name;
        P q, a, b, expected;
    };
    const Case cases[] = {
        {"before the start", {-5, 3}, {0, 0}, {10, 0}, {0, 0}},
        {"beyond the end", {15, 3}, {0, 0}, {10, 0}, {10, 0}},
        {"exactly at the end", {10, 7}, {0, 0}, {10, 0}, {10, 0}},
        {"foot inside", {4, 9}, {0, 0}, {10, 0}, {4, 0}},
        {"foot rounded half up", {0, 5}, {0, 0}, {10, 10}, {3, 3}}, // (2.5, 2.5)
        {"zero length", {7, 7}, {2, 2}, {2, 2}, {2, 2}},
        {"far coordinates", {0, 2000000000}, {-2000000000, 0}, {2000000000, 0}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest_on_segment(c.q, c.a, c.b), c.expected) << c.name;
}

// In the tall box, (5, 50) is 5 from both vertical edges and the right one wins. At the square's
// centre all four edges tie and the top one wins. At (2, 2) the left and bottom edges tie and the
// bottom one wins.
TEST(NearestPoint, RectangleSnapsToItsOutline)
{
    const R square(0, 0, 10, 10), tall(0, 0, 10, 100);
    struct Case {
        const char* name;
        R r;
        P q, expected;
    };
    const Case cases[] = {
        {"left of it", square, {-4, 5}, {0, 5}},
        {"right of it", square, {14, 12}, {10, 10}},
        {"below it", square, {5, -3}, {5, 0}},
        {"above it", square, {5, 13}, {5, 10}},
        {"inside, nearest the left edge", square, {3, 5}, {0, 5}},
        {"inside, nearest the bottom edge", square, {5, 2}, {5, 0}},
        {"inside, halfway left-right takes the right edge", tall, {5, 50}, {10, 50}},
        {"inside, centre: horizontal edge, the top one", square, {5, 5}, {5, 10}},
        {"inside, as near a vertical as a horizontal edge", square, {2, 2}, {2, 0}},
        {"on the left edge", square, {0, 5}, {0, 5}},
        {"on the right edge", square, {10, 5}, {10, 5}},
        {"on the top edge", square, {5, 10}, {5, 10}},
        {"on a corner", square, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest_point(c.q, c.r), c.expected) << c.name;
}

// Each axis picks its nearer side; at exactly halfway the larger coordinate is taken. Points
// outside snap to the corner of their quadrant.
TEST(NearestVertex, RectangleTakesTheCornerOfTheQuarterOfTheQuery)
{
    const R r(0, 0, 10, 10);
    struct Case {
        const char* name;
        P q, expected;
    };
    const Case cases[] = {
        {"inside, lower left", {3, 4}, {0, 0}},
        {"inside, y halfway takes the larger", {3, 5}, {0, 10}},
        {"centre", {5, 5}, {10, 10}},
        {"outside right, low", {20, -5}, {10, 0}},
        {"outside left, high", {-20, 50}, {0, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest_vertex(c.q, r), c.expected) << c.name;
}

// An open list still measures its closing edge. Repeating the first vertex adds only a zero-length
// edge, so the result does not change.
TEST(NearestPoint, PolygonTiesGoToTheLaterEdgeAndTheClosingEdgeCounts)
{
    const util::Polygon<int> open{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const util::Polygon<int> closed{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const util::Polygon<int> single{{4, 4}};
    struct Case {
        const char* name;
        const util::Polygon<int>* p;
        P q, expected;
    };
    const Case cases[] = {
        {"closing edge of an open list", &open, {-3, 5}, {0, 5}},
        {"closing repeat, no extra edge", &closed, {-3, 5}, {0, 5}},
        {"corner shared by two edges: the later edge's point", &open, {12, 12}, {10, 10}},
        {"equal distance to bottom and right edge: the later (right)", &open, {8, 2}, {10, 2}},
        {"single vertex", &single, {0, 0}, {4, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearest_point(c.q, *c.p), c.expected) << c.name;
}

TEST(NearestVertex, PolygonIsEuclideanWithTheLaterVertexWinningTies)
{
    const util::Polygon<int> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // All four corners are equally far, so the last one listed, (0, 10), wins.
    EXPECT_EQ(nearest_vertex(P(5, 5), square), P(0, 10));
    // The squared distance to (0, 10) is 1 + 16 = 17 and to (0, 0) it is 1 + 36 = 37.
    EXPECT_EQ(nearest_vertex(P(1, 6), square), P(0, 10));
    EXPECT_EQ(nearest_vertex(P(9, 1), square), P(10, 0));
    // The same box as four vertices: (0, 0), (10, 0), (10, -10), (0, -10).
    const util::Polygon<int, 4> box(R(0, 0, 10, -10));
    EXPECT_EQ(nearest_vertex(P(5, -5), box), P(0, -10));
    EXPECT_EQ(nearest_point(P(5, -5), box), P(0, -5)) << "the closing edge, last of four equal edge points";
}

TEST(ClosestSearch, StartsWithASquareThatEnclosesTheStartPoint)
{
    // The half side is the distance to the start point, 5 for the 3-4-5 triangle, so the square
    // spans -5..5 on both axes.
    const ClosestIterator it(P(0, 0), P(3, 4));
    EXPECT_EQ(*it.best, P(3, 4));
    EXPECT_EQ(*it.square, R(-5, -5, 5, 5));
    const ClosestIterator odd(P(10, 10), P(11, 11)); // sqrt 2 rounds up
    EXPECT_EQ(*odd.square, R(8, 8, 12, 12));
    // The distance 2^31 does not fit in an int, so every side clamps to ±2147483647, one short of
    // INT_MIN even on the low side.
    const ClosestIterator far(P(0, 0), P(-2147483647 - 1, 0));
    EXPECT_EQ(*far.square, R(-2147483647, -2147483647, 2147483647, 2147483647)) << "saturates";
}

TEST(ClosestSearch, CopiesShareOneBestPointAndOneSquare)
{
    // The copy b visits the shape, yet a sees the new best (5, 0) at distance 5 and the square of
    // half side 5, and the use count shows both share one pointer.
    ClosestIterator a(P(0, 0), P(100, 0));
    ClosestIterator b = a;
    b.visit(R(5, -1, 8, 1));
    EXPECT_EQ(*a.best, P(5, 0));
    EXPECT_EQ(*a.square, R(-5, -5, 5, 5));
    EXPECT_EQ(a.best.use_count(), 2);
}

TEST(ClosestSearch, OnlyStrictlyNearerCandidatesReplaceTheBest)
{
    struct Case {
        const char* name;
        P start;
        R shape;
        P expected;
    };
    // At distance 5 the start (3, 4) ties with the shape's corner (4, 3) and is kept. The start
    // (2, 0) gives a square of -2..2 that the shape at x >= 5 never reaches.
    const Case cases[] = {
        {"nearer", {20, 0}, {5, -5, 10, 5}, {5, 0}},
        {"equally near keeps the start", {3, 4}, {4, 3, 20, 20}, {3, 4}},
        {"zero width never meets", {20, 0}, {3, -5, 3, 5}, {20, 0}},
        {"outside the square", {2, 0}, {5, -5, 10, 5}, {2, 0}},
    };
    for (const auto& c : cases) {
        ClosestIterator it(P(0, 0), c.start);
        it.visit(c.shape);
        EXPECT_EQ(*it.best, c.expected) << c.name;
    }
}

TEST(ClosestSearch, VisitsAnyShapeKindAndShrinksTheSquare)
{
    // The vertex (30, 40) is 50 away, so the square becomes -50..50. The box corner (-3, -4) is
    // then 5 away, and (1, 1) at sqrt 2 leaves the square at -2..2.
    ClosestVertexIterator it(P(0, 0), P(1000, 1000));
    it.visit(util::Polygon<int>{{30, 40}, {300, 40}, {30, 400}});
    EXPECT_EQ(*it.best, P(30, 40));
    EXPECT_EQ(*it.square, R(-50, -50, 50, 50));
    it.visit(util::Polygon<int, 4>(R(-3, -4, 20, 20)));
    EXPECT_EQ(*it.best, P(-3, -4));
    it.visit(R(1, 1, 2, 2));
    EXPECT_EQ(*it.best, P(1, 1));
    EXPECT_EQ(*it.square, R(-2, -2, 2, 2));
}

} // namespace
} // namespace TD::Lithoscan
