#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "gds_ascii/path.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "model/path_outline.h"
#include "tests/gds_ascii/cell_summary.h"
#include "tests/gds_ascii/text_input.h"
#include "tests/support/case_names.h"

namespace TD::GdsAsc {
namespace {

using test::MarkedText;
using test::summary;
using test::TextFile;

struct PathCase {
    // The element without its ";"; '|' marks the stop of a match.
    const char* text;
    bool matched;
    const char* stored;
    bool zero_length_warning;
};

struct PathRun {
    Lithoscan::GdsFile layout{"memory"};
    Lithoscan::CellView view{"TOP", &layout};
    Match match;

    explicit PathRun(const std::string& text)
    {
        const TextFile file(text);
        match = file.parse(PathRule(&view));
    }
};

class Path : public ::testing::TestWithParam<PathCase> {};

TEST_P(Path, OutlinesRectanglesOrNothing)
{
    const MarkedText input(GetParam().text);
    const PathRun run(input.text);
    ASSERT_EQ(run.match.matched, GetParam().matched);
    if (run.match.matched) {
        EXPECT_EQ(run.match.stop.position(), input.stop);
    }
    EXPECT_EQ(summary(run.view.cell), GetParam().stored);
    EXPECT_EQ(run.layout.warnings.count(1), GetParam().zero_length_warning ? 1u : 0u);
    EXPECT_LE(run.layout.warnings.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, Path,
    ::testing::Values(
        PathCase{"PATH 1 0 W=10 XY 2 (0 0, 100 0)| ;", true, "1 polygon 0 -5, 100 -5, 100 5, 0 5", false},
        PathCase{"PATH 1 0 PT=2 W=10 XY 2 (0 0, 100 0)", true, "1 polygon -5 -5, 105 -5, 105 5, -5 5", false},
        PathCase{"PATH 1 0 PT=1 W=10 XY 2 (0 0, 100 0)", true, "1 polygon -5 -5, 105 -5, 105 5, -5 5", false},
        PathCase{"PATH 1 0 PT=4 W=10 BGNEXTN=3 ENDEXTN=7 XY 2 (0 0, 100 0)", true,
                 "1 polygon -3 -5, 107 -5, 107 5, -3 5", false},
        // Type 0 ignores the extensions it is given.
        PathCase{"PATH 1 0 PT=0 W=10 BGNEXTN=3 ENDEXTN=7 XY 2 (0 0, 100 0)", true,
                 "1 polygon 0 -5, 100 -5, 100 5, 0 5", false},
        // A negative width exchanges the sides and pulls type 2 ends inward.
        PathCase{"PATH 1 0 PT=2 W=-10 XY 2 (0 0, 100 0)", true, "1 polygon 5 5, 95 5, 95 -5, 5 -5", false},
        // Extensions of types 1 and 2 are the integer W/2; the outline uses
        // W/2 exactly (2.5 rounds to 3 upward and to -2 downward).
        PathCase{"PATH 1 0 PT=2 W=5 XY 2 (0 0, 100 0)", true, "1 polygon -2 -2, 102 -2, 102 3, -2 3", false},
        PathCase{"PATH 3 0 PT=2 W=20 XY 3 (0 0, 500 0, 500 500)", true,
                 "3 polygon -10 -10, 510 -10, 510 510, 490 510, 490 10, -10 10", false},
        PathCase{"PATH 4 0 PT=4 W=10 BGNEXTN=5 ENDEXTN=15 XY 2 (0 1000, 800 1000)", true,
                 "4 polygon -5 995, 815 995, 815 1005, -5 1005", false},
        PathCase{"PATH 5 3 W=2 XY 2 (0 0, 0 10)", true, "196613 polygon 1 0, 1 10, -1 10, -1 0", false},
        // Consecutive repeats go before counting.
        PathCase{"PATH 1 0 W=10 XY 3 (0 0, 0 0, 100 0)", true, "1 polygon 0 -5, 100 -5, 100 5, 0 5", false},
        // One point left: warning 1, and a rectangle for types 1, 2 and 4
        // (extensions along x, the integer half width along y).
        PathCase{"PATH 1 0 PT=2 W=10 (50 60)", true, "1 rect (45 55, 55 65)", true},
        PathCase{"PATH 1 0 PT=1 W=5 XY 1 (0 0)", true, "1 rect (-2 -2, 2 2)", true},
        PathCase{"PATH 1 0 PT=2 W=-5 XY 1 (0 0)", true, "1 rect (-2 -2, 2 2)", true},
        PathCase{"PATH 1 0 PT=4 W=7 BGNEXTN=2 ENDEXTN=8 XY 2 (50 60, 50 60)", true, "1 rect (48 57, 58 63)", true},
        PathCase{"PATH 1 0 PT=4 XY 1 (5 5)", true, "1 rect (5 5, 5 5)", true},
        PathCase{"PATH 1 0 PT=0 W=10 XY 1 (50 60)", true, "", true},
        PathCase{"PATH 1 0 W=10 XY 3 (7 7, 7 7, 7 7)", true, "", true},
        // Corners far out stay in the int range.
        PathCase{"PATH 1 0 PT=4 W=2 BGNEXTN=10 ENDEXTN=10 (2147483647 -2147483648)", true,
                 "1 rect (2147483637 -2147483648, 2147483647 -2147483647)", true},
        // Other path types: matched, nothing stored, no warning.
        PathCase{"PATH 1 0 PT=3 W=10 XY 2 (0 0, 100 0)", true, "", false},
        PathCase{"PATH 1 0 PT=-1 W=10 XY 1 (0 0)", true, "", false},
        // No width on a straight line: an outline without area is dropped.
        PathCase{"PATH 1 0 XY 2 (0 0, 100 0)", true, "", false},
        PathCase{"PATH 1 0 XY 0 ()", true, "", false},
        // Attributes only in their order; a malformed one makes the
        // coordinates fail.
        PathCase{"PATH 1 0 W=10 PT=2 XY 2 (0 0, 100 0)", false, "", false},
        PathCase{"PATH 1 0 PT=x XY 2 (0 0, 100 0)", false, "", false},
        PathCase{"PATH 1 0 PT=2 W=10", false, "", false},
        PathCase{"PATH 1 XY 2 (0 0, 100 0)", false, "", false},
        PathCase{"PATH\t1 0 XY 2 (0 0, 100 0)", false, "", false}),
                         TD::test::CaseName());

// What the outline routine makes of a centre line, as a summary entry.
std::string outline_of(std::initializer_list<util::Point<double>> points, double width)
{
    util::Polygon<double> centre;
    for (const auto& p : points)
        centre.push_back(p);
    std::ostringstream out;
    out << "1 polygon " << util::Polygon<int>(Lithoscan::path_outline(centre, width, 0, 0));
    return out.str();
}

TEST(Path, RectFormIsAnOpenCentreLine)
{
    const PathRun run("PATH 1 0 W=2 RECT (0 0, 10 10)");
    ASSERT_TRUE(run.match.matched);
    EXPECT_EQ(summary(run.view.cell), outline_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2));
}

TEST(Path, RepeatsThatAreNotAdjacentStay)
{
    const PathRun run("PATH 1 0 W=10 XY 4 (0 0, 100 0, 100 100, 0 0)");
    ASSERT_TRUE(run.match.matched);
    EXPECT_EQ(summary(run.view.cell), outline_of({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, 10));
}

TEST(Path, BentLineWithoutWidthKeepsItsZeroAreaOutline)
{
    const PathRun run("PATH 1 0 XY 3 (0 0, 100 0, 100 100)");
    ASSERT_TRUE(run.match.matched);
    EXPECT_EQ(summary(run.view.cell), outline_of({{0, 0}, {100, 0}, {100, 100}}, 0));
    EXPECT_NE(summary(run.view.cell), "");
}

} // namespace
} // namespace TD::GdsAsc
