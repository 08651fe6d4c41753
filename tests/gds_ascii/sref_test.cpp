/*
 * Tests the SREF element rule, which reads a placement and stores it in the cell view the rule is
 * bound to. Each row runs through a temporary file and checks whether it matched, where it
 * stopped, and the summary of the placing cell. A match must also leave one placeholder cell "pad"
 * in the layout, placed once. A failed match must leave no cells in the layout at all. Separate
 * tests cover a 360 degree angle, two placements sharing one placeholder, and a rule bound to no
 * view.
 */
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/sref.h"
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

// One row: the marked element text, whether it should match, and the expected summary of the
// placing cell (empty when nothing is stored).
struct SrefCase {
    // The element without its ";"; '|' marks the stop of a match.
    const char* text;
    bool matched;
    const char* stored;
};

class Sref : public ::testing::TestWithParam<SrefCase> {};

TEST_P(Sref, PlacesTheNamedCellAtTheFirstPoint)
{
    // MarkedText removes the '|' and keeps its offset, so input.stop is the expected stop; with no
    // marker it is the end of the text.
    const MarkedText input(GetParam().text);
    const TextFile file(input.text);
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    const Match m = file.parse(SrefRule(&view));
    // Asserted rather than expected, so a wrong match result never goes on to the stop and
    // placeholder checks.
    ASSERT_EQ(m.matched, GetParam().matched);
    EXPECT_EQ(summary(view.cell), GetParam().stored);
    if (m.matched) {
        EXPECT_EQ(m.stop.position(), input.stop);
        // The placeholder is looked up by name in the layout, not in the placing cell.
        const Lithoscan::CellView* placed = layout.find_cell("pad");
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->cell.placement_count, 1);
    } else {
        // Even a failure after the name has been read must not have created the "pad" placeholder.
        EXPECT_TRUE(layout.cells.empty()) << "a failed element makes no placeholder";
    }
}

// Worked example: STRANS=-32768 is 0x8000 as 16 bits, so bit 15 reflects ([1 0; 0 -1]). A=90 then
// rotates ([0 -1; 1 0]), and the product is the expected [0 1; 1 0]. 98304 wraps to the same
// 0x8000. STRANS=1 and 6 leave bit 15 clear, so they do not reflect. A=-270 and A=89.99995 give
// the same matrix as A=90, and A=0.00005 counts as no rotation.
INSTANTIATE_TEST_SUITE_P(
    Elements, Sref,
    ::testing::Values(
        SrefCase{"SREF pad (10 20)| ;", true, "place pad (10 20)"},
        // An identity matrix is stored as a plain placement.
        SrefCase{"SREF EF=0 PLEX=3 pad STRANS=0 (10 20)", true, "place pad (10 20)"},
        SrefCase{"SREF pad STRANS=0 A=0.00005 (0 0)", true, "place pad (0 0)"},
        SrefCase{"SREF pad STRANS=0 M=2 A=90 (0 0)", true, "place pad (0 0) [0 -2; 2 0]"},
        SrefCase{"SREF pad\n  STRANS = -32768\n  M = 2\n  A = 90 (3000 0)", true, "place pad (3000 0) [0 2; 2 0]"},
        SrefCase{"SREF pad STRANS=-32768 A=90 (0 0)", true, "place pad (0 0) [0 1; 1 0]"},
        // Only bit 15 of STRANS reflects; 16-bit values wrap.
        SrefCase{"SREF pad STRANS=32768 (0 0)", true, "place pad (0 0) [1 0; 0 -1]"},
        SrefCase{"SREF pad STRANS=33280 (0 0)", true, "place pad (0 0) [1 0; 0 -1]"},
        SrefCase{"SREF pad STRANS=98304 (0 0)", true, "place pad (0 0) [1 0; 0 -1]"},
        SrefCase{"SREF pad STRANS=1 A=90 (0 0)", true, "place pad (0 0) [0 -1; 1 0]"},
        SrefCase{"SREF pad STRANS=6 (0 0)", true, "place pad (0 0)"},
        SrefCase{"SREF pad STRANS=0 A=-270 (0 0)", true, "place pad (0 0) [0 -1; 1 0]"},
        SrefCase{"SREF pad STRANS=0 A=89.99995 (0 0)", true, "place pad (0 0) [0 -1; 1 0]"},
        SrefCase{"SREF pad STRANS=0 A=-180 (0 0)", true, "place pad (0 0) [-1 0; 0 -1]"},
        SrefCase{"SREF pad STRANS=0 M=-1.5 (0 0)", true, "place pad (0 0) [-1.5 0; 0 -1.5]"},
        SrefCase{"SREF pad STRANS=0 M=2.5e-1 (0 0)", true, "place pad (0 0) [0.25 0; 0 0.25]"},
        SrefCase{"SREF pad XY 1 (5 6)", true, "place pad (5 6)"},
        SrefCase{"SREF pad XY 2 (5 6, 7 8)", true, "place pad (5 6)"},
        SrefCase{"SREF pad RECT (1 2, 3 4)", true, "place pad (1 2)"},
        // M and A exist only after STRANS, M before A; a part that fails
        // half way consumes nothing, and the coordinates then fail on it.
        SrefCase{"SREF pad M=2 (0 0)", false, ""}, SrefCase{"SREF pad A=90 (0 0)", false, ""},
        SrefCase{"SREF pad STRANS=0 A=90 M=2 (0 0)", false, ""},
        SrefCase{"SREF pad STRANS=0 M= (0 0)", false, ""}, SrefCase{"SREF pad STRANS= (0 0)", false, ""},
        SrefCase{"SREF pad", false, ""}, SrefCase{"SREF pad XY 0 ()", false, ""},
        SrefCase{"SREF PLEX=1 EF=1 pad (0 0)", false, ""}, SrefCase{"sref pad (0 0)", false, ""}),
                         TD::test::CaseName());

