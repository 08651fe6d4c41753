/*
 * Checks the ASCII BOUNDARY rule one element at a time. RECT corners are stored as a rectangle
 * with its corners put in order, and XY lists are stored as polygons. Both go under a 32-bit layer
 * key, which is the datatype shifted 16 bits and ORed with the layer. Each case parses into a
 * fresh TOP view and compares the cell summary; a match also checks the stop offset marked by '|'.
 */
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/boundary.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/gds_ascii/cell_summary.h"
#include "tests/gds_ascii/text_input.h"
#include "tests/support/case_names.h"

namespace TD::GdsAsc {
namespace {

using test::MarkedText;
using test::summary;
using test::TextFile;

// One table row: the element text, whether it matches and the summary of the cell afterwards.
struct ElementCase {
    // The element without its ";"; '|' marks the stop of a match.
    const char* text;
    bool matched;
    // What the cell holds afterwards.
    const char* stored;
};

class Boundary : public ::testing::TestWithParam<ElementCase> {};

TEST_P(Boundary, StoresRectanglesAndPolygonsUnderTheLayerKey)
{
    const MarkedText input(GetParam().text);
    const TextFile file(input.text);
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    const Match m = file.parse(BoundaryRule(&view));
    ASSERT_EQ(m.matched, GetParam().matched);
    // Only a match has a stop to check; every failing row expects the cell to be left empty.
    if (m.matched) {
        EXPECT_EQ(m.stop.position(), input.stop);
    }
    EXPECT_EQ(summary(view.cell), GetParam().stored);
}

// Worked keys: layer 5 with datatype 3 gives 3 * 65536 + 5 = 196613. Layer 65537 with datatype 0
// and layer 1 with datatype 1 both give 65537. A layer of -1 becomes 4294967295, and 4294967297
// becomes 1. EF=65540 leaves the key alone. Reversed RECT corners (10 20, 0 0) are stored as (0 0,
// 10 20).
INSTANTIATE_TEST_SUITE_P(
    Elements, Boundary,
    ::testing::Values(
        ElementCase{"BOUNDARY 5 3 RECT (0 0, 10 20)| ;", true, "196613 rect (0 0, 10 20)"},
        ElementCase{"BOUNDARY EF=1 PLEX=2 5 0 RECT (10 20, 0 0)", true, "5 rect (0 0, 10 20)"},
        ElementCase{"BOUNDARY 5 0 RECT (0 0, 0 20)", true, "5 rect (0 0, 0 20)"},
        ElementCase{"BOUNDARY 5 0 RECT (-70000 0, -65537 20)", true, "5 rect (-70000 0, -65537 20)"},
        ElementCase{"BOUNDARY 5 0 XY 4 (0 0, 10 0, 10 10, 0 10)", true, "5 polygon 0 0, 10 0, 10 10, 0 10"},
        ElementCase{"BOUNDARY EF=0 PLEX=5 2 3\n  XY 5 (0 0, 100 0, 100 100, 0 100, 0 0)", true,
                    "196610 polygon 0 0, 100 0, 100 100, 0 100, 0 0"},
        ElementCase{"BOUNDARY 5 0 XY 2 (0 0, 10 10)", true, "5 polygon 0 0, 10 10"},
        // Polygons without area are dropped; the element still matches.
        ElementCase{"BOUNDARY 5 0 XY 2 (0 0, 10 0)", true, ""},
        ElementCase{"BOUNDARY 5 0 XY 0 ()", true, ""},
        ElementCase{"BOUNDARY 5 0 (3 4)", true, ""},
        // The layer key is a plain OR: no masking.
        ElementCase{"BOUNDARY 65537 0 RECT (0 0, 1 1)", true, "65537 rect (0 0, 1 1)"},
        ElementCase{"BOUNDARY 1 1 RECT (0 0, 1 1)", true, "65537 rect (0 0, 1 1)"},
        ElementCase{"BOUNDARY -1 0 RECT (0 0, 1 1)", true, "4294967295 rect (0 0, 1 1)"},
        ElementCase{"BOUNDARY 4294967297 0 RECT (0 0, 1 1)", true, "1 rect (0 0, 1 1)"},
        ElementCase{"BOUNDARY EF=65540 1 0 RECT (0 0, 1 1)", true, "1 rect (0 0, 1 1)"},
        // Positional numbers follow one space byte, then any blanks.
        ElementCase{"BOUNDARY \n 1 0 RECT (0 0, 1 1)", true, "1 rect (0 0, 1 1)"},
        ElementCase{"BOUNDARY 1\t0 RECT (0 0, 1 1)", false, ""},
        ElementCase{"BOUNDARY\t1 0 RECT (0 0, 1 1)", false, ""},
        ElementCase{"BOUNDARY EF=1\n1 0 RECT (0 0, 1 1)", false, ""},
        ElementCase{"BOUNDARY 5 RECT (0 0, 1 1)", false, ""},
        ElementCase{"BOUNDARY PLEX=1 EF=2 1 0 RECT (0 0, 1 1)", false, ""},
        ElementCase{"boundary 1 0 RECT (0 0, 1 1)", false, ""},
        ElementCase{"BOUNDARY 1 0 XY 2 (0 0 , 1 1)", false, ""},
        ElementCase{"BOUNDARY 1 0", false, ""}),
                         TD::test::CaseName());

// A rule bound to no view still checks the grammar. The stop, 28, lies just after the closing
// parenthesis and before " ;".
TEST(Boundary, UnboundRuleParsesAndStoresNothing)
{
    const TextFile file("BOUNDARY 1 0 RECT (0 0, 1 1) ;");
    const Match m = file.parse(BoundaryRule(nullptr));
    EXPECT_TRUE(m.matched);
    EXPECT_EQ(m.stop.position(), 28);
}

} // namespace
} // namespace TD::GdsAsc
