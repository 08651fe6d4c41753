/*
 * Tests the GDS export end to end: each test builds a small layout with the fixture's Layout,
 * exports it through run_export, then reads the raw file or reads it back and compares layer
 * contents. BothModes runs each of its tests once in ASCII and once in binary form, chosen by a
 * bool parameter. The other tests pin what only one form does: padding to 2048-byte blocks, length
 * limits on polygons and texts, and skipping texts the ASCII form cannot write. Failure tests
 * check the ExportResult flags, an error that starts with "ERROR: ", and what is left in the
 * folder.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "tests/export/export_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/shared_files.h"

namespace TD::Lithoscan::test {
namespace {

namespace fs = std::filesystem;
using ::TD::test::read_file_bytes;
using ::TD::test::TempDir;

// Names each instance after its form, so a test reads as, for example,
// EmptyLayerSetWritesHeaderEmptyStructureAndTrailer/Ascii.
std::string mode_name(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Ascii"; }

class BothModes : public ::testing::TestWithParam<bool> {
protected:
    // Default options with only the file form set from the parameter; true means binary.
    ExportOptions options() const
    {
        ExportOptions o;
        o.binary = GetParam();
        return o;
    }
    TempDir dir;
};

TEST_P(BothModes, EmptyLayerSetWritesHeaderEmptyStructureAndTrailer)
{
    Layout layout;
    CellView& top = layout.cell("CELL");
    top.cell.add_rect({0, 0, 10, 10}, 1);
    ExportOptions o = options();
    // With all_layers off, the export gets the empty layers set, so the cell's rectangle is not
    // written and every element count stays zero.
    o.all_layers = false;
    const std::string path = dir.file("empty.gds").string();
    const ExportResult r = run_export(top, path, o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.rect_elements + r.polygon_elements + r.text_elements, 0u);

    if (!GetParam()) {
        // The stamp is fixed_time's value in ASCII form, printed twice in the LIBRARY line and
        // twice in the STRUCT line.
        const std::string d = "2011/8/15 9:05:03";
        EXPECT_EQ(read_file_bytes(path), "VERSION 600\nLIBRARY [" + d + ", " + d + "] LIB\nUNITS 0.001 1e-09\n\nSTRUCT [" +
                                             d + ", " + d + "] TOP\nENDSTR\nENDLIB\n");
    } else {
        const std::string bytes = read_file_bytes(path);
        // The records add up to 106 bytes, so the binary file is a single 2048-byte block, zero
        // past the records as the check below requires.
        ASSERT_EQ(bytes.size(), 2048u);
        // HEADER 600, BGNLIB, LIBNAME "LIB\0", UNITS, BGNSTR, STRNAME, ENDSTR, ENDLIB.
        const std::size_t records = 6 + 28 + 8 + 20 + 28 + 8 + 4 + 4;
        EXPECT_EQ(bytes.substr(0, 6), std::string("\x00\x06\x00\x02\x02\x58", 6));
        // The last eight record bytes are the two four-byte closing records.
        EXPECT_EQ(bytes.substr(records - 8, 8), std::string("\x00\x04\x07\x00\x00\x04\x04\x00", 8));
        EXPECT_EQ(bytes.find_first_not_of('\0', records), std::string::npos);
    }
    // Both forms must read back the header values the Layout fixture set.
    auto back = read_back(path);
    EXPECT_TRUE(back->read_ok) << back->log.str();
    ASSERT_NE(back->find_cell("TOP"), nullptr);
    EXPECT_TRUE(back->find_cell("TOP")->cell.layer_map.empty());
    EXPECT_EQ(back->library_name, "LIB");
    EXPECT_EQ(back->version, 600);
    EXPECT_EQ(back->db_in_user_units, 0.001);
    EXPECT_EQ(back->db_in_meters, 1e-9);
}

TEST_P(BothModes, UnwritablePathIsReportedAndLeavesNoFile)
{
    Layout layout;
    CellView& top = layout.cell("CELL");
    top.cell.add_rect({0, 0, 10, 10}, 1);
    // The parent folder is never created, so opening fails before anything is written and r.opened
    // stays false.
    const fs::path path = dir.path() / "no_such_folder" / "out.gds";
    const ExportResult r = run_export(top, path.string(), options());
    EXPECT_FALSE(r.opened);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error.rfind("ERROR: ", 0), 0u) << r.error;
    EXPECT_FALSE(fs::exists(path));
}

TEST_P(BothModes, ShapesTextsAndLayerKeysReadBackUnchanged)
{
    Layout layout;
    CellView& top = layout.cell("CELL");
    // Keys carry a second number in their upper 16 bits; (2 << 16) | 5 is 131077, and 70000 below
    // is (1 << 16) | 4464, so the whole key must come back, not only its low part.
    const unsigned datatype_key = (2u << 16) | 5u;
    top.cell.add_rect({0, 0, 1000, 2000}, 1);
    top.cell.add_rect({-70000, 5, 70000, 9}, 1); // crosses tile borders
    top.cell.add_rect({3, 4, 5, 6}, datatype_key);
    top.cell.add_polygon(Poly{{0, 0}, {100, 0}, {0, 100}}, datatype_key);
    top.cell.add_polygon(Poly{{0, 0}, {60, 0}, {60, 30}, {30, 30}, {30, 60}, {0, 60}}, 70000);
    std::string vdd = "VDD", gnd = "GND 1";
    top.cell.add_text({10, 20}, vdd, 1);
    top.cell.add_text({-100000, 7}, gnd, 1);

    const auto layers = export_and_read(top, dir.file("round.gds").string(), options());
    // The expected side goes through the same contents() as the read-back side, so storage order
    // and a closing vertex do not count.
    std::map<unsigned, LayerContents> expected;
    for (const auto& [key, layer] : top.cell.layer_map)
        expected[key] = contents(layer);
    EXPECT_EQ(layers, expected);
}

TEST_P(BothModes, TextsAreWrittenOnlyWithTheTextOption)
{
    Layout layout;
    CellView& top = layout.cell("CELL");
    top.cell.add_rect({0, 0, 10, 10}, 1);
    std::string a = "A";
    top.cell.add_text({1, 1}, a, 1);
    ExportOptions o = options();
    o.texts = false;
    const auto layers = export_and_read(top, dir.file("no_texts.gds").string(), o);
    ASSERT_EQ(layers.count(1), 1u);
    EXPECT_TRUE(layers.at(1).texts.empty());
    EXPECT_EQ(layers.at(1).rects.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, BothModes, ::testing::Bool(), mode_name);

// Vertices on a circle of radius 1e6, rounded to int; n = 4 gives (1e6, 0), (0, 1e6), (-1e6, 0),
// (0, -1e6).
Poly regular_polygon(int n)
{
    Poly p;
    p.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / n;
        p.push_back({static_cast<int>(std::lround(1e6 * std::cos(a))), static_cast<int>(std::lround(1e6 * std::sin(a)))});
    }
    return p;
}

TEST(BinaryExport, PolygonOf8000PointsRoundTrips)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("CELL");
    const Poly p = regular_polygon(8000);
    top.cell.add_polygon(p, 3);
    const auto layers = export_and_read(top, dir.file("big.gds").string());
    ASSERT_EQ(layers.count(3), 1u);
    ASSERT_EQ(layers.at(3).polygons.size(), 1u);
    std::vector<Point> got = layers.at(3).polygons[0];
    if (got.size() == p.size() + 1 && got.back() == got.front())
        got.pop_back();
    EXPECT_EQ(got, std::vector<Point>(p.begin(), p.end()));
}

TEST(BinaryExport, PathOutlinesBeyondAnXyRecordStopWithAnErrorAndLeaveNoFile)
{
    // 8000 points round-trip, but 9000 and 12000 do not fit the binary form; the error must name
    // the point count.
    for (int points : {9000, 12000}) {
        SCOPED_TRACE(points);
        TempDir dir;
        Layout layout;
        CellView& top = layout.cell("CELL");
        top.cell.add_rect({0, 0, 10, 10}, 1);
        top.cell.add_polygon(regular_polygon(points), 3);
        const std::string path = dir.file("too_big.gds").string();
        const ExportResult r = run_export(top, path);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.opened);
        EXPECT_FALSE(r.written);
        EXPECT_EQ(r.error.rfind("ERROR: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(std::to_string(points)), std::string::npos) << r.error;
        // Nothing is left in the folder: no partial file that no reader
        // could open.
        EXPECT_TRUE(fs::is_empty(dir.path()));

        // An earlier file of that name stays as it was.
        std::ofstream(path) << "earlier";
        EXPECT_FALSE(run_export(top, path).ok());
        EXPECT_EQ(read_file_bytes(path), "earlier");
        // Only the earlier file is in the folder afterwards.
        EXPECT_EQ(::TD::test::entries_in(dir.path()), 1u);
    }
}

TEST(AsciiExport, PolygonsOfAnySizeAreWritten)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("CELL");
    top.cell.add_polygon(regular_polygon(9000), 3);
    ExportOptions o;
    o.binary = false;
    const auto layers = export_and_read(top, dir.file("big.txt").string(), o);
    ASSERT_EQ(layers.count(3), 1u);
    ASSERT_EQ(layers.at(3).polygons.size(), 1u);
    // The ASCII form sets no such limit; all 9000 vertices come back once contents() drops the
    // closing repeat.
    EXPECT_EQ(layers.at(3).polygons[0].size(), 9000u);
}

TEST(AsciiExport, UnreadableTextsAreSkippedAndCountedSoLaterTextsSurvive)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("CELL");
    top.cell.add_rect({0, 0, 100, 100}, 1);
    // The empty text and the one with quotes cannot be written in ASCII form; they are counted in
    // skipped_texts and named in the warning, and the export still succeeds with the text after
    // them.
    std::string empty, quoted = "say \"hi\"", after = "AFTER";
    top.cell.add_text({1, 1}, empty, 1);
    top.cell.add_text({2, 2}, quoted, 1);
    top.cell.add_text({3, 3}, after, 1);
    ExportOptions o;
    o.binary = false;
    const std::string path = dir.file("texts.txt").string();
    const ExportResult r = run_export(top, path, o);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.left_out());
    EXPECT_EQ(r.skipped_texts, 2u);
    EXPECT_EQ(r.text_elements, 1u);
    EXPECT_NE(r.warning.find("2 text(s)"), std::string::npos) << r.warning;
    auto back = read_back(path);
    ASSERT_TRUE(back->read_ok) << back->log.str();
    const auto layers = exported_layers(*back);
    ASSERT_EQ(layers.at(1).texts.size(), 1u);
    EXPECT_EQ(layers.at(1).texts[0].second, "AFTER");
}

TEST(BinaryExport, KeepsDatatypeAndEveryTextByte)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("CELL");
    top.cell.add_rect({0, 0, 10, 10}, (7u << 16) | 3u);
    // The binary form keeps the quoted text that the ASCII form skips, and the key's upper part as
    // well.
    std::string odd = "say \"hi\"!";
    top.cell.add_text({1, 1}, odd, 3);
    const auto layers = export_and_read(top, dir.file("dt.gds").string());
    ASSERT_EQ(layers.count((7u << 16) | 3u), 1u);
    EXPECT_EQ(layers.at((7u << 16) | 3u).rects.size(), 1u);
    ASSERT_EQ(layers.at(3).texts.size(), 1u);
    EXPECT_EQ(layers.at(3).texts[0].second, "say \"hi\"!");
}

TEST(BinaryExport, TextTooLongForAStringRecordStopsWithAnError)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("CELL");
    top.cell.add_rect({0, 0, 10, 10}, 1);
    // 65530 bytes fit and 65531 do not; the first text is written before the second stops the
    // export, so text_elements is 1.
    std::string fits(65530, 'a'), too_long(65531, 'b');
    top.cell.add_text({1, 1}, fits, 1);
    top.cell.add_text({2, 2}, too_long, 1);
    const ExportResult r = run_export(top, dir.file("long.gds").string());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text_elements, 1u);
    EXPECT_NE(r.error.find("65531"), std::string::npos) << r.error;
}

TEST(BinaryExport, CompletedFilesArePaddedToWholeBlocks)
{
    TempDir dir;
    Layout layout;
    CellView& top = layout.cell("CELL");
    // A hundred rectangles make the file longer than one block.
    for (int i = 0; i < 100; ++i)
        top.cell.add_rect({i * 20, 0, i * 20 + 10, 10}, 1);
    const std::string path = dir.file("pad.gds").string();
    ASSERT_TRUE(run_export(top, path).ok());
    EXPECT_EQ(fs::file_size(path) % 2048, 0u);
    // A second export to the same path truncates the first.
    Layout small;
    CellView& one = small.cell("CELL");
    one.cell.add_rect({0, 0, 1, 1}, 1);
    ASSERT_TRUE(run_export(one, path).ok());
    // One rectangle fits in a single block, so a size of exactly 2048 shows the longer earlier
    // file was cut short, not left with its old tail.
    EXPECT_EQ(fs::file_size(path), 2048u);
}

} // namespace
} // namespace TD::Lithoscan::test
