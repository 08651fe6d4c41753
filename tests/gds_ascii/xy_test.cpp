/*
 * Tests XyRule, which reads one of three coordinate forms into an XyShape. A bare "(x y)" gives a
 * point. "RECT" with two corners is expanded to a four-corner box. "XY n" with a list gives a
 * polygon, and its count is required but ignored. Each row checks the stored kind, its points
 * through points_of, and the stop offset. A failed parse must leave the shape kind_empty. Further
 * tests cover a null target and first_point on each form.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "gds_ascii/xy.h"
#include "tests/gds_ascii/text_input.h"
#include "tests/support/case_names.h"

namespace TD::GdsAsc {
namespace {

using Lithoscan::XyShape;
using test::MarkedText;
using test::TextFile;
using Point = util::Point<int>;

// One row: marked text, whether it should match, the expected kind, and the points in stored
// order.
struct XyCase {
    // '|' marks the expected stop of a match; failures are not positioned.
    const char* text;
    bool matched;
    int kind;
    std::vector<Point> points;
};

// Flattens any XyShape into a point list, so every row compares the same way. Any other kind gives
// an empty list.
std::vector<Point> points_of(const XyShape& xy)
{
    switch (xy.kind) {
    case XyShape::kind_point:
        return {xy.point()};
    case XyShape::kind_box:
        // A box is kept as its four corners in v.
        return {xy.box().v.begin(), xy.box().v.end()};
    case XyShape::kind_polygon:
        return {xy.polygon().begin(), xy.polygon().end()};
    default:
        return {};
    }
}

class Coordinates : public ::testing::TestWithParam<XyCase> {};

TEST_P(Coordinates, FormsAndWhatTheyGive)
{
    const XyCase& c = GetParam();
    const MarkedText input(c.text);
    const TextFile file(input.text);
    XyShape xy;
    const Match m = file.parse(XyRule(&xy));
    ASSERT_EQ(m.matched, c.matched);
    if (!c.matched) {
        // A default XyShape is kind_empty, so this proves the failed parse never wrote to it.
        EXPECT_EQ(xy.kind, XyShape::kind_empty) << "a failed rule leaves its target alone";
        return;
    }
    EXPECT_EQ(m.stop.position(), input.stop);
    EXPECT_EQ(xy.kind, c.kind);
    EXPECT_EQ(points_of(xy), c.points);
}

// Worked example: RECT (10 10, 0 0) gives (10 10), (0 10), (0 0), (10 0), that is first, (x2 y1),
// second, (x1 y2), with no sorting. A comma after the last pair is accepted, but a blank before a
// comma fails. Numbers wrap at 32 bits: 4294967297 is 2^32 + 1, giving 1, and 2147483648 becomes
// INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Forms, Coordinates,
    ::testing::Values(
        XyCase{"RECT(0 0,10 10)", true, XyShape::kind_box, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        XyCase{" RECT ( 0 0 , 10 10 )| ;", true, XyShape::kind_box, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        // Corners stay as written.
        XyCase{"RECT (10 10, 0 0)", true, XyShape::kind_box, {{10, 10}, {0, 10}, {0, 0}, {10, 0}}},
        XyCase{"\n RECT\n(\n-1\n-2\n,\n3\n4\n)", true, XyShape::kind_box, {{-1, -2}, {3, -2}, {3, 4}, {-1, 4}}},
        // The count is required and ignored.
        XyCase{"XY 5 (0 0, 10 0, 10 10)", true, XyShape::kind_polygon, {{0, 0}, {10, 0}, {10, 10}}},
        XyCase{"XY 0 ()", true, XyShape::kind_polygon, {}},
        XyCase{"XY 5 (0 0, 100 0, 100 100, 0 100, 0 0)", true, XyShape::kind_polygon,
               {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}},
        XyCase{"XY 2 (0 0, 1 1,)", true, XyShape::kind_polygon, {{0, 0}, {1, 1}}},
        XyCase{"XY 2 (0 0, 1 1, )", true, XyShape::kind_polygon, {{0, 0}, {1, 1}}},
        XyCase{"XY 2 (0 0,\n\t1 1\n)", true, XyShape::kind_polygon, {{0, 0}, {1, 1}}},
        XyCase{"XY (0 0, 1 1)", false, 0, {}},
        XyCase{"XY 2 (0 0 , 1 1)", false, 0, {}},
        XyCase{"XY 2 (0 0, 1)", false, 0, {}},
        XyCase{"XY 2 (0 0, 1 1", false, 0, {}},
        XyCase{"xy 1 (0 0)", false, 0, {}},
        XyCase{"(5 -7)", true, XyShape::kind_point, {{5, -7}}},
        XyCase{" ( 5\n-7 )| x", true, XyShape::kind_point, {{5, -7}}},
        XyCase{"(5)", false, 0, {}},
        XyCase{"", false, 0, {}},
        // Numbers wrap at 32 bits.
        XyCase{"(4294967297 -4294967297)", true, XyShape::kind_point, {{1, -1}}},
        XyCase{"(2147483648 0)", true, XyShape::kind_point, {{-2147483647 - 1, 0}}}),
                         TD::test::CaseName());

// The stop of 15 is the length of "XY 2 (0 0, 1 1)": the rule does not take the " ;" after it. The
// blank before the comma still fails without a target.
TEST(Coordinates, NullTargetParsesAndStoresNothing)
{
    const TextFile file("XY 2 (0 0, 1 1) ;");
    const Match m = file.parse(XyRule(nullptr));
    EXPECT_TRUE(m.matched);
    EXPECT_EQ(m.stop.position(), 15);
    const TextFile broken("XY 2 (0 0 , 1 1) ;");
    EXPECT_FALSE(broken.parse(XyRule(nullptr)).matched);
}

// first_point gives the first written point of any form: (3 4) for RECT (3 4, 1 2), not the lower
// corner. It returns false when there is no point, as for an empty polygon or a default shape.
TEST(Coordinates, FirstPointOfEachForm)
{
    const auto first_of = [](const char* text, Point& p) {
        const TextFile file(text);
        XyShape xy;
        EXPECT_TRUE(file.parse(XyRule(&xy)).matched) << text;
        return first_point(xy, p);
    };
    Point p;
    ASSERT_TRUE(first_of("(7 8)", p));
    EXPECT_EQ(p, Point(7, 8));
    ASSERT_TRUE(first_of("RECT (3 4, 1 2)", p));
    EXPECT_EQ(p, Point(3, 4));
    ASSERT_TRUE(first_of("XY 2 (7 8, 9 10)", p));
    EXPECT_EQ(p, Point(7, 8));
    EXPECT_FALSE(first_of("XY 0 ()", p));
    EXPECT_FALSE(first_point(XyShape(), p));
}

} // namespace
} // namespace TD::GdsAsc
