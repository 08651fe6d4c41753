// The library and structure levels of the binary reader, through
// GdsFile::read: header values, failure reports and their positions.
#include <gtest/gtest.h>
#include <string>

#include "tests/gds_binary/load_fixture.h"
#include "util/hex.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;
using Binary = TD::test::GdsLoadTest;

// The library-level failure line. It carries the absolute offset of the record where library
// parsing stopped; when a structure fails, that offset is the structure's BGNSTR.
std::string parsing_error(std::size_t position)
{
    return "parsing error, starting at position " + std::to_string(position) + " from the beginning of the file.\n";
}

// Hex text of the bytes in the form the log's buffer dump is compared against, produced by
// util::to_hex with its flag set to true.
std::string hex_dump(const std::string& bytes)
{
    return util::to_hex(std::vector<unsigned char>(bytes.begin(), bytes.end()), true);
}

TEST_F(Binary, LibraryWithoutStructuresStoresItsHeader)
{
    // A library with no structures. Its header values are stored, no cells are made, and nothing
    // is logged.
    auto file = load(gds::Writer().header(600).bgnlib().libname("MYLIB").units(0.001, 1e-9).endlib());
    EXPECT_TRUE(file->read_ok);
    EXPECT_EQ(file->version, 600);
    EXPECT_EQ(file->library_name, "MYLIB");
    EXPECT_DOUBLE_EQ(file->db_in_user_units, 0.001);
    EXPECT_DOUBLE_EQ(file->db_in_meters, 1e-9);
    EXPECT_TRUE(file->cells.empty());
    EXPECT_EQ(file->log.str(), "");
}

TEST_F(Binary, EveryOptionalLibraryRecordInGrammarOrderLoads)
{
    gds::Writer w;
    // The optional library records are written in the order the reader accepts them. MASK repeats,
    // and ENDMASKS closes the list that follows FORMAT.
    w.header(5)
        .bgnlib()
        .i16(gds::LIBDIRSIZE, 32)
        .text(gds::SRFNAME, "rules.srf")
        .i16(gds::LIBSECUR, 1)
        .libname("L")
        .text(gds::REFLIBS, "cells_a")
        .text(gds::FONTS, "f0")
        .text(gds::ATTRTABLE, "attrs")
        .i16(gds::GENERATIONS, 3)
        .i16(gds::FORMAT, 1)
        .text(gds::MASK, "m1")
        .text(gds::MASK, "m2")
        .record(gds::ENDMASKS)
        .units()
        .endlib();
    auto file = load(w);
    EXPECT_TRUE(file->read_ok) << file->log.str();
    EXPECT_EQ(file->version, 5);
    EXPECT_EQ(file->library_name, "L");
}

TEST_F(Binary, FormatStandsAloneWhenNoMaskListFollows)
{
    // FORMAT is accepted here without any MASK or ENDMASKS after it.
    auto file = load(gds::Writer().header().bgnlib().libname("L").i16(gds::FORMAT, 0).units().endlib());
    EXPECT_TRUE(file->read_ok) << file->log.str();
}

// Each header is followed by UNITS and ENDLIB; `at` is the offset of the
// record where UNITS (or LIBNAME) was expected.
TEST_F(Binary, MisplacedHeaderRecordsFailAtTheirOffset)
{
    // The prefix lengths serve as expected offsets. FONTS "f" and FORMAT are 6-byte records, so
    // REFLIBS and ENDMASKS start at after_libname + 6. The three-value LIBSECUR is itself the
    // rejected record at after_bgnlib. Without BGNLIB, LIBNAME follows the 6-byte HEADER at offset
    // 6.
    const std::size_t after_bgnlib = gds::Writer().header().bgnlib().size();
    const std::size_t after_libname = gds::Writer().header().bgnlib().libname("L").size();
    struct Case {
        const char* what;
        gds::Writer header;
        std::size_t at;
    } cases[] = {
        {"REFLIBS after FONTS",
         gds::Writer().header().bgnlib().libname("L").text(gds::FONTS, "f").text(gds::REFLIBS, "r"),
         after_libname + 6},
        {"ENDMASKS right after FORMAT",
         gds::Writer().header().bgnlib().libname("L").i16(gds::FORMAT, 1).record(gds::ENDMASKS), after_libname + 6},
        {"LIBSECUR with three values",
         gds::Writer().header().bgnlib().record(gds::LIBSECUR, gds::int16({1, 2, 3})).libname("L"), after_bgnlib},
        {"BGNLIB missing", gds::Writer().header().libname("L"), 6},
    };
    for (Case& c : cases) {
        // UNITS and ENDLIB are appended so that the only fault lies in the header part of each
        // case.
        auto file = load(c.header.units().endlib());
        EXPECT_FALSE(file->read_ok) << c.what;
        EXPECT_EQ(file->log.str(), parsing_error(c.at)) << c.what;
    }
}

