/*
 * Checks two line rules of the DSPF reader against tables of texts. The first is the node-name
 * rule. Where a name ends depends on the divider, delimiter and finger characters set through
 * set_node_chars. The second is the skipped-lines rule. parse_text runs a rule over a text and
 * gives back a Stop, which holds the matched flag and the byte offset where the rule stopped. The
 * name rule is run twice per row: once with a target name and pool, and once without a target,
 * which must stop at the same offset.
 */
#include <gtest/gtest.h>
#include <string>

#include "dspf/line_rules.h"
#include "tests/dspf/dspf_support.h"

using namespace TD::Lithoscan;
using TD::test::parse_text;
using TD::test::set_node_chars;
using TD::test::Stop;

namespace {

using DspfNodeName = TD::test::DspfTest;
using DspfSkipLines = TD::test::DspfTest;

// Each row expects the rule to stop exactly at the length of the expected name. For example,
// "X1/M2:D rest" with '/' and ':' stops at offset 7, before the blank. Every row expects a match,
// even the rows that give the empty name at offset 0.
TEST_F(DspfNodeName, HeaderCharactersDecideWhereANameEnds)
{
    struct Row {
        char divider;
        char delimiter;
        char finger;
        std::string text;
        std::string name;
    };
    const Row rows[] = {
        {'/', ':', 0, "X1/M2:D", "X1/M2:D"},
        {'/', ':', 0, "X1/M2:D rest", "X1/M2:D"},
        // Without header characters the slash ends the name.
        {0, 0, 0, "X1/M2:D", "X1"},
        {'/', 0, 0, "X1/M2:D", "X1/M2"},
        {0, ':', 0, "X1/M2:D", "X1"},
        // A divider after the last identifier is taken.
        {'/', 0, 0, "X1/ a", "X1/"},
        {'/', 0, 0, "X1//a", "X1/"},
        {0, 0, '~', "M1~2", "M1~2"},
        {0, 0, '~', "M1~", "M1"},
        {0, 0, '~', "M1~x", "M1"},
        {'/', ':', '~', "X1/M2~3:D)", "X1/M2~3:D"},
        // The pin delimiter needs an identifier and comes once.
        {0, ':', 0, "A:", "A"},
        {0, ':', 0, "a:b:c", "a:b"},
        {0, ':', 0, ":b", ":b"},
        // Nothing a name can begin with: the empty name.
        {'/', ':', '~', "[a", ""},
        {'/', ':', '~', "-a", ""},
        {'/', ':', '~', " a", ""},
        {'/', ':', '~', "", ""},
        // A character still 0 only matches a NUL byte.
        {0, 0, 0, std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("\"" + row.text + "\" divider " + std::string(1, row.divider) + " delimiter "
                     + std::string(1, row.delimiter) + " finger " + std::string(1, row.finger));
        // The characters are set before the rule is built for this row. The next test shows that
        // the rule copies them when it is constructed.
        set_node_chars(row.divider, row.delimiter, row.finger);
        DspfNamePool names;
        // The target starts as "old", so the empty-name rows prove that the rule overwrites it
        // with "" rather than leaving it alone.
        DspfName name = "old";
        EXPECT_EQ(parse_text(DspfNodeNameRule(&name, &names), row.text),
                  (Stop{true, static_cast<std::ptrdiff_t>(row.name.size())}));
        EXPECT_EQ(name, row.name);
        // Without a target the same text is only passed over.
        EXPECT_EQ(parse_text(DspfNodeNameRule(), row.text),
                  (Stop{true, static_cast<std::ptrdiff_t>(row.name.size())}));
    }
}

// The rule copies the header characters when it is made. Clearing them afterwards does not change
// the rule that already exists, which still reads all 7 bytes. A rule made after the clearing
// stops at the slash, at offset 2.
TEST_F(DspfNodeName, ReadsTheHeaderCharactersWhenMade)
{
    set_node_chars('/', ':');
    DspfNamePool names;
    DspfName name;
    const DspfNodeNameRule rule(&name, &names);
    set_node_chars(0, 0);
    EXPECT_EQ(parse_text(rule, "X1/M2:D"), (Stop{true, 7}));
    EXPECT_EQ(name, "X1/M2:D");
    EXPECT_EQ(parse_text(DspfNodeNameRule(&name, &names), "X1/M2:D"), (Stop{true, 2}));
}

// Each offset is where the last whole passed line ends. For example, "* comment\n" is 10 bytes,
// and "\n\n   \n" is 6 bytes. Device lines pass with letters of either case, even with no fields
// after the letter. Leading blanks are passed, but an indented star, a tab, a keyword bar or any
// other first character stops the rule in front of that line.
TEST_F(DspfSkipLines, PassesCommentDeviceAndBlankLinesAndStopsInFrontOfOthers)
{
    struct Row {
        const char* what;
        std::string text;
        std::ptrdiff_t stop;
    };
    const Row rows[] = {
        {"comment", "* comment\n*|NET", 10},
        {"double-star comment", "** FORMAT SPF\nR1", 14},
        {"device lines", "M1 a b\nm2\nD1 a\nd2\nX1 a b\nx2\n*|NET", 28},
        {"blank lines", "\n\n   \n*|NET", 6},
        {"lone star", "*\n.ENDS", 2},
        {"lone star at the end", "*", 1},
        {"comment, m device, spaces, lone star", "* note\nm1 d g s\n   \n*\n*|NET n 1", 22},
        {"indented comment", "  * indented\n", 2},
        {"indented comment after a comment", "* x\n  *|P", 6},
        {"tab", "\tM1\n", 0},
        {"CR LF", "* a\r\n   \r\nR1", 10},
        {"CR LF blank line", "\r\n\r\n.END", 4},
        {"keyword line", "*|NET", 0},
        {"device letter before bar", "M|x", 0},
        {"capacitor", "C1 a b 1\n", 0},
        {"resistor after comment", "*c\nR1 a b 1\n", 3},
        {"dot", ".SUBCKT", 0},
        {"empty", "", 0},
        {"comment without line feed", "* last line", 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row matches, the empty text too, so the stop offset is the only thing that differs
        // between rows.
        EXPECT_EQ(parse_text(DspfSkipLineRule{}, row.text), (Stop{true, row.stop}));
    }
}

} // namespace
