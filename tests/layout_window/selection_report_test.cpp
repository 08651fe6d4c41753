/*
 * Tests the text lines that report a shape selection: the count, limit and error lines, one line
 * per rectangle, box or polygon, and the order in which a SelectionInserter's shapes are listed.
 * Rectangles print with blanks inside the parentheses, axis-parallel boxes print as corner pairs
 * without them, and everything else prints its vertices in braces with a bounding box. The last
 * test fixes how the screen filter turns a view scale into a size threshold.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "layout_window/selection_report.h"

namespace TD::Lithoscan {
namespace {

using Box = util::Polygon<int, 4>;

// Keeps the vertices in the given order, so tests can feed boxes whose first edge is vertical or
// horizontal.
Box box(Point a, Point b, Point c, Point d)
{
    Box x;
    x.v = {a, b, c, d};
    return x;
}

TEST(SelectionReport, CountWarningAndErrorLines)
{
    // "shape" is singular only for a count of 1; 0 takes the plural.
    EXPECT_EQ(selected_shapes_line(1, "[17/0] metal1"), "Selected 1 shape on [17/0] metal1");
    EXPECT_EQ(selected_shapes_line(3, "[17/0] metal1"), "Selected 3 shapes on [17/0] metal1");
    EXPECT_EQ(selected_shapes_line(0, "x"), "Selected 0 shapes on x");
    EXPECT_EQ(selection_limit_line(100, "[1/0] poly"), "Warning: selection exceeds limit of 100 polygons on [1/0] poly");
    // The limit prints as an unsigned value up to 4294967295.
    EXPECT_EQ(selection_limit_line(4294967295u, "c"), "Warning: selection exceeds limit of 4294967295 polygons on c");
    EXPECT_STREQ(selection_error_line, "Selection: Unknown error!");
}

TEST(SelectionReport, ShapeLinesInTheirFormats)
{
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"rectangle: blanks inside the parentheses", selection_rect_line({-5, 0, 10, 20}),
         "( -5 0, 10 20 ) : width = 15, height = 20"},
        {"rectangle wider than the int range", selection_rect_line({-2147483647 - 1, 0, 2147483647, 1}),
         "( -2147483648 0, 2147483647 1 ) : width = 4294967295, height = 1"},
        {"axis-parallel box, first edge vertical", selection_box_line(box({5, 5}, {5, 15}, {-5, 15}, {-5, 5})),
         "(-5 5, 5 15) : width = 10, height = 10"},
        {"axis-parallel box, first edge horizontal", selection_box_line(box({0, 10}, {4, 10}, {4, 8}, {0, 8})),
         "(0 8, 4 10) : width = 4, height = 2"},
        {"turned box", selection_box_line(box({0, 0}, {10, 2}, {8, 12}, {-2, 10})),
         "{ 0 0, 10 2, 8 12, -2 10 } : BBox = (-2 0, 10 12), width = 12, height = 12"},
        {"polygon", selection_polygon_line(Poly{{0, 0}, {6, 0}, {0, 3}}),
         "{ 0 0, 6 0, 0 3 } : BBox = (0 0, 6 3), width = 6, height = 3"},
        {"axis-parallel four-vertex polygon keeps the polygon form",
         selection_polygon_line(Poly{{0, 0}, {4, 0}, {4, 2}, {0, 2}}),
         "{ 0 0, 4 0, 4 2, 0 2 } : BBox = (0 0, 4 2), width = 4, height = 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.line, c.expected) << c.name;
}

TEST(SelectionReport, ListLinesGoRectanglesThenBoxesThenPolygons)
{
    // Shapes go in as polygon, box, rectangle; the listing below comes out in the reverse kind
    // order.
    SelectionInserter list(10);
    list.insert(Poly{{0, 0}, {2, 0}, {0, 2}});
    list.insert(box({0, 0}, {1, 0}, {1, 1}, {0, 1}));
    list.insert(Rect(1, 2, 3, 4));
    EXPECT_EQ(selection_shape_lines(list), (std::vector<std::string>{
                                               "( 1 2, 3 4 ) : width = 2, height = 2",
                                               "(0 0, 1 1) : width = 1, height = 1",
                                               "{ 0 0, 2 0, 0 2 } : BBox = (0 0, 2 2), width = 2, height = 2",
                                           }));
}

TEST(SelectionReport, ThresholdIsFourPixelsTruncatedWithTheScreenFilterOnly)
{
    struct Case {
        bool filter;
        double scale;
        int threshold;
    };
    const Case cases[] = {
        {false, 2.6, 0}, {true, 2.6, 10}, {true, 0.2, 0}, {true, 1.0, 4}, {true, 1e12, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selection_threshold(c.filter, c.scale), c.threshold) << c.filter << " " << c.scale;
}

} // namespace
} // namespace TD::Lithoscan
