/*
 * Checks the ASCII AREF rule on single elements and on whole files. The rule spreads a cell over a
 * grid of columns and rows and lists the placements column by column. It must refuse bad counts,
 * bad point lists and a wrong keyword order. It must also refuse an array past the file's
 * placement budget before storing anything. Each table case parses one element into a fresh TOP
 * view and compares the cell summary and the log. A matched case must leave a placeholder for the
 * placed cell, with a placement count equal to the placements stored; a failed case leaves none.
 */
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/aref.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/gds_ascii/cell_summary.h"
#include "tests/gds_ascii/text_input.h"
#include "tests/support/ascii_writer.h"
#include "tests/support/case_names.h"

namespace TD::GdsAsc {
namespace {

using test::MarkedText;
using test::summary;
using test::TextFile;

// One table row: the element text, whether the rule matches, the cell's summary afterwards and the
// exact log text, which is empty when nothing is logged.
struct ArefCase {
    // The element without its ";"; '|' marks the stop of a match.
    const char* text;
    bool matched;
    const char* stored;
    const char* log;
};

class Aref : public ::testing::TestWithParam<ArefCase> {};

TEST_P(Aref, ExpandsColumnByColumn)
{
    // Takes out the '|' marker and keeps its offset as the expected stop.
    const MarkedText input(GetParam().text);
    const TextFile file(input.text);
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    // Parses just this element; the rule is bound to the view, so what it stores lands in
    // view.cell and what it logs in layout.log.
    const Match m = file.parse(ArefRule(&view));
    ASSERT_EQ(m.matched, GetParam().matched);
    EXPECT_EQ(summary(view.cell), GetParam().stored);
    EXPECT_EQ(layout.log.str(), GetParam().log);
    if (m.matched) {
        EXPECT_EQ(m.stop.position(), input.stop);
        const Lithoscan::CellView* placed = layout.find_cell("pad");
        ASSERT_NE(placed, nullptr);
        // Every stored placement, plain or transformed, is counted on the placed cell: six for a
        // 3:2 array.
        EXPECT_EQ(static_cast<std::size_t>(placed->cell.placement_count),
                  view.cell.instances.size() + view.cell.transformed_instances.size());
    } else {
        EXPECT_TRUE(layout.cells.empty()) << "a failed element makes no placeholder";
    }
}

// The column step is (P1 - P0) / columns and the row step is (P2 - P0) / rows. For COLROW=3:2 with
// (30 0) and (0 20), both steps are 10. In the rounding case, x = 10/3 and 20/3 are stored as 3
// and 7, and y = -5/2 = -2.5 is stored as -2. In the wide span, column 1 sits at -2e9 + 4e9/2 = 0.
// The count 4294967297, which is 2^32 + 1, yields one column.
INSTANTIATE_TEST_SUITE_P(
    Elements, Aref,
    ::testing::Values(
        ArefCase{"AREF pad COLROW=3:2 XY 3 (0 0, 30 0, 0 20)| ;", true,
                 "place pad (0 0); place pad (0 10); place pad (10 0); place pad (10 10); place pad (20 0); "
                 "place pad (20 10)",
                 ""},
        // Each step rounded from P0 afresh, halves upward.
        ArefCase{"AREF pad COLROW=3:2 XY 3 (0 0, 10 0, 0 -5)", true,
                 "place pad (0 0); place pad (0 -2); place pad (3 0); place pad (3 -2); place pad (7 0); "
                 "place pad (7 -2)",
                 ""},
        ArefCase{"AREF pad COLROW=2:1 XY 3 (0 0, 20 20, 0 0)", true, "place pad (0 0); place pad (10 10)", ""},
        ArefCase{"AREF pad COLROW = 1 : 1 XY 3 (5 5, 9 9, 7 7)", true, "place pad (5 5)", ""},
        ArefCase{"AREF EF=1 PLEX=2 pad\n COLROW=\n3\n:\n2\n XY 3 (0 5000, 3000 5000, 0 7000)", true,
                 "place pad (0 5000); place pad (0 6000); place pad (1000 5000); place pad (1000 6000); "
                 "place pad (2000 5000); place pad (2000 6000)",
                 ""},
        // The matrix turns the placed cell, not the array positions.
        ArefCase{"AREF pad STRANS=-32768 A=90 COLROW=2:1 XY 3 (0 0, 100 0, 0 0)", true,
                 "place pad (0 0) [0 1; 1 0]; place pad (50 0) [0 1; 1 0]", ""},
        // Spans beyond 32 bits are formed exactly.
        ArefCase{"AREF pad COLROW=2:1 XY 3 (-2000000000 0, 2000000000 0, 0 0)", true,
                 "place pad (-2000000000 0); place pad (0 0)", ""},
        // Counts outside 1..32767 make the element malformed.
        ArefCase{"AREF pad COLROW=0:4 XY 3 (0 0, 10 0, 0 10)", false, "", ""},
        ArefCase{"AREF pad COLROW=4:0 XY 3 (0 0, 10 0, 0 10)", false, "", ""},
        ArefCase{"AREF pad COLROW=32768:1 XY 3 (0 0, 10 0, 0 10)", false, "", ""},
        ArefCase{"AREF pad COLROW=-1:1 XY 3 (0 0, 10 0, 0 10)", false, "", ""},
        ArefCase{"AREF pad COLROW=4294967297:1 XY 3 (0 0, 10 0, 0 10)", true, "place pad (0 0)", ""},
        // Other than three points: the log line, no match.
        ArefCase{"AREF pad COLROW=2:2 XY 2 (0 0, 10 0)", false, "", "\n***invalid AREF, it has 2 points, expected 3\n"},
        ArefCase{"AREF pad COLROW=2:2 XY 4 (0 0, 10 0, 0 10, 1 1)", false, "",
                 "\n***invalid AREF, it has 4 points, expected 3\n"},
        ArefCase{"AREF pad COLROW=2:2 XY 0 ()", false, "", "\n***invalid AREF, it has 0 points, expected 3\n"},
        // A RECT or a bare point is no point list.
        ArefCase{"AREF pad COLROW=2:2 RECT (0 0, 10 10)", false, "", ""},
        ArefCase{"AREF pad COLROW=1:1 (0 0)", false, "", ""},
        ArefCase{"AREF pad COLROW=2,2 XY 3 (0 0, 10 0, 0 10)", false, "", ""},
        ArefCase{"AREF pad COLROW=2 2 XY 3 (0 0, 10 0, 0 10)", false, "", ""},
        ArefCase{"AREF pad XY 3 (0 0, 10 0, 0 10)", false, "", ""},
        ArefCase{"AREF pad COLROW=2:2 STRANS=0 XY 3 (0 0, 10 0, 0 10)", false, "", ""}),
                         TD::test::CaseName());

TEST(Aref, LargestArrayExpandsInFull)
{
    // P1 (32767 0) over 32767 columns gives a step of 1, so the last placement sits at 32766.
    const TextFile file("AREF pad COLROW=32767:1 XY 3 (0 0, 32767 0, 0 0)");
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    ASSERT_TRUE(file.parse(ArefRule(&view)).matched);
    ASSERT_EQ(view.cell.instances.size(), 32767u);
    EXPECT_EQ(view.cell.instances.back().offset, util::Point<int>(32766, 0));
    EXPECT_EQ(layout.find_cell("pad")->cell.placement_count, 32767);
}

// Logged when the number of columns times rows passes the limit: here 32767 x 32767 =
// 1,073,676,289, against 100,000,000.
constexpr const char* kBudgetLine =
    "Error: array of 32767 x 32767 placements exceeds the limit of 100000000 placements\n";

// A legal array of over a billion placements would take the process to
// many gigabytes: the file's budget fails it before anything is stored.
TEST(Aref, ArrayPastThePlacementBudgetFailsWithoutExpanding)
{
    const TextFile file("AREF pad COLROW=32767:32767 XY 3 (0 0, 32767 0, 0 32767)");
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    EXPECT_FALSE(file.parse(ArefRule(&view)).matched);
    EXPECT_EQ(layout.log.str(), kBudgetLine);
    EXPECT_TRUE(view.cell.instances.empty());
    EXPECT_TRUE(layout.cells.empty()) << "no placeholder for a refused array";
    // array_placements, the file's running count of array placements, stays untouched by the
    // refused array.
    EXPECT_EQ(layout.array_placements, 0u);
}

TEST(Aref, WholeFileWithAnArrayPastTheBudgetFailsWithTheLogLine)
{
    const auto layout = test::load_ascii(test::AsciiWriter()
                                             .header()
                                             .begin_structure("pad")
                                             .boundary_rect(1, 0, {0, 0, 1, 1})
                                             .end_structure()
                                             .begin_structure("TOP")
                                             .aref("pad", 32767, 32767, {0, 0}, {32767, 0}, {0, 32767})
                                             .end_structure()
                                             .end_library()
                                             .str());
    // Through GdsFile::read, the refusal makes the whole read fail, and the budget line appears
    // somewhere in the log.
    EXPECT_FALSE(layout->read_ok);
    EXPECT_NE(layout->log.str().find(kBudgetLine), std::string::npos) << layout->log.str();
    const Lithoscan::CellView* top = layout->find_cell("TOP");
    // TOP may be absent or left without placements; either way the array added nothing.
    EXPECT_TRUE(!top || top->cell.instances.empty());
}

TEST(Aref, WholeFileWithMillionPlacementArraysLoads)
{
    test::AsciiWriter w;
    w.header().begin_structure("pad").boundary_rect(1, 0, {0, 0, 1, 1}).end_structure().begin_structure("TOP");
    // Three 1000 x 1000 arrays with steps of 2 in both directions, stacked 5000 apart in y.
    for (int k = 0; k < 3; ++k)
        w.aref("pad", 1000, 1000, {0, k * 5000}, {2000, k * 5000}, {0, k * 5000 + 2000});
    const auto layout = test::load_ascii(w.end_structure().end_library().str());
    ASSERT_TRUE(layout->read_ok) << layout->log.str();
    EXPECT_EQ(layout->find_cell("TOP")->cell.instances.size(), 3000000u);
    // The budget counts across the whole file: the three arrays sum to 3,000,000, well under
    // 100,000,000, so all of them are stored.
    EXPECT_EQ(layout->array_placements, 3000000u);
}

} // namespace
} // namespace TD::GdsAsc