TEST_F(Binary, BytesAfterEndlibAreIgnored)
{
    gds::Writer w = library_with(gds::Writer().begin_structure("A").endstr());
    // A thousand zero bytes and some text after ENDLIB must not change the result.
    w.raw(std::string(1000, '\0')).raw("garbage");
    auto file = load(w);
    EXPECT_TRUE(file->read_ok) << file->log.str();
    EXPECT_EQ(file->cells.size(), 1u);
}

TEST_F(Binary, FileEndingAfterTheLastStructureFailsAtTheFileSize)
{
    gds::Writer w;
    w.begin_library().begin_structure("A").endstr();
    auto file = load(w);
    EXPECT_FALSE(file->read_ok);
    // The expected offset is the file size, where the record after the last ENDSTR would have
    // begun. The structure read before that point is still stored.
    EXPECT_EQ(file->log.str(), "A\n" + parsing_error(w.size()));
    EXPECT_NE(file->find_cell("A"), nullptr);
    // The header values are stored also when the library fails.
    EXPECT_EQ(file->library_name, "LIB");
}

TEST_F(Binary, UnknownRecordInAStructureIsReportedWithADump)
{
    gds::Writer w;
    w.begin_library().begin_structure("FIRST").endstr();
    // bgnstr is the absolute offset of BAD's BGNSTR, used in the library line. textnode is counted
    // from that BGNSTR, as struct failure positions are. The tail runs from TEXTNODE to the end of
    // the file; it is short enough to be dumped whole, so "End of file" follows it.
    const std::size_t bgnstr = w.size();
    w.begin_structure("BAD").rectangle(1, 0, 0, 0, 10, 10);
    const std::size_t textnode = w.size() - bgnstr;
    w.record(gds::TEXTNODE).endstr().endlib();
    const std::string tail = w.bytes().substr(bgnstr + textnode);

    auto file = load(w);
    EXPECT_FALSE(file->read_ok);
    EXPECT_EQ(file->log.str(), "FIRST\nBAD\nstruct record failed at position: " + std::to_string(textnode) +
                                   " from beginning\nBuffer at failed position: \n" + hex_dump(tail) +
                                   "\nEnd of file\n" + parsing_error(bgnstr));
    EXPECT_NE(file->find_cell("FIRST"), nullptr);
    // The failed structure is not stored, while FIRST, which completed before it, stays.
    EXPECT_EQ(file->find_cell("BAD"), nullptr);
}

TEST_F(Binary, DumpStopsAt2048BytesWithoutEndOfFile)
{
    gds::Writer w;
    w.begin_library().begin_structure("BAD").record(gds::TEXTNODE);
    // This is the absolute offset of the 4-byte TEXTNODE record. The 300 rectangles after it make
    // far more than 2048 bytes, so the dump is cut there and "End of file" never appears.
    const std::size_t textnode = w.size() - 4;
    for (int i = 0; i < 300; ++i)
        w.rectangle(1, 0, i, 0, i + 1, 1);
    w.endstr().endlib();
    auto file = load(w);
    const std::string log = file->log.str();
    EXPECT_NE(log.find("Buffer at failed position: \n" + hex_dump(w.bytes().substr(textnode, 2048)) + "\n"),
              std::string::npos);
    EXPECT_EQ(log.find("End of file"), std::string::npos);
}

TEST_F(Binary, StructureWithoutNameLoadsAndReportsNothingOfItsOwn)
{
    // A STRNAME with no data stores a cell under the empty name and logs no name line.
    auto ok = load(library_with(gds::Writer().bgnstr().record(gds::STRNAME).endstr()));
    EXPECT_TRUE(ok->read_ok);
    EXPECT_NE(ok->find_cell(""), nullptr);
    EXPECT_EQ(ok->log.str(), "");

    gds::Writer w;
    w.begin_library();
    const std::size_t bgnstr = w.size();
    // When the structure has no name, its failure logs neither a struct line nor a dump, only the
    // library line at its BGNSTR.
    w.bgnstr().record(gds::STRNAME).record(gds::TEXTNODE).endstr().endlib();
    auto failed = load(w);
    EXPECT_EQ(failed->log.str(), parsing_error(bgnstr));
}

