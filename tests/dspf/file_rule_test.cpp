/*
 * Tests DspfFileRule over whole DSPF texts: header lines in their fixed order, where a design line
 * may stand, global names, and subcircuits with their endings. Each test parses through
 * parse_file, which wraps parse_text around a rule that fills a Dspf document with cells and
 * global names, while header values go to the process-wide dspf_header. The DspfTest fixture
 * resets that header before and after each test. Expected stops are offsets that `at` finds from a
 * marker in the same text.
 */
#include <gtest/gtest.h>
#include <string>

#include "dspf/dspf.h"
#include "dspf/file_rule.h"
#include "tests/dspf/dspf_support.h"

using namespace TD::Lithoscan;
using TD::test::parse_text;
using TD::test::Stop;

namespace {

using DspfFileGrammar = TD::test::DspfTest;

// Every header line in the order the rule reads them, each with a distinct value, so a value
// stored in the wrong field shows.
const std::string full_header = "*|DSPF 1.3\n*|DATE \"Sat Dec 12 2026\"\n*|VENDOR \"Vendor\"\n*|PROGRAM \"extractor\"\n"
                                "*|VERSION \"2.1\"\n*|DESIGN \"top\"\n*|DIVIDER /\n*|DELIMITER :\n"
                                "*|DeviceFingerDelim \"~\"\n*|BUSBIT []\n";

// The offset of the first `marker` in `text`; the text's size without one.
std::ptrdiff_t at(const std::string& text, const char* marker = nullptr)
{
    // With no marker the parse is expected to take the whole text.
    if (!marker)
        return static_cast<std::ptrdiff_t>(text.size());
    const auto found = text.find(marker);
    // A marker missing from the text fails the test here instead of yielding npos as an offset.
    EXPECT_NE(found, std::string::npos) << marker;
    return static_cast<std::ptrdiff_t>(found);
}

Stop parse_file(const std::string& text, Dspf& document)
{
    return parse_text(DspfFileRule(&document), text);
}

TEST_F(DspfFileGrammar, ReadsEveryHeaderLineInItsPlace)
{
    Dspf document;
    EXPECT_EQ(parse_file(full_header, document), (Stop{true, at(full_header)}));
    // Expected values in DspfHeader field order: version number, design, date, vendor, program,
    // version, divider, delimiter, finger delimiter, busbit open and close.
    TD::test::expect_header(dspf_header, {1.3, "top", "Sat Dec 12 2026", "Vendor", "extractor", "2.1", '/', ':', '~',
                                          '[', ']'});
}

TEST_F(DspfFileGrammar, DesignIsAlsoReadRightAfterTheDspfLine)
{
    struct Row {
        const char* what;
        std::string text;
        const char* stop_marker;
        std::string design;
        std::string date;
    };
    const Row rows[] = {
        {"bare word, as extractors write it", "*\n*|DSPF 1.3\n*|DESIGN ARRAY_CMP_T1\n*|DATE \"d\"\n*|DIVIDER /\n",
         nullptr, "ARRAY_CMP_T1", "d"},
        {"quoted", "*|DSPF\n*|DESIGN \"a b\"\n*|DATE \"d\"\n", nullptr, "a b", "d"},
        {"bare word in its listed place", "*|DSPF\n*|DATE \"d\"\n*|DESIGN top\n*|DIVIDER /\n", nullptr, "top", "d"},
        {"on the line of the version", "*|DSPF 1.3 *|DESIGN top\n*|DATE \"d\"\n", nullptr, "top", "d"},
        // Read at most once: a second design line stops the parse.
        {"repeated in its listed place", "*|DSPF\n*|DESIGN a\n*|DATE \"d\"\n*|DESIGN b\n", "*|DESIGN b", "a", "d"},
        {"repeated right away", "*|DSPF\n*|DESIGN a\n*|DESIGN b\n", "*|DESIGN b", "a", ""},
        {"empty quotes", "*|DSPF\n*|DESIGN \"\"\n", "*|DESIGN", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The fixture resets the header only once per test, so each row resets it again; otherwise
        // a design or date read by an earlier row would carry over.
        TD::Lithoscan::reset_dspf_header();
        Dspf document;
        // A null stop_marker means the whole text is expected to parse.
        EXPECT_EQ(parse_file(row.text, document), (Stop{true, at(row.text, row.stop_marker)}));
        EXPECT_EQ(dspf_header.design, row.design);
        EXPECT_EQ(dspf_header.date, row.date);
    }
}

TEST_F(DspfFileGrammar, HeaderLinesOutOfOrderOrMalformedStopTheParse)
{
    struct Row {
        const char* what;
        std::string text;
        const char* stop_marker;
    };
    const Row rows[] = {
        {"lower-case keyword", "*|DSPF\n*|date \"d\"\n", "*|date"},
        {"empty quotes", "*|DSPF\n*|DATE \"\"\n", "*|DATE"},
        {"repeated line", "*|DSPF\n*|DATE \"a\"\n*|DATE \"b\"\n", "*|DATE \"b"},
        {"out of order", "*|DSPF\n*|VENDOR \"v\"\n*|DATE \"d\"\n", "*|DATE"},
        {"unknown keyword line", "*|DSPF\n*|FOO 1\n", "*|FOO"},
        {"trailing word", "*|DSPF\n*|VENDOR \"v\" extra\n", "extra"},
        {"no DSPF line", "*|DATE \"d\"\n", "*|DATE"},
        {"tab before the DSPF line", "\t*|DSPF\n", "\t"},
        // The header fails at the "*", and the ending's skipped lines take
        // the comment.
        {"indented comment before the DSPF line", "  * c\n*|DSPF\n", "*|DSPF"},
        {"busbit with a blank between", "*|DSPF\n*|BUSBIT [ ]\n", "]"},
        {"global line with three names", "*|DSPF\n.GLOBAL a b c\n", "c\n"},
        {"mixed-case global", "*|DSPF\n.Global a\n", ".Global"},
        {"comment after one global name", "*|DSPF\n.GLOBAL vdd\n* word\n", "word"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Dspf document;
        // Every row still reports a match: a bad header line only moves the stop back to it, and
        // no cell is made.
        EXPECT_EQ(parse_file(row.text, document), (Stop{true, at(row.text, row.stop_marker)}));
        EXPECT_TRUE(document.cells.empty());
    }
}

TEST_F(DspfFileGrammar, HeaderValuesAndGlobalNames)
{
    Dspf document;
    // The divider is read from the line after its keyword, and a quoted blank is kept as a space
    // for the finger delimiter.
    const std::string text = "*|DSPF\n*|DIVIDER\n/\n*|DeviceFingerDelim \" \"\n.global vdd vss\n";
    EXPECT_EQ(parse_file(text, document), (Stop{true, at(text)}));
    EXPECT_EQ(dspf_header.divider, '/');
    EXPECT_EQ(dspf_header.finger_delimiter, ' ');
    EXPECT_EQ(document.first_global, "vdd");
    EXPECT_EQ(document.second_global, "vss");

    // Without a number the version stays as it was.
    dspf_header.version_number = 5;
    Dspf one_name;
    // 19 is the whole text: "*|DSPF\n" (7 bytes) plus ".GLOBAL vdd\n" (12).
    EXPECT_EQ(parse_file("*|DSPF\n.GLOBAL vdd\n", one_name), (Stop{true, 19}));
    EXPECT_EQ(dspf_header.version_number, 5);
    EXPECT_EQ(one_name.first_global, "vdd");
    EXPECT_EQ(one_name.second_global, "");

    Dspf star;
    // 25 is 11 + 12 + 2, just past "* ": the "*" of the next line is taken as the second global
    // name and the parse stops before "word".
    EXPECT_EQ(parse_file("*|DSPF 1.0\n.GLOBAL vdd\n* word\n", star), (Stop{true, 25}));
    EXPECT_EQ(dspf_header.version_number, 1.0);
    EXPECT_EQ(star.second_global, "*");

    Dspf busbit;
    // 18 is 7 + 11, at the "]": the blank is taken as the closing busbit character.
    EXPECT_EQ(parse_file("*|DSPF\n*|BUSBIT [ ]\n", busbit), (Stop{true, 18}));
    EXPECT_EQ(dspf_header.busbit_open, '[');
    EXPECT_EQ(dspf_header.busbit_close, ' ');
}

TEST_F(DspfFileGrammar, EndingsAndFailingSubcircuits)
{
    // `a` ends in a line feed and `b` does not, so rows that add text after `b` have to add their
    // own line feed.
    const std::string a = ".SUBCKT a\n*|GROUND_NET 0\nC1 a b 1\n.ENDS\n";
    const std::string b = ".SUBCKT b\n*|GROUND_NET 0\nR1 a b 1\n.ENDS";
    struct Row {
        const char* what;
        std::string text;
        Stop stop;
        std::size_t cells;
    };
    const std::string h = "*|DSPF\n";
    // In "only skipped lines", 15 is the full length (4 + 5 + 4 + 2 bytes). In "word after ENDS",
    // the +6 puts the stop on the word after ".ENDS ".
    const Row rows[] = {
        {"empty text", "", {true, 0}, 0},
        {"only skipped lines", "* c\nM1 a\n   \n*\n", {true, 15}, 0},
        {"ENDS without END", h + a, {true, at(h + a)}, 1},
        {"two subcircuits, END without line end", h + a + b + "\n.END", {true, at(h + a + b + "\n.END")}, 2},
        {"END with line ends and blanks", h + a + ".END\n  \r\n\n", {true, at(h + a + ".END\n  \r\n\n")}, 1},
        {"lower-case end", h + a + ".end\n", {true, at(h + a + ".end\n")}, 1},
        {"text after END", h + a + ".END\nX1 a b\n", {true, at(h + a + ".END\nX1 a b\n", "X1")}, 1},
        {"word after ENDS", h + ".SUBCKT a\n*|GROUND_NET 0\n.ENDS a\n" + b,
         {true, at(h + ".SUBCKT a\n*|GROUND_NET 0\n.ENDS a\n", ".ENDS a") + 6}, 1},
        // A subcircuit that began and broke off is an error wherever it
        // stopped; the cells before it stay.
        {"cut before ENDS", h + a + ".SUBCKT b\n*|GROUND_NET 0\nC1 a b 1\n",
         {false, at(h + a + ".SUBCKT b\n*|GROUND_NET 0\nC1 a b 1\n")}, 1},
        {"END in place of ENDS", h + a + ".SUBCKT b\n*|GROUND_NET 0\nC1 a b 1\n.END\n",
         {false, at(h + a + ".SUBCKT b\n*|GROUND_NET 0\nC1 a b 1\n.END\n", ".END\n")}, 1},
        {"unknown line in the second subcircuit", h + a + ".SUBCKT b\n*|GROUND_NET 0\nc1 a b 1\n.ENDS\n",
         {false, at(h + a + ".SUBCKT b\n*|GROUND_NET 0\nc1 a b 1\n.ENDS\n", "c1")}, 1},
        {"resistor without line feed", h + ".SUBCKT b\n*|GROUND_NET 0\nR1 a b 1",
         {false, at(h + ".SUBCKT b\n*|GROUND_NET 0\nR1 a b 1")}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Dspf document;
        // Stop compares both the matched flag and the offset, so a failing subcircuit must report
        // false at exactly the expected place.
        EXPECT_EQ(parse_file(row.text, document), row.stop);
        EXPECT_EQ(document.cells.size(), row.cells);
    }
}

} // namespace
