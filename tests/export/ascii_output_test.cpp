/*
 * Checks the ASCII form of the GDS export. A three-element layout is exported with binary off and
 * a fixed time, then compared byte for byte with a golden file. Separate tests cover the date
 * format, the BOUNDARY records, the UNITS line and which texts may be written as readable strings.
 * Golden files are found under the directory named by LITHOSCAN_EXPORT_GOLDEN.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>

#include "export/ascii_output.h"
#include "tests/export/export_fixture.h"
#include "tests/support/shared_files.h"

namespace TD::Lithoscan::test {
namespace {

std::filesystem::path golden(const std::string& name)
{
    return std::filesystem::path(LITHOSCAN_EXPORT_GOLDEN) / name;
}

// fixed_time keeps the header date constant, so the output can equal the stored golden file
// exactly.
TEST(AsciiExport, WritesTheThreeElementExampleByteForByte)
{
    Layout layout;
    CellView& top = layout.cell("CELL");
    top.cell.add_rect({0, 0, 1000, 2000}, 5);
    top.cell.add_polygon(Poly{{0, 0}, {100, 0}, {0, 100}}, 7);
    std::string vdd = "VDD";
    top.cell.add_text({10, 20}, vdd, 5);

    ::TD::test::TempDir dir;
    const std::string path = dir.file("out.txt").string();
    {
        const GdsExport exporter(top, path, "TOP", "MYLIB", everywhere, {5, 7}, 0,
                                 GdsExportOptions{.binary = false}, fixed_time);
        ASSERT_TRUE(exporter.result().ok()) << exporter.result().error;
    }
    EXPECT_EQ(::TD::test::read_file_bytes(path), ::TD::test::read_file_bytes(golden("three_elements.txt")));
}

struct DateCase {
    const char* name;
    ExportTime time;
    const char* text;
};

class AsciiDate : public ::testing::TestWithParam<DateCase> {};

// Month, day and hour print without padding, and minutes and seconds with two digits, e.g.
// 7:04:09.
TEST_P(AsciiDate, PadsOnlyMinutesAndSeconds)
{
    EXPECT_EQ(ascii_date(GetParam().time), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, AsciiDate,
                         ::testing::Values(DateCase{"MorningSingleDigits", {2011, 1, 3, 7, 4, 9}, "2011/1/3 7:04:09"},
                                           DateCase{"Afternoon", {2011, 12, 31, 14, 30, 59}, "2011/12/31 14:30:59"},
                                           DateCase{"Midnight", {2026, 6, 1, 0, 0, 0}, "2026/6/1 0:00:00"}),
                         [](const ::testing::TestParamInfo<DateCase>& case_info) {
                             // Each instance is named after its case.
                             return std::string(case_info.param.name);
                         });

TEST(AsciiElements, PrintTheWholeLayerKeyAndStoredVertices)
{
    std::ostringstream out;
    // The key (2 << 16) | 5 prints whole as 131077 and 0xFFFFFFFF as 4294967295. The polygon keeps
    // its repeated closing vertex, and the box prints its four corners from Rect(1, 2, 3, 4).
    write_ascii_rect(out, {-5, -6, 7, 8}, (2u << 16) | 5u);
    write_ascii_polygon(out, Poly{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 7);
    write_ascii_box(out, util::Polygon<int, 4>(Rect(1, 2, 3, 4)), 0xFFFFFFFFu);
    EXPECT_EQ(out.str(), "\n\tBOUNDARY 131077 0\n\t\tRECT (-5 -6, 7 8) ;"
                         "\n\tBOUNDARY 7 0\n\t\tXY 4 (0 0, 10 0, 10 10, 0 0) ;"
                         "\n\tBOUNDARY 4294967295 0\n\t\tXY 4 (1 2, 3 2, 3 4, 1 4) ;");
}

TEST(AsciiElements, UnitsUseTheShortestDigitsThatReadBackInTheCLocale)
{
    // 9.9999999999999986e-10 prints as 9.999999999999999e-10, the shortest digits that read back
    // to the same double; the output must also begin with "VERSION 3\n".
    for (const auto& [user, meters, line] :
         {std::tuple{0.0005, 5e-10, "\nUNITS 0.0005 5e-10\n"},
          std::tuple{0.001, 9.9999999999999986e-10, "\nUNITS 0.001 9.999999999999999e-10\n"}}) {
        std::ostringstream out;
        write_ascii_header(out, 3, user, meters, "L", "C", fixed_time());
        EXPECT_NE(out.str().find(line), std::string::npos) << out.str();
        EXPECT_EQ(out.str().rfind("VERSION 3\n", 0), 0u);
    }
}

TEST(AsciiElements, OnlyTextsTheReaderCanReadBackAreReadable)
{
    // Line breaks are allowed, but empty text, embedded double quotes and null are not readable.
    EXPECT_TRUE(ascii_text_readable("VDD"));
    EXPECT_TRUE(ascii_text_readable("a b\nc"));
    EXPECT_FALSE(ascii_text_readable(""));
    EXPECT_FALSE(ascii_text_readable("say \"hi\""));
    EXPECT_FALSE(ascii_text_readable(nullptr));
}

} // namespace
} // namespace TD::Lithoscan::test