TEST_F(Binary, StrclassIsReadAndDropped)
{
    // STRCLASS carries two data bytes. It is accepted and leaves the cell in place.
    auto file = load(library_with(gds::Writer().begin_structure("A").record(gds::STRCLASS, std::string("\0\1", 2)).endstr()));
    EXPECT_TRUE(file->read_ok) << file->log.str();
    EXPECT_NE(file->find_cell("A"), nullptr);
}

TEST_F(Binary, RecordBetweenStructuresGivesTheLibraryLineAlone)
{
    gds::Writer w;
    w.begin_library().begin_structure("A").endstr();
    const std::size_t at = w.size();
    // A TEXTNODE between ENDSTR and ENDLIB fails at the library level only, at its own offset.
    w.record(gds::TEXTNODE).endlib();
    auto file = load(w);
    EXPECT_EQ(file->log.str(), "A\n" + parsing_error(at));
}

TEST_F(Binary, XyOfTheLargestRecordLoads)
{
    // 8190 points alternate y between 0 and 10, and a closing point is added. At 8 bytes a point,
    // the 8191 points fill 65528 data bytes, which is just under the 16-bit record length limit.
    std::vector<gds::Xy> points;
    for (int i = 0; i < 8190; ++i)
        points.push_back({i, (i % 2) * 10});
    points.push_back({0, 0});
    ASSERT_EQ(points.size(), 8191u);
    auto file = load(library_with(gds::Writer().begin_structure("BIG").boundary(1, 0, points).endstr()));
    ASSERT_TRUE(file->read_ok) << file->log.str();
    const Cell& big = cell(*file, "BIG");
    ASSERT_EQ(big.layer_map.count(1u), 1u);
    ASSERT_EQ(big.layer_map.at(1u).polygons.size(), 1u);
    EXPECT_EQ(big.layer_map.at(1u).polygons[0].size(), 8191u);
}

// Exceptions end the whole read with one line; the header values keep
// their initial values and complete structures stay.
TEST_F(Binary, ExceptionsInsideTheParseAreLoggedOnce)
{
    struct Case {
        const char* what;
        gds::Writer xy;
        const char* line;
    } cases[] = {
        {"record that cannot be valid",
         gds::Writer().record_with_length(2, gds::XY, std::string(70000, '\1')), "Error: StaticVector::push_back\n"},
        {"incomplete point", gds::Writer().record(gds::XY, std::string(12, '\0')), "Error: Array::at\n"},
    };
    for (Case& c : cases) {
        gds::Writer w;
        // GOOD completes before A fails, which shows that complete structures survive the
        // exception.
        w.begin_library().begin_structure("GOOD").endstr().begin_structure("A");
        w.record(gds::BOUNDARY).i16(gds::LAYER, 1).i16(gds::DATATYPE, 0).raw(c.xy.bytes()).endel().endstr().endlib();
        auto file = load(w);
        EXPECT_FALSE(file->read_ok) << c.what;
        EXPECT_EQ(file->log.str(), std::string("GOOD\nA\n") + c.line) << c.what;
        EXPECT_EQ(file->version, 0) << c.what;
        EXPECT_EQ(file->library_name, "") << c.what;
        EXPECT_EQ(file->db_in_user_units, 0.0) << c.what;
        EXPECT_EQ(file->db_in_meters, 0.0) << c.what;
        EXPECT_NE(file->find_cell("GOOD"), nullptr) << c.what;
        EXPECT_EQ(file->find_cell("A"), nullptr) << c.what;
    }
}

TEST_F(Binary, StructureDefinedTwiceKeepsTheFirstObjectWithTheLastContents)
{
    gds::Writer body;
    body.begin_structure("C").rectangle(1, 0, 0, 0, 1, 1).endstr();
    body.begin_structure("TOP").sref("C", {0, 0}).endstr();
    // C is defined a second time after TOP has placed it. TOP's instance still points to the cell
    // object that ends up holding the second definition's layer-2 rectangles, and that cell counts
    // the one placement.
    body.begin_structure("C").rectangle(2, 0, 0, 0, 1, 1).rectangle(2, 0, 5, 5, 6, 6).endstr();
    auto file = load(library_with(body));
    ASSERT_TRUE(file->read_ok) << file->log.str();
    const Cell& c = cell(*file, "C");
    EXPECT_EQ(cell(*file, "TOP").instances.at(0).cell, &c);
    EXPECT_EQ(c.layer_map.count(1u), 0u);
    EXPECT_EQ(c.rect_count(), 2u);
    EXPECT_EQ(c.placement_count, 1);
}

} // namespace
} // namespace TD::Lithoscan
