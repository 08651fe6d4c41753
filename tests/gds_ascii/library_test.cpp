/*
 * Loads ASCII GDS text through load_ascii and checks the resulting GdsFile: read_ok, the version,
 * the library name, both units, the structures stored as cells, the warnings and the text log.
 * Example libraries cover every element kind and exporter output. A parameterised table drives
 * header cases in which a '|' marks where a failure must be reported, and library_report builds
 * the report text expected at that offset. Further tests check that a report shows at most 800
 * bytes and that reading a file from disk does not depend on is_ascii_gds accepting it.
 */
#include <gtest/gtest.h>
#include <string>

#include "gds_ascii/file_kind.h"
#include "gds_ascii/library.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "tests/gds_ascii/cell_summary.h"
#include "tests/gds_ascii/text_input.h"
#include "tests/support/ascii_examples.h"
#include "tests/support/test_paths.h"

namespace TD::GdsAsc {
namespace {

using test::kAsciiHead;
using test::library_report;
using test::load_ascii;
using test::summary;


// What both DEMOLIB examples share: read whole, the header stored and the
// three structure names logged.
void expect_demolib_read(const Lithoscan::GdsFile& file)
{
    EXPECT_TRUE(file.read_ok);
    EXPECT_EQ(file.version, 600);
    EXPECT_EQ(file.library_name, "DEMOLIB");
    EXPECT_EQ(file.db_in_user_units, 0.001);
    EXPECT_EQ(file.db_in_meters, 1e-09);
    // The log names each structure on its own line, in file order, as it is read.
    EXPECT_EQ(file.log.str(), "TOP\nLEAF\nEMPTY\n");
}

TEST(Library, EveryElementKindLoads)
{
    const auto file = load_ascii(test::kEveryElementLibrary);
    expect_demolib_read(*file);
    EXPECT_TRUE(file->warnings.empty());
    // Three cells, one per STRUCT, including EMPTY, which has no elements.
    ASSERT_EQ(file->cells.size(), 3u);

    const Lithoscan::CellView* top = file->find_cell("TOP");
    const Lithoscan::CellView* leaf = file->find_cell("LEAF");
    const Lithoscan::CellView* empty = file->find_cell("EMPTY");
    // ASSERT ends the test before the dereferences below if any lookup returned a null pointer.
    ASSERT_TRUE(top && leaf && empty);
    EXPECT_EQ(summary(top->cell),
              "1 rect (0 0, 1000 2000); "
              "3 polygon -10 -10, 510 -10, 510 510, 490 510, 490 10, -10 10; "
              "4 polygon -5 995, 815 995, 815 1005, -5 1005; "
              "5 text (10 20) \"VDD\"; 6 text (30 40) \"clock in\"; "
              "196610 polygon 0 0, 100 0, 100 100, 0 100, 0 0; "
              "place LEAF (2000 0); "
              "place LEAF (0 5000); place LEAF (0 6000); place LEAF (1000 5000); place LEAF (1000 6000); "
              "place LEAF (2000 5000); place LEAF (2000 6000); "
              "place LEAF (3000 0) [0 2; 2 0]");
    EXPECT_EQ(summary(leaf->cell), "10 rect (0 0, 100 50)");
    EXPECT_EQ(summary(empty->cell), "");
    // LEAF is the placeholder made by TOP's first SREF, filled in place.
    EXPECT_EQ(top->cell.instances.front().cell, &leaf->cell);
    EXPECT_EQ(top->cell.transformed_instances.front().cell, &leaf->cell);
    // Eight placements of LEAF are counted. They are the single SREF at (2000 0), the six array
    // positions of three columns by two rows, and the transformed one at (3000 0).
    EXPECT_EQ(leaf->cell.placement_count, 8);
}

TEST(Library, BoundaryNodeAndBoxLibraryLoads)
{
    const auto file = load_ascii(test::kBoundaryNodeBoxLibrary);
    expect_demolib_read(*file);
    ASSERT_EQ(file->cells.size(), 3u);
    // NODE and BOX leave no trace: no layers 7 or 8.
    EXPECT_EQ(summary(file->find_cell("TOP")->cell),
              "1 rect (0 0, 1000 2000); 196610 polygon 0 0, 100 0, 100 100, 0 100, 0 0");
    EXPECT_EQ(summary(file->find_cell("LEAF")->cell), "10 rect (0 0, 100 50)");
    EXPECT_EQ(summary(file->find_cell("EMPTY")->cell), "");
}

TEST(Library, ExporterOutputReadsBack)
{
    const auto file = load_ascii(test::kExportedLibrary);
    EXPECT_TRUE(file->read_ok);
    EXPECT_EQ(file->library_name, "MYLIB");
    EXPECT_EQ(summary(file->find_cell("TOP")->cell),
              "5 rect (0 0, 1000 2000); 5 text (10 20) \"VDD\"; 7 polygon 0 0, 100 0, 0 100");
}

TEST(Library, ExampleFilesAreRecognisedAsAscii)
{
    test::TempDir dir;
    // Pointers let the loop walk the two example strings without copying them.
    for (const std::string* text : {&test::kEveryElementLibrary, &test::kExportedLibrary}) {
        const std::string path = dir.write("example.gds", *text).string();
        EXPECT_TRUE(Lithoscan::is_ascii_gds(path));
        EXPECT_FALSE(Lithoscan::is_binary_gds(path));
    }
}

TEST(Library, FailureExampleGivesItsExactLog)
{
    const auto file = load_ascii("VERSION 600\n"
                                 "LIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07] L\n"
                                 "UNITS 0.001 1e-09\n"
                                 "STRUCT [2011/8/3 9:05:07, 2011/8/3 9:05:07] A\n"
                                 "  FOO 1 2\n"
                                 "ENDSTR\n"
                                 "ENDLIB\n");
    EXPECT_FALSE(file->read_ok);
    // Position 77 is 12 + 47 + 18, the lengths of the three header lines, so the library report
    // points at the start of the STRUCT line. That report follows the logged name A and the
    // structure's own report. Each Buffer excerpt runs to its line's end with no newline of its
    // own.
    EXPECT_EQ(file->log.str(), "A\nstruct record failed at position: 49 from beginning\nBuffer:\nFOO 1 2"
                               "parsing error, starting at position 77 from the beginning of the file.\nBuffer:\n"
                               "STRUCT [2011/8/3 9:05:07, 2011/8/3 9:05:07] A");
    // The structure that failed is not kept as a cell.
    EXPECT_TRUE(file->cells.empty());
    // The header is stored although the match failed.
    EXPECT_EQ(file->version, 600);
    EXPECT_EQ(file->library_name, "L");
    EXPECT_EQ(file->db_in_user_units, 0.001);
    EXPECT_EQ(file->db_in_meters, 1e-09);
}

struct HeaderCase {
    const char* name;
    // The file; on failure '|' marks the failure position.
    std::string text;
    bool read_ok;
    int version;
    const char* library;
    // Expected db_in_user_units and db_in_meters. Cases that fail before the units are stored
    // expect 0.
    double first_unit;
    double second_unit;
    // What the log holds before the report (structure lines), and the text
    // the report shows.
    std::string structure_lines;
    std::string shown;
};

class LibraryHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(LibraryHeader, StoresWhatItReadAndReportsFailures)
{
    const HeaderCase& c = GetParam();
    // input.text is what the loader reads, and input.stop is the offset that the '|' marks.
    const test::MarkedText input(c.text);
    const auto file = load_ascii(input.text);
    EXPECT_EQ(file->read_ok, c.read_ok);
    EXPECT_EQ(file->version, c.version);
    EXPECT_EQ(file->library_name, c.library);
    EXPECT_EQ(file->db_in_user_units, c.first_unit);
    EXPECT_EQ(file->db_in_meters, c.second_unit);
    // A successful read adds no report, so only failing cases build one, at the marked offset and
    // from the shown text.
    const std::string report_text = c.read_ok ? "" : library_report(static_cast<std::size_t>(input.stop), c.shown);
    EXPECT_EQ(file->log.str(), c.structure_lines + report_text);
}

const std::string kLibrary = "LIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07]";

// The reader is looser than match_header: version -1 and negative units load here. On failure the
// fields read so far stay stored and later ones keep 0. For example, NameWithABlank keeps version
// 5 and the name MY, but both units stay 0. The shown text runs to the next '\n', so CrLfLineEnds
// keeps the '\r' after FOO.
INSTANTIATE_TEST_SUITE_P(
    Headers, LibraryHeader,
    ::testing::Values(
        HeaderCase{"EmptyFile", "|", false, 0, "", 0.0, 0.0, "", ""},
        HeaderCase{"BlanksBeforeVersion", "\r\n \t\n" + kAsciiHead + "ENDLIB\n", true, 600, "L", 0.001, 1e-9, "", ""},
        HeaderCase{"LowerCaseVersion", "|version 600\n", false, 0, "", 0.0, 0.0, "", "version 600"},
        HeaderCase{"VersionTouchingItsNumber", "VERSION600 " + kLibrary + " L UNITS 1 1 ENDLIB", true, 600, "L",
                   1.0, 1.0, "", ""},
        HeaderCase{"VersionMinusOne", "VERSION -1 " + kLibrary + " L UNITS 1 1 ENDLIB", true, -1, "L", 1.0, 1.0,
                   "", ""},
        // A sign must touch its digits.
        HeaderCase{"VersionSignApart", "VERSION |- 3 " + kLibrary, false, 0, "", 0.0, 0.0, "",
                   "- 3 " + kLibrary},
        HeaderCase{"NameOnTheNextLine",
                   "VERSION 5\n" + kLibrary + "\nLIBDIRSIZE 3 SRFNAME s LIBSECUR 1\nNAME\nUNITS 1E-9 1\nENDLIB", true,
                   5, "NAME", 1e-9, 1.0, "", ""},
        // LIBSECURE reads as an empty LIBSECUR record and the name E.
        HeaderCase{"NameStartingWithAKeyword", "VERSION 5\n" + kLibrary + " LIBSECURE\nUNITS 1.0e-3 +0.5\nENDLIB",
                   true, 5, "E", 0.001, 0.5, "", ""},
        HeaderCase{"NameWithABlank", "VERSION 5\n" + kLibrary + " MY |LIB\nUNITS 1 1\nENDLIB", false, 5, "MY", 0.0,
                   0.0, "", "LIB"},
        HeaderCase{"FontsTakeTheUnitsLine", "VERSION 5\n" + kLibrary + " L\nFONTS\nUNITS 0.001 1e-09\n|ENDLIB",
                   false, 5, "L", 0.0, 0.0, "", "ENDLIB"},
        HeaderCase{"ReflibsWithTwoSpaces", "VERSION 5\n" + kLibrary + " L\nREFLIBS a  |b\nUNITS 1 1\nENDLIB", false,
                   5, "L", 0.0, 0.0, "", "b"},
        HeaderCase{"FormatWithMasks",
                   "VERSION 5\n" + kLibrary + " L\nFORMAT 1 MASK m1\nMASK m2 ENDMASK UNITS 1 1 ENDLIB", true, 5, "L",
                   1.0, 1.0, "", ""},
        HeaderCase{"FormatEndmaskWithoutMask",
                   "VERSION 5\n" + kLibrary + " L\nFORMAT 1 |ENDMASK\nUNITS 1 1\nENDLIB", false, 5, "L", 0.0, 0.0,
                   "", "ENDMASK"},
        HeaderCase{"Endmasks", "VERSION 5\n" + kLibrary + " L\nFORMAT 1 MASK m ENDMASK|S\nUNITS 1 1\nENDLIB", false,
                   5, "L", 0.0, 0.0, "", "S"},
        HeaderCase{"NegativeUnits", "VERSION 5\n" + kLibrary + " L\nUNITS -1.5 -0.25\nENDLIB", true, 5, "L", -1.5,
                   -0.25, "", ""},
        // ".5" is no real: the first unit is stored, the second stays 0.
        HeaderCase{"UnitWithoutIntegerDigits", "VERSION 5\n" + kLibrary + " L\nUNITS 0.001 |.5\nENDLIB", false, 5,
                   "L", 0.001, 0.0, "", ".5"},
        HeaderCase{"EndlibCutShort", kAsciiHead + "|END", false, 600, "L", 0.001, 1e-9, "", "END"},
        HeaderCase{"NoEndlib", kAsciiHead + "STRUCT [2011/8/3 9:05:07, 2011/8/3 9:05:07] A\nENDSTR\n  \n|", false, 600,
                   "L", 0.001, 1e-9, "A\n", ""},
        HeaderCase{"TextAfterEndlibIsIgnored", kAsciiHead + "ENDLIB garbage\n\x01\x02", true, 600, "L", 0.001, 1e-9, "",
                   ""},
        HeaderCase{"CrLfLineEnds",
                   "VERSION 600\r\nLIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07] L\r\nUNITS 0.001 1e-09\r\n"
                   "|FOO\r\nENDLIB\r\n",
                   false, 600, "L", 0.001, 1e-9, "", "FOO\r"}),
    [](const ::testing::TestParamInfo<HeaderCase>& case_info) { return std::string(case_info.param.name); });

TEST(Library, ReportShowsAtMost800Bytes)
{
    const std::string line(2000, 'x');
    const auto file = load_ascii(kAsciiHead + line + "\nENDLIB\n");
    EXPECT_FALSE(file->read_ok);
    // The failure is at kAsciiHead.size(), the first byte after the header. Of the 2000-byte line,
    // only the first 800 bytes appear in the report.
    EXPECT_EQ(file->log.str(), library_report(kAsciiHead.size(), line.substr(0, 800)));
}

TEST(Library, HeaderTooLongForTheRecogniserStillLoads)
{
    std::string text = "VERSION 600\nLIBRARY [2011/8/3 9:05:07, 2011/8/3 9:05:07] L\nREFLIBS";
    // Stops at the first length of 1100 or more. The appended length keeps each library name
    // distinct.
    while (text.size() < 1100)
        text += " library_" + std::to_string(text.size());
    text += "\nUNITS 0.001 1e-09\nENDLIB\n";
    test::TempDir dir;
    const std::string path = dir.write("long.gds", text).string();
    // The recogniser refuses this header for its length, yet reading the file from its path still
    // succeeds, so loading does not hinge on that check.
    EXPECT_FALSE(Lithoscan::is_ascii_gds(path));
    Lithoscan::GdsFile file(path);
    file.read();
    EXPECT_TRUE(file.read_ok);
}

} // namespace
} // namespace TD::GdsAsc