// Unlike A=0.00005, a full turn is not folded back into a plain placement. The element lands in
// transformed_instances even though its matrix is the identity.
TEST(Sref, AngleOf360IsATransformedPlacement)
{
    const TextFile file("SREF pad STRANS=0 A=360 (0 0)");
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    ASSERT_TRUE(file.parse(SrefRule(&view)).matched);
    // Plain placements and placements with a matrix are kept in two separate lists on the cell.
    EXPECT_TRUE(view.cell.instances.empty());
    EXPECT_EQ(view.cell.transformed_instances.size(), 1u);
}

// Two placements of one name must resolve to the same Cell object, whether stored plain or
// transformed, and each placement adds one to its placement_count.
TEST(Sref, PlaceholderIsSharedByEveryPlacement)
{
    const TextFile file("SREF pad (0 0) SREF pad STRANS=0 A=90 (5 5)");
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    const Match first = file.parse(SrefRule(&view));
    ASSERT_TRUE(first.matched);
    // A fresh rule bound to the same view continues from where the first element stopped, up to
    // the end of the file.
    ASSERT_TRUE(SrefRule(&view).parse(first.stop, file.end()).matched);
    // Only "pad" is in the layout: the second SREF found the existing placeholder and did not
    // create another.
    ASSERT_EQ(layout.cells.size(), 1u);
    const Lithoscan::Cell* pad = &layout.find_cell("pad")->cell;
    EXPECT_EQ(view.cell.instances.at(0).cell, pad);
    EXPECT_EQ(view.cell.transformed_instances.at(0).cell, pad);
    EXPECT_EQ(pad->placement_count, 2);
}

// With no view, the rule still has to walk the whole STRANS/A syntax to match. There is nothing
// stored to inspect.
TEST(Sref, UnboundRuleParsesAndStoresNothing)
{
    const TextFile file("SREF pad STRANS=0 A=90 (0 0) ;");
    EXPECT_TRUE(file.parse(SrefRule(nullptr)).matched);
}

} // namespace
} // namespace TD::GdsAsc
