/*
 * Tests the TEXT element rule and the quoted-string rule it uses. Each row parses marked text
 * through a temporary file with TextRule bound to a view. It checks the match, the stop, the cell
 * summary, and that the layout recorded no warnings. The string is stored at the element's first
 * point under the layer number. The attributes are read and dropped, and the position is never
 * transformed.
 */
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/text.h"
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

// One row: marked element text, whether it should match, and the expected summary of the view's
// cell.
struct TextCase {
    // The element without its ";"; '|' marks the stop of a match.
    std::string text;
    bool matched;
    std::string stored;
};

class Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Text, StoresTheStringAtTheFirstPointUnderTheLayer)
{
    const MarkedText input(GetParam().text);
    const TextFile file(input.text);
    Lithoscan::GdsFile layout("memory");
    Lithoscan::CellView view("TOP", &layout);
    const Match m = file.parse(TextRule(&view));
    ASSERT_EQ(m.matched, GetParam().matched);
    if (m.matched) {
        // The stop is only checked on a match; failures are not positioned.
        EXPECT_EQ(m.stop.position(), input.stop);
    }
    // Checked for failures too: a failed element must store nothing.
    EXPECT_EQ(summary(view.cell), GetParam().stored);
    // No row may warn, including the failing ones.
    EXPECT_TRUE(layout.warnings.empty());
}

// The layer -1 is stored as 4294967295, wrapped to 32 unsigned bits. TYPE is required, and PRES
// must come before PT. After the keyword TEXT there must be a space: a tab or a line end there
// fails, yet " \n" passes. An empty string fails. For RECT and XY forms, only the first written
// point is used.
INSTANTIATE_TEST_SUITE_P(
    Elements, Text,
    ::testing::Values(
        TextCase{"TEXT 5 TYPE=0 (100 -200) \"abc\"| ;", true, "5 text (100 -200) \"abc\""},
        // The text type never enters the key.
        TextCase{"TEXT 5 TYPE=3 (100 -200) \"abc\"", true, "5 text (100 -200) \"abc\""},
        TextCase{"TEXT 5 TYPE=0 PRES=5 PT=1 (0 0) \"a\"", true, "5 text (0 0) \"a\""},
        // Every attribute read and dropped; the position is not transformed.
        TextCase{"TEXT EF=1 PLEX=2 7 TYPE=0 PRES=5 PT=1 W=20 STRANS=32768 M=2 A=90 (10 20) \"x\"", true,
                 "7 text (10 20) \"x\""},
        TextCase{"TEXT EF=0 PLEX=1 6 TYPE=2 PRES=5 PT=0 W=-10 STRANS=0 M=2 A=45\n    RECT (30 40, 50 60) "
                 "\"clock in\"",
                 true, "6 text (30 40) \"clock in\""},
        TextCase{"TEXT 5 TYPE=0 RECT (1 2, 3 4) \"a\"", true, "5 text (1 2) \"a\""},
        TextCase{"TEXT 5 TYPE=0 RECT (3 4, 1 2) \"a\"", true, "5 text (3 4) \"a\""},
        TextCase{"TEXT 5 TYPE=0 XY 1 (7 8) \"a\"", true, "5 text (7 8) \"a\""},
        TextCase{"TEXT 5 TYPE=0 XY 2 (7 8, 9 10) \"a\"", true, "5 text (7 8) \"a\""},
        TextCase{"TEXT -1 TYPE=0 (0 0) \"a\"", true, "4294967295 text (0 0) \"a\""},
        TextCase{"TEXT    5 TYPE=0 (0 0) \"a\"", true, "5 text (0 0) \"a\""},
        // Everything between the quotes is kept, line breaks included.
        TextCase{"TEXT 5 TYPE=0 (0 0) \" two\r\nlines\t\"", true, "5 text (0 0) \" two\r\nlines\t\""},
        TextCase{"TEXT \n 5\n TYPE\n=\n0\n PRES = 1\n (0 0)\n \"a\"", true, "5 text (0 0) \"a\""},
        // A quote always ends the text.
        TextCase{"TEXT 5 TYPE=0 (0 0) \"a\"|b\" ;", true, "5 text (0 0) \"a\""},
        TextCase{"TEXT 5 (0 0) \"x\"", false, ""},
        TextCase{"TEXT 5 TYPE=0 PT=1 PRES=5 (0 0) \"x\"", false, ""},
        TextCase{"TEXT\t5 TYPE=0 (0 0) \"x\"", false, ""},
        TextCase{"TEXT\n5 TYPE=0 (0 0) \"x\"", false, ""},
        TextCase{"TEXT 5 TYPE=0 (0 0) \"\"", false, ""},
        TextCase{"TEXT 5 TYPE=0 (0 0) x", false, ""},
        TextCase{"TEXT 5 TYPE=0 \"x\"", false, ""},
        // No pair, no position.
        TextCase{"TEXT 5 TYPE=0 XY 0 () \"x\"", false, ""},
        // A string left open fails the element.
        TextCase{"TEXT 5 TYPE=0 (0 0) \"never closed ;\nENDSTR\nENDLIB\n", false, ""}),
                         TD::test::CaseName());

// The string never closes, with 100000 more bytes after it. The rule must fail and leave its
// target string exactly as it was.
TEST(TextString, OpenStringFailsWithoutTakingTheRestOfTheFile)
{
    const TextFile file(" \"abc ;\nENDSTR\nENDLIB\n" + std::string(100000, 'x'));
    std::string text = "untouched";
    EXPECT_FALSE(file.parse(TextStringRule(&text)).matched);
    EXPECT_EQ(text, "untouched");
}

// The leading line end and blank are skipped, and the stop of 7 lies just past the closing quote
// (1 + 1 + 1 + 3 + 1 bytes).
TEST(TextString, ClosedStringIsAssigned)
{
    const TextFile file("\n \"a b\"c");
    std::string text;
    const Match m = file.parse(TextStringRule(&text));
    ASSERT_TRUE(m.matched);
    // The "c" after the quote is left for whatever rule comes next.
    EXPECT_EQ(m.stop.position(), 7);
    EXPECT_EQ(text, "a b");
}

} // namespace
} // namespace TD::GdsAsc
