/*
 * Checks the rectangle clip of util/clip against hand-worked vertex lists: the polygon clip and
 * its four one-edge passes, the four-vertex box clip, and the overlap window test. Results are
 * compared vertex by vertex, so the tests fix more than the clipped shape. They also fix its
 * starting vertex, its order, how intersections round, and whether the first point repeats. Box
 * clips are also compared with the polygon clip of the same four vertices, so the two paths must
 * agree on every such case.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/util/point_print.h"
#include "util/clip.h"

namespace {

using TD::util::clip_box;
using TD::util::clip_polygon;
using TD::util::overlaps;
using TD::util::Point;
using TD::util::Polygon;
using TD::util::Rect;

using Poly = Polygon<int>;
using Box = Polygon<int, 4>;

// A 10 by 10 square listed from the origin, x rising first; most cases clip it.
const Poly kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Appends the first vertex again, giving an explicitly closed outline.
Poly with_closing_repeat(Poly p)
{
    p.push_back(p.front());
    return p;
}

// One clip case: a name for the trace, the input outline, the rectangle, and the exact vertex list
// expected back.
struct ClipCase {
    const char* name;
    Poly input;
    Rect<int> rect;
    Poly expected;
};

const std::vector<ClipCase>& square_cases()
{
    // Rect takes two corners, x1 y1 x2 y2, as the zero-width and zero-height cases below show. The
    // first case keeps the corner square (5,5) to (10,10), starting at (10,5). A rectangle that
    // only shares the square's edge at x = 10 gives nothing, since the shared line has no area.
    static const std::vector<ClipCase> cases = {
        {"overlapping the upper right", kSquare, {5, 5, 20, 20}, {{10, 5}, {10, 10}, {5, 10}, {5, 5}}},
        {"overlapping the lower left", kSquare, {-5, -5, 5, 5}, {{0, 0}, {5, 0}, {5, 5}, {0, 5}}},
        {"inside the square", kSquare, {2, 2, 8, 8}, {{8, 2}, {8, 8}, {2, 8}, {2, 2}}},
        {"its own box", kSquare, {0, 0, 10, 10}, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"touching on the right", kSquare, {10, 0, 20, 10}, {}},
        {"apart", kSquare, {20, 20, 30, 30}, {}},
        {"covering", kSquare, {-5, -5, 15, 15}, kSquare},
        {"a strip across", kSquare, {-5, 4, 15, 6}, {{10, 4}, {10, 6}, {0, 6}, {0, 4}}},
    };
    return cases;
}

TEST(ClipPolygon, SquareAgainstRectangles)
{
    for (const auto& c : square_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clip_polygon(c.input, c.rect), c.expected);
    }
}

TEST(ClipPolygon, ClosingRepeatGivesTheSameResult)
{
    for (const auto& c : square_cases()) {
        SCOPED_TRACE(c.name);
        // An explicit closing vertex must not add a zero-length edge or an extra point, so the
        // same expected lists apply.
        EXPECT_EQ(clip_polygon(with_closing_repeat(c.input), c.rect), c.expected);
    }
}

TEST(ClipPolygon, VertexOrderAndRoundingOfIntersections)
{
    const ClipCase cases[] = {
        {"triangle cut at its hypotenuse", {{0, 0}, {10, 0}, {0, 10}}, {0, 0, 5, 5}, {{5, 0}, {5, 5}, {0, 5}, {0, 0}}},
        // (5, 1.5) rounds to (5, 2); the last point repeats the first, since
        // appends are compared with the last point only.
        {"result ends with its first point", {{0, 0}, {10, 3}, {0, 7}}, {0, 0, 5, 10},
         {{0, 0}, {5, 2}, {5, 5}, {0, 7}, {0, 0}}},
        // -1.5 rounds up to -1, 1.5 to 2.
        {"negative halves round upward", {{0, 0}, {-10, -3}, {-10, 3}}, {-5, -10, 5, 10},
         {{0, 0}, {-5, -1}, {-5, 2}}},
        // Intermediate differences reach 4e9: nothing may wrap.
        {"coordinates far apart", {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
                                   {-2000000000, 2000000000}},
         {0, 0, 10, 10}, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        // The piece along x = 0 between two outside vertices is dropped, and
        // what is left lies only on the rectangle's border.
        {"outline along an edge line", {{-10, -10}, {20, -10}, {20, 0}, {0, 0}, {0, 10}, {-10, 10}}, {0, 0, 10, 10}, {}},
        {"inside vertices stay in order", {{2, 2}, {8, 3}, {5, 8}}, {0, 0, 10, 10}, {{2, 2}, {8, 3}, {5, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clip_polygon(c.input, c.rect), c.expected);
    }
}

TEST(ClipPolygon, FewerThanThreeVerticesClipToNothing)
{
    // Zero, one and two vertices cover no area; on failure the polygon is printed through
    // point_print.
    const Poly cases[] = {{}, {{5, 5}}, {{1, 1}, {8, 8}}};
    for (const auto& p : cases)
        EXPECT_TRUE(clip_polygon(p, Rect<int>(0, 0, 10, 10)).empty()) << p;
}

TEST(ClipPolygon, RectangleWithoutAreaClipsToNothing)
{
    const Rect<int> cases[] = {
        {5, 0, 5, 20},   // zero width across the square
        {0, 5, 20, 5},   // zero height across the square
        {5, 5, 5, 5},    // a point inside
        {10, 10, 0, 0},  // not normalised
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(testing::PrintToString(r));
        EXPECT_TRUE(clip_polygon(kSquare, r).empty());
        // clip_box must refuse the same rectangles. The reversed {10,10,0,0} shows a rectangle is
        // not swapped into order.
        EXPECT_TRUE(clip_box(Box(Rect<int>(0, 0, 10, 10)), r).empty());
    }
}

// `pass` is one single-edge clip. `edge` is a degenerate rectangle whose line is the cut: x = 5
// for the vertical passes and y = 5 for the horizontal ones.
struct PassCase {
    const char* name;
    Poly (*pass)(const Poly&, const Rect<int>&);
    Rect<int> edge;
    Poly expected;
};

TEST(ClipPasses, EachKeepsTheInnerSideOfItsEdge)
{
    // From the expected lists: right keeps x below the line, left x above it, top y below it, and
    // bottom y above it. A line left of the whole square (x = -1) keeps nothing for right, and a
    // single point gives no line and so nothing.
    const PassCase cases[] = {
        {"right", TD::util::clip_polygon_right, {5, 0, 5, 20}, {{0, 0}, {5, 0}, {5, 10}, {0, 10}}},
        {"left", TD::util::clip_polygon_left, {5, 0, 5, 20}, {{5, 0}, {10, 0}, {10, 10}, {5, 10}}},
        {"top", TD::util::clip_polygon_top, {0, 5, 20, 5}, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
        {"bottom", TD::util::clip_polygon_bottom, {0, 5, 20, 5}, {{10, 5}, {10, 10}, {0, 10}, {0, 5}}},
        // A vertex on the edge line is outside; it comes back only as the
        // intersection of an edge that crosses in or out.
        {"right on the square's edge", TD::util::clip_polygon_right, {10, 0, 10, 10}, kSquare},
        {"left on the square's edge", TD::util::clip_polygon_left, {0, 0, 0, 10}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"right beyond everything", TD::util::clip_polygon_right, {-1, 0, -1, 10}, {}},
        {"zero-length edge", TD::util::clip_polygon_right, {5, 5, 5, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pass(kSquare, c.edge), c.expected);
    }
}

TEST(ClipPasses, ShortInputGivesEmptyResult)
{
    // Two vertices make no area, so every pass returns nothing even though the segment crosses
    // each cut line.
    const Poly two{{0, 0}, {10, 10}};
    EXPECT_TRUE(TD::util::clip_polygon_right(two, {5, 0, 5, 20}).empty());
    EXPECT_TRUE(TD::util::clip_polygon_left(two, {5, 0, 5, 20}).empty());
    EXPECT_TRUE(TD::util::clip_polygon_top(two, {0, 5, 20, 5}).empty());
    EXPECT_TRUE(TD::util::clip_polygon_bottom(two, {0, 5, 20, 5}).empty());
}

TEST(ClipPasses, BoxPassTakesTheFourVertices)
{
    // The box built from a Rect must list its corners in kSquare's order, since the right pass is
    // expected to give the same list as for the polygon.
    const Box box(Rect<int>(0, 0, 10, 10));
    EXPECT_EQ(TD::util::clip_box_right(box, {5, 0, 5, 20}), (Poly{{0, 0}, {5, 0}, {5, 10}, {0, 10}}));
    EXPECT_TRUE(TD::util::clip_box_right(box, {5, 5, 5, 5}).empty());
}

TEST(ClipBox, MatchesPolygonClipOfTheSameVertices)
{
    const Box boxes[] = {
        Box(Rect<int>(0, 0, 10, 10)),
        Box(Rect<int>(-7, 3, 12, 9)),
    };
    Box diamond(true);
    diamond[0] = {5, 0};
    diamond[1] = {10, 5};
    diamond[2] = {5, 10};
    diamond[3] = {0, 5};
    // A box whose last vertex repeats its first: the closing edge is left out.
    Box folded(true);
    folded[0] = {0, 0};
    folded[1] = {10, 0};
    folded[2] = {10, 10};
    folded[3] = {0, 0};

    std::vector<Box> all(std::begin(boxes), std::end(boxes));
    all.push_back(diamond);
    all.push_back(folded);
    // Includes a rectangle touching on the right and a thin strip (1,6) to (9,7) through the
    // middle.
    const Rect<int> rects[] = {{5, 5, 20, 20}, {-5, -5, 5, 5}, {2, 2, 8, 8}, {0, 0, 10, 10}, {10, 0, 20, 10}, {1, 6, 9, 7}};
    for (const auto& b : all) {
        // The same four vertices as a plain polygon, so both clips see identical input.
        const Poly same{b[0], b[1], b[2], b[3]};
        for (const auto& r : rects) {
            SCOPED_TRACE(testing::PrintToString(same) + " against " + testing::PrintToString(r));
            EXPECT_EQ(clip_box(b, r), clip_polygon(same, r));
        }
    }
    EXPECT_EQ(clip_box(Box(Rect<int>(0, 0, 10, 10)), {5, 5, 20, 20}), (Poly{{10, 5}, {10, 10}, {5, 10}, {5, 5}}));
    // The result starts where the last pass first appended.
    EXPECT_EQ(clip_box(diamond, {0, 0, 5, 5}), (Poly{{0, 5}, {5, 0}, {5, 5}}));
}

TEST(Overlaps, WindowTest)
{
    // Expected answers: a two-vertex polygon whose bounding box lies inside counts as overlapping,
    // yet a vertical segment, whose box has zero width, does not. Touching along an edge or at a
    // corner gives false, as do repeated points and the outline that only runs along the
    // rectangle's border. For the triangle x + y <= 10, the corner (6,6) sums to 12 and misses,
    // (5,5) sums to 10 and only touches, and (4,4) sums to 8 and reaches in.
    const struct {
        const char* name;
        Poly p;
        Rect<int> r;
        bool overlaps;
    } cases[] = {
        {"two vertices whose box lies inside", {{0, 0}, {10, 10}}, {0, 0, 20, 20}, true},
        {"vertical line: box of zero width", {{0, 0}, {0, 10}}, {-5, 0, 5, 20}, false},
        {"square and its own box, through the clip", kSquare, {0, 0, 10, 10}, true},
        {"square touching on the right", kSquare, {10, 0, 20, 10}, false},
        {"square touching at a corner", kSquare, {10, 10, 20, 20}, false},
        {"square apart", kSquare, {20, 20, 30, 30}, false},
        {"square overlapping", kSquare, {5, 5, 20, 20}, true},
        {"square covering the rectangle", kSquare, {2, 2, 8, 8}, true},
        {"square strictly inside", kSquare, {-1, -1, 11, 11}, true},
        {"single point", {{5, 5}}, {0, 0, 10, 10}, false},
        {"repeated point", {{5, 5}, {5, 5}, {5, 5}}, {0, 0, 10, 10}, false},
        {"empty", {}, {0, 0, 10, 10}, false},
        {"boxes meet, triangle misses", {{0, 0}, {10, 0}, {0, 10}}, {6, 6, 20, 20}, false},
        {"triangle touching a corner", {{0, 0}, {10, 0}, {0, 10}}, {5, 5, 20, 20}, false},
        {"triangle reaching in", {{0, 0}, {10, 0}, {0, 10}}, {4, 4, 20, 20}, true},
        {"outline wrapped round two edges", {{-10, -10}, {20, -10}, {20, 0}, {0, 0}, {0, 10}, {-10, 10}}, {0, 0, 10, 10},
         false},
        {"rectangle of zero width", kSquare, {5, 0, 5, 20}, false},
        {"rectangle of zero height", kSquare, {0, 5, 20, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlaps(c.p, c.r), c.overlaps);
    }
}

TEST(Overlaps, BoxWindowTest)
{
    Box diamond(true);
    diamond[0] = {5, 0};
    diamond[1] = {10, 5};
    diamond[2] = {5, 10};
    diamond[3] = {0, 5};
    // Every vertex lies on y = 5, so the box has no area even though it crosses the rectangle.
    Box flat(true); // all four vertices on one line
    flat[0] = {0, 5};
    flat[1] = {10, 5};
    flat[2] = {10, 5};
    flat[3] = {0, 5};
    // The diamond is |x-5| + |y-5| <= 5. The rectangle corner (2,2) gives 3 + 3 = 6 and misses,
    // while (4,4) gives 1 + 1 = 2 and lies inside.
    const struct {
        const char* name;
        Box b;
        Rect<int> r;
        bool overlaps;
    } cases[] = {
        {"box inside, corners half-open", Box(Rect<int>(1, 1, 9, 9)), {0, 0, 10, 10}, true},
        {"box equal to the rectangle, through the clip", Box(Rect<int>(0, 0, 10, 10)), {0, 0, 10, 10}, true},
        {"box touching on an edge", Box(Rect<int>(0, 0, 10, 10)), {10, 0, 20, 10}, false},
        {"box apart", Box(Rect<int>(0, 0, 10, 10)), {20, 20, 30, 30}, false},
        {"diamond: boxes meet, corner region misses", diamond, {0, 0, 2, 2}, false},
        {"diamond: rectangle reaches the outline", diamond, {0, 0, 4, 4}, true},
        {"diamond covering the rectangle", diamond, {4, 4, 6, 6}, true},
        {"box of no area", Box(true), {-5, -5, 5, 5}, false},
        {"flat box across the rectangle", flat, {0, 0, 10, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlaps(c.b, c.r), c.overlaps);
        // The twin of the polygon test over the same vertices.
        EXPECT_EQ(overlaps(c.b, c.r), overlaps(Poly{c.b[0], c.b[1], c.b[2], c.b[3]}, c.r));
    }
}

} // namespace
