/*
 * Tests whole ASCII GDS libraries read through load_ascii, with structures appended after the
 * shared kAsciiHead header. Each test checks read_ok, the log, cells found by name and their shape
 * summaries. The log gets one line per structure name as it is read, then failure reports. Cases
 * cover placing a cell before it is defined, redefining a cell, unusual names, and failure
 * positions counted from the start of the failed structure. They also cover the 800-byte limit on
 * the shown buffer, a bad opening ending the structure list, placeholders outliving a failed
 * structure, zero-length paths and a large load.
 */
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/structure.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/gds_ascii/cell_summary.h"
#include "tests/support/ascii_writer.h"

namespace TD::GdsAsc {
namespace {

using test::kAsciiHead;
using test::library_report;
using test::load_ascii;
using test::summary;

// A well-formed timestamp pair, 36 bytes long. The malformed-opening test writes its own copy with
// a broken minute.
const std::string kStamp = "[2011/8/3 9:05:07, 2011/8/3 9:05:07]";

// Builds "STRUCT <stamp> name" on one line, then the body, then "ENDSTR". A non-empty body must
// bring its own line ends.
std::string structure(const std::string& name, const std::string& body)
{
    return "STRUCT " + kStamp + " " + name + "\n" + body + "ENDSTR\n";
}

// The exact text logged when a structure fails: the offset, then the shown buffer.
std::string structure_report(std::size_t position, const std::string& shown)
{
    return "struct record failed at position: " + std::to_string(position) + " from beginning\nBuffer:\n" + shown;
}

// A's SREF creates a placeholder for B, and B's later definition must fill that same object. That
// is why A's instance points straight at &b->cell.
TEST(Structure, PlacementBeforeDefinitionFillsThePlaceholder)
{
    const auto file = load_ascii(kAsciiHead + structure("A", "  SREF B (5 5) ;\n") +
                                 structure("B", "  BOUNDARY 1 0 RECT (0 0, 1 1) ;\n") + "ENDLIB\n");
    ASSERT_TRUE(file->read_ok);
    // Names are logged in reading order.
    EXPECT_EQ(file->log.str(), "A\nB\n");
    const Lithoscan::CellView* a = file->find_cell("A");
    const Lithoscan::CellView* b = file->find_cell("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->cell.instances.at(0).cell, &b->cell);
    EXPECT_EQ(summary(b->cell), "1 rect (0 0, 1 1)");
    EXPECT_EQ(b->cell.placement_count, 1);
}

// Redefining C keeps the cell count at two and replaces C's shapes in place. TOP's instance still
// points at C, and C's placement count stays one.
TEST(Structure, SecondDefinitionReplacesTheFirstInTheSameObject)
{
    const auto file = load_ascii(kAsciiHead + structure("C", "  BOUNDARY 1 0 RECT (0 0, 1 1) ;\n") +
                                 structure("TOP", "  SREF C (0 0) ;\n") +
                                 structure("C", "  BOUNDARY 2 0 RECT (0 0, 2 2) ;\n") + "ENDLIB\n");
    ASSERT_TRUE(file->read_ok);
    EXPECT_EQ(file->log.str(), "C\nTOP\nC\n");
    ASSERT_EQ(file->cells.size(), 2u);
    const Lithoscan::CellView* c = file->find_cell("C");
    EXPECT_EQ(summary(c->cell), "2 rect (0 0, 2 2)");
    EXPECT_EQ(file->find_cell("TOP")->cell.instances.at(0).cell, &c->cell);
    EXPECT_EQ(c->cell.placement_count, 1);
}

// The first name holds a quote, brackets and a semicolon. The second structure has no blank before
// its stamp, puts its name on the next line, has STRCLASS with no value, and puts ENDSTR and
// ENDLIB on one line.
TEST(Structure, NamesMayHoldAnyByteButBlanks)
{
    const auto file = load_ascii(kAsciiHead + structure("a\"b[c];", "") + "STRUCT" + kStamp +
                                 "\nEMPTY\nSTRCLASS\nENDSTR " + "ENDLIB");
    ASSERT_TRUE(file->read_ok);
    EXPECT_EQ(file->log.str(), "a\"b[c];\nEMPTY\n");
    ASSERT_NE(file->find_cell("EMPTY"), nullptr);
    EXPECT_EQ(summary(file->find_cell("EMPTY")->cell), "");
}

// One failure row, named by name for the test output.
struct FailureCase {
    const char* name;
    // The structures after the header; '|' marks the failure inside the
    // last structure, whose text starts at the first "STRUCT" after the
    // header (or right after the header for the first one).
    std::string structures;
    // The whole log after the header's own lines.
    std::string log_lines;
    // The buffer text the report is expected to show.
    const char* shown;
};

class StructureFailure : public ::testing::TestWithParam<FailureCase> {};

// Derives the expected offset from the '|' marker rather than hard-coding it, so changes to kStamp
// keep the cases valid.
TEST_P(StructureFailure, ReportsCountFromTheStartOfTheStructure)
{
    const FailureCase& c = GetParam();
    // The marker's offset in the marked text is also the failure offset in the stripped text,
    // since everything before it is unchanged.
    const std::size_t bar = c.structures.find('|');
    ASSERT_NE(bar, std::string::npos);
    const std::string structures = c.structures.substr(0, bar) + c.structures.substr(bar + 1);
    // rfind starting at bar finds the STRUCT that encloses the failure.
    const std::size_t last_struct = structures.rfind("STRUCT", bar);
    // The first structure's parse starts right after the second unit, before
    // the header's last line end; later ones at their "STRUCT".
    const std::size_t n = last_struct == structures.find("STRUCT") ? bar + 1 : bar - last_struct;
    const auto file = load_ascii(kAsciiHead + structures);
    EXPECT_FALSE(file->read_ok);
    const std::string expected = c.log_lines + structure_report(n, c.shown);
    // Only a prefix is compared, because a library-level report may follow the structure report.
    EXPECT_EQ(file->log.str().substr(0, expected.size()), expected);
}

// In NameMissing the name rule takes ENDSTR as the name, so ENDLIB is where the element list
// fails. InvalidAref logs its own warning line before the structure name. CrLf input shows the
// '\r' in the buffer.
INSTANTIATE_TEST_SUITE_P(
    Failures, StructureFailure,
    ::testing::Values(
        FailureCase{"UnknownElement", "STRUCT " + kStamp + " A\n  BOUNDARY 1 0 (0 0) ;\n  |FOO 1 2\nENDSTR\nENDLIB\n",
                    "A\n", "FOO 1 2"},
        FailureCase{"SecondStructureCountsFromItsStruct",
                    structure("A", "") + "\n\nSTRUCT " + kStamp + " B\n  |BOUNDARY 1 0 RECT (0 0, 1 1)\nENDSTR\n",
                    "A\nB\n", "BOUNDARY 1 0 RECT (0 0, 1 1)"},
        FailureCase{"ValueAfterStrclass", "STRUCT " + kStamp + " A\nSTRCLASS |5 more text\nENDSTR\nENDLIB\n", "A\n",
                    "5 more text"},
        FailureCase{"EndOfFileAfterTheLastElement", "STRUCT " + kStamp + " A\n  BOUNDARY 1 0 (0 0) ;\n|", "A\n", ""},
        FailureCase{"EndOfFileInsideAnElement", "STRUCT " + kStamp + " A\n  |BOUNDARY 1 0 RECT (0 0,", "A\n",
                    "BOUNDARY 1 0 RECT (0 0,"},
        // Without a name, ENDSTR becomes the name.
        FailureCase{"NameMissing", "STRUCT " + kStamp + "\nENDSTR\n|ENDLIB\n", "ENDSTR\n", "ENDLIB"},
        FailureCase{"CrLfLineEnds", "STRUCT " + kStamp + " A\r\n  |FOO\r\nENDSTR\r\nENDLIB\r\n", "A\n", "FOO\r"},
        FailureCase{"InvalidAref", "STRUCT " + kStamp + " A\n  |AREF B COLROW=2:2 XY 2 (0 0, 1 1) ;\nENDSTR\n",
                    "\n***invalid AREF, it has 2 points, expected 3\nA\n", "AREF B COLROW=2:2 XY 2 (0 0, 1 1) ;"},
        FailureCase{"ArefCountOutOfRange",
                    "STRUCT " + kStamp + " A\n  |AREF B COLROW=0:2 XY 3 (0 0, 1 1, 2 2) ;\nENDSTR\n", "A\n",
                    "AREF B COLROW=0:2 XY 3 (0 0, 1 1, 2 2) ;"},
        FailureCase{"TextLeftOpen", "STRUCT " + kStamp + " A\n  |TEXT 1 TYPE=0 (0 0) \"open ;\nENDSTR\nENDLIB\n",
                    "A\n", "TEXT 1 TYPE=0 (0 0) \"open ;"},
        FailureCase{"BlankBeforeAnXyComma", "STRUCT " + kStamp + " A\n  |PATH 1 0 XY 2 (0 0 , 1 1) ;\nENDSTR\n",
                    "A\n", "PATH 1 0 XY 2 (0 0 , 1 1) ;"}),
    [](const ::testing::TestParamInfo<FailureCase>& case_info) { return std::string(case_info.param.name); });

// The line of 1000 'y' bytes starts at offset 46 and is reported at 47, as traced above, with only
// its first 800 bytes shown. The library report then points at the failed STRUCT, which starts
// right after the header.
TEST(Structure, ReportShowsAtMost800Bytes)
{
    const std::string line(1000, 'y');
    const auto file = load_ascii(kAsciiHead + "STRUCT " + kStamp + " A\n" + line + "\nENDSTR\nENDLIB\n");
    EXPECT_EQ(file->log.str(), "A\n" + structure_report(47, line.substr(0, 800)) +
                                   library_report(kAsciiHead.size(), "STRUCT " + kStamp + " A"));
}

// "9:0:07" fails the timestamp rule, so B's opening is not a structure. No structure report is
// written, only the library report at B's STRUCT. A, already read, is kept.
TEST(Structure, MalformedOpeningEndsTheListSilently)
{
    const std::string text =
        kAsciiHead + structure("A", "") + "STRUCT [2011/8/3 9:0:07, 2011/8/3 9:05:07] B\nENDSTR\nENDLIB\n";
    const auto file = load_ascii(text);
    EXPECT_FALSE(file->read_ok);
    EXPECT_EQ(file->log.str(),
              "A\n" + library_report(text.find("STRUCT [2011/8/3 9:0:"), "STRUCT [2011/8/3 9:0:07, 2011/8/3 9:05:07] B"));
    EXPECT_NE(file->find_cell("A"), nullptr);
    EXPECT_EQ(file->find_cell("B"), nullptr);
}

// A is discarded, but the placeholder its SREF made for X stays in the file with its placement
// counted.
TEST(Structure, FailedStructureKeepsThePlaceholdersItMade)
{
    const auto file = load_ascii(kAsciiHead + structure("A", "  SREF X (0 0) ;\n  FOO\n") + "ENDLIB\n");
    EXPECT_FALSE(file->read_ok);
    EXPECT_EQ(file->find_cell("A"), nullptr);
    const Lithoscan::CellView* x = file->find_cell("X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->cell.placement_count, 1);
}

// A one-point path with PT=2 and W=4 becomes a square extending half the width, 2, each way from
// (0 0). The PT=0 one-point path stores nothing. Two equal points with PT=4 store a degenerate
// rectangle. warnings is a set, so these zero-length paths leave the single code 1.
TEST(Structure, ZeroLengthPathsWarnOnce)
{
    const auto file = load_ascii(kAsciiHead +
                                 structure("A", "  PATH 1 0 PT=2 W=4 (0 0) ;\n  PATH 1 0 PT=0 (5 5) ;\n"
                                                "  PATH 2 0 PT=4 XY 2 (1 1, 1 1) ;\n") +
                                 "ENDLIB\n");
    ASSERT_TRUE(file->read_ok);
    EXPECT_EQ(file->warnings, (std::set<unsigned>{1}));
    EXPECT_EQ(summary(file->find_cell("A")->cell), "1 rect (-2 -2, 2 2); 2 rect (1 1, 1 1)");
}

// Only the first 300 log bytes are printed on failure, so a long log does not flood the output.
TEST(Structure, OneHundredThousandBoundariesLoad)
{
    const auto file = load_ascii(test::ascii_boundary_library(100000));
    ASSERT_TRUE(file->read_ok) << file->log.str().substr(0, 300);
    const Lithoscan::CellView* top = file->find_cell("TOP");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->cell.rect_count(), 75000u);
    EXPECT_EQ(top->cell.polygon_count(), 25000u);
    EXPECT_EQ(top->cell.layer_map.size(), 4u);
    EXPECT_EQ(top->cell.box(), Lithoscan::Rect(0, 0, 99980, 9980));
}

} // namespace
} // namespace TD::GdsAsc
