// Where selected shapes are outlined in pixels: thin rectangles widened,
// axis-parallel boxes and four-vertex polygons as rectangles, other shapes
// as closed polylines.
#include <gtest/gtest.h>

#include "layout_window/selection_outline.h"
#include "tests/layout_window/view_helpers.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;
using Point = TD::util::Point<int>;
using Rect = TD::util::Rect<int>;

namespace {
// 10 units per pixel, layout (0, 1000) at pixel (0, 0).
const CanvasTransform kView = make_view(10.0, Point(0, -1000));

// Builds the expected result for a shape drawn as a pixel rectangle, given as left, top, right,
// bottom.
SelectionOutline rectangle(int l, int t, int r, int b)
{
    SelectionOutline o;
    o.rectangle = true;
    o.pixels = Rect(l, t, r, b);
    return o;
}
} // namespace

TEST(SelectionOutline, ARectangleSpansItsMappedCorners)
{
    // With y flipped, layout (100, 800) maps to pixel (10, 20) and (500, 200) to (50, 80).
    EXPECT_EQ(rect_outline(kView, Rect(100, 200, 500, 800)), rectangle(10, 20, 50, 80));
}

TEST(SelectionOutline, ARectangleNarrowerThanTwoPixelsIsWidenedInThatDirection)
{
    // A width of 10 units is one pixel (10 to 11), so it is widened by a pixel on each side to 9
    // to 12; a height of 10 units likewise becomes 19 to 22.
    EXPECT_EQ(rect_outline(kView, Rect(100, 200, 110, 800)), rectangle(9, 20, 12, 80));
    EXPECT_EQ(rect_outline(kView, Rect(100, 790, 500, 800)), rectangle(10, 19, 50, 22));
}

TEST(SelectionOutline, AxisParallelBoxesInEitherOrderAreRectanglesNotWidened)
{
    const Rect thin(100, 200, 110, 800);
    const util::Polygon<int, 4> counter(thin);
    util::Polygon<int, 4> clockwise;
    clockwise.v = {Point(100, 200), Point(100, 800), Point(110, 800), Point(110, 200)};
    // The same thin shape as a box stays 10 to 11 wide, and its vertex order makes no difference.
    EXPECT_EQ(box_outline(kView, counter), rectangle(10, 20, 11, 80));
    EXPECT_EQ(box_outline(kView, clockwise), rectangle(10, 20, 11, 80));
}

TEST(SelectionOutline, OtherBoxesAndPolygonsAreClosedPolylines)
{
    util::Polygon<int, 4> turned;
    // A diamond has no axis-parallel edges; each vertex maps to pixels and the first point is
    // repeated to close the line.
    turned.v = {Point(0, 500), Point(500, 1000), Point(1000, 500), Point(500, 0)};
    EXPECT_EQ(box_outline(kView, turned).points,
              (std::vector<Point>{{0, 50}, {50, 0}, {100, 50}, {50, 100}, {0, 50}}));
    const util::Polygon<int> triangle({Point(0, 0), Point(1000, 0), Point(500, 500)});
    const SelectionOutline o = polygon_outline(kView, triangle);
    EXPECT_FALSE(o.rectangle);
    EXPECT_EQ(o.points, (std::vector<Point>{{0, 100}, {100, 100}, {50, 50}, {0, 100}}));
}

TEST(SelectionOutline, AFourVertexPolygonIsARectangleOnlyInItsOneVertexOrder)
{
    const util::Polygon<int> first_edge_horizontal({Point(100, 200), Point(500, 200), Point(500, 800), Point(100, 800)});
    // Four vertices starting with a horizontal edge are taken as a rectangle.
    EXPECT_EQ(polygon_outline(kView, first_edge_horizontal), rectangle(10, 20, 50, 80));
    const util::Polygon<int> first_edge_vertical({Point(100, 200), Point(100, 800), Point(500, 800), Point(500, 200)});
    EXPECT_FALSE(polygon_outline(kView, first_edge_vertical).rectangle);
    // Starting with a vertical edge gives a closed polyline: four vertices plus the repeated
    // first.
    EXPECT_EQ(polygon_outline(kView, first_edge_vertical).points.size(), 5u);
}
