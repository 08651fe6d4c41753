/*
 * Tests GdsFile, which reads a layout file into named CellViews, keeps a text log and guards the
 * hierarchy it loads. The fixture writes bytes into a temporary directory and reads them back, and
 * gds::Writer builds the binary input. The cases cover the default state, the per-file budget for
 * array placements, how read() picks the binary or ASCII reader and reports open and read
 * failures, progress() polled from another thread, and add_cell's merging of placeholders and
 * redefinitions. They also cover find_cell, layers(), and the removal of placements that would
 * close a cycle or go deeper than max_hierarchy_levels. FailingReads swaps the installed
 * file-access library so that every read after the first returns 0.
 */
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/record_writer.h"
#include "model/cellview.h"
#include "model/gds_file.h"
#include "platform/file_access_library.h"
#include "tests/support/test_paths.h"
#include "util/file64.h"

namespace TD::Lithoscan {
namespace {

namespace gds = TD::Lithoscan::gds;

class GdsFileTest : public ::testing::Test {
protected:
    // Each call writes layout.gds again and returns the file even when reading failed, so callers
    // check read_ok themselves.
    std::unique_ptr<GdsFile> read(const std::string& bytes)
    {
        auto file = std::make_unique<GdsFile>(dir_.write("layout.gds", bytes).string());
        file->read();
        return file;
    }

    // The single 10 x 10 rectangle on layer key makes each definition's contents tell apart by its
    // layer keys.
    static std::unique_ptr<CellView> view(GdsFile& file, const std::string& name, unsigned key)
    {
        auto v = std::make_unique<CellView>(name, &file);
        v->cell.add_rect(Rect(0, 0, 10, 10), key);
        return v;
    }

    TD::test::TempDir dir_;
};

TEST_F(GdsFileTest, NewFileHoldsOnlyItsPath)
{
    GdsFile file("some/path.gds");
    EXPECT_EQ(file.file_name, "some/path.gds");
    EXPECT_EQ(file.library_name, "");
    EXPECT_EQ(file.version, 0);
    EXPECT_EQ(file.db_in_user_units, 0.0);
    EXPECT_EQ(file.db_in_meters, 0.0);
    EXPECT_TRUE(file.cells.empty());
    EXPECT_FALSE(file.read_ok);
    EXPECT_EQ(file.reader, nullptr);
    EXPECT_TRUE(file.warnings.empty());
    EXPECT_EQ(file.log.str(), "");
    // With no reader at work, progress reports 1.0, as it does again after every read below.
    EXPECT_EQ(file.progress(), 1.0L);
    EXPECT_EQ(file.array_placements, 0u);
    EXPECT_EQ(file.array_placement_limit, 100000000u);
}

// The budget is a running count over all arrays of the file: booking up to
// the limit succeeds, one placement past it fails and books nothing.
TEST_F(GdsFileTest, ArrayBudgetCountsEveryArrayOfTheFileUpToTheLimit)
{
    GdsFile file("memory");
    // 32767 x 3000 + 1 books 98,301,001 placements. The product fits in 32 bits and stays under
    // the default limit of 100,000,000.
    EXPECT_TRUE(file.book_array_placements(32767, 3000));
    EXPECT_TRUE(file.book_array_placements(1, 1));
    const std::uint64_t booked = 32767u * 3000u + 1u;
    EXPECT_EQ(file.array_placements, booked);
    EXPECT_EQ(file.log.str(), "");

    const std::uint64_t rest = GdsFile::max_array_placements - booked;
    // One placement too many is refused, the count stays as it was and the log gets one error line
    // naming both factors.
    EXPECT_FALSE(file.book_array_placements(static_cast<std::uint32_t>(rest + 1), 1));
    EXPECT_EQ(file.array_placements, booked);
    EXPECT_EQ(file.log.str(), "Error: array of " + std::to_string(rest + 1) +
                                  " x 1 placements exceeds the limit of 100000000 placements\n");

    EXPECT_TRUE(file.book_array_placements(static_cast<std::uint32_t>(rest), 1)) << "exactly the limit is allowed";
    EXPECT_EQ(file.array_placements, GdsFile::max_array_placements);
    EXPECT_FALSE(file.book_array_placements(1, 1));

    GdsFile lowered("memory");
    // The limit is a per-file field, so lowering it affects only this object.
    lowered.array_placement_limit = 10;
    EXPECT_FALSE(lowered.book_array_placements(11, 1));
    EXPECT_EQ(lowered.log.str(), "Error: array of 11 x 1 placements exceeds the limit of 10 placements\n");
}

TEST_F(GdsFileTest, FileThatCannotBeOpenedThrowsAndPublishesNothing)
{
    GdsFile file((dir_.path() / "missing.gds").string());
    try {
        file.read();
        FAIL() << "no exception";
    } catch (const util::FileError& e) {
        // A file that cannot be opened throws util::FileError instead of logging, and leaves
        // reader null and read_ok false.
        EXPECT_STREQ(e.what(), "Can't open file");
    }
    EXPECT_EQ(file.reader, nullptr);
    EXPECT_EQ(file.progress(), 1.0L);
    EXPECT_FALSE(file.read_ok);
}

TEST_F(GdsFileTest, FirstFourBytesChooseTheBinaryReader)
{
    gds::Writer w;
    w.begin_library("L").begin_structure("A").endstr().endlib();
    auto file = read(w.bytes());
    EXPECT_TRUE(file->read_ok);
    EXPECT_EQ(file->library_name, "L");
    // After a read that succeeds, the reader pointer is cleared again.
    EXPECT_EQ(file->reader, nullptr);
    EXPECT_EQ(file->progress(), 1.0L);
}

TEST_F(GdsFileTest, AnyOtherStartGoesToTheAsciiReader)
{
    // The binary reader would report each of these as failing at position 0
    // with exactly this line and nothing more.
    const std::string binary_report = "parsing error, starting at position 0 from the beginning of the file.\n";
    // Empty input, too-short byte strings and text all go to the ASCII reader, which fails with
    // its own message rather than the binary reader's.
    for (const std::string& bytes :
         {std::string(), std::string("\0\6\0", 3), std::string("\0\6\0\3\0\0", 6), std::string("HEADER 600\n")}) {
        auto file = read(bytes);
        EXPECT_FALSE(file->read_ok);
        EXPECT_NE(file->log.str(), "");
        EXPECT_NE(file->log.str(), binary_report);
        EXPECT_EQ(file->reader, nullptr);
    }
}

TEST_F(GdsFileTest, ProgressStaysAFractionWhileAnotherThreadReads)
{
    gds::Writer w;
    w.begin_library().begin_structure("A");
    // 20,000 rectangles make the read take long enough for the loop below to sample progress many
    // times.
    for (int i = 0; i < 20000; ++i)
        w.rectangle(1, 0, i, 0, i + 1, 1);
    w.endstr().endlib();
    GdsFile file(dir_.write("big.gds", w.bytes()).string());
    std::atomic<bool> done{false};
    std::thread loader([&] {
        file.read();
        done = true;
    });
    long double lowest = 1.0L, highest = 0.0L;
    // The main thread polls without pausing until the loader sets the atomic flag, and every
    // sample must lie in 0..1.
    while (!done) {
        const long double p = file.progress();
        lowest = std::min(lowest, p);
        highest = std::max(highest, p);
    }
    loader.join();
    EXPECT_GE(lowest, 0.0L);
    EXPECT_LE(highest, 1.0L);
    EXPECT_TRUE(file.read_ok);
    EXPECT_EQ(file.progress(), 1.0L);
}

// A file-access library whose reads fail after the first window, installed
// for the life of the object.
class FailingReads {
public:
    // The real library's address goes into a static because read must be a plain function pointer
    // with no captures. Both statics are shared by every object, so only one FailingReads may be
    // alive at a time.
    FailingReads()
    {
        real_ = &library_;
        reads_ = 0;
        bent_.td_read = &read;
        // The destructor puts back the library that was installed before.
        previous_ = util::install_file_access_library(&bent_);
    }
    ~FailingReads() { util::install_file_access_library(previous_); }

private:
    static int read(int handle, void* buffer, int count)
    {
        // The first call reads through the real library; each later one returns 0 bytes, which the
        // readers take as a read error.
        return ++reads_ > 1 ? 0 : real_->td_read(handle, buffer, count);
    }

    static inline platform::FileAccessLibrary* real_ = nullptr;
    static inline int reads_ = 0;
    platform::FileAccessLibrary library_;
    platform::FileAccessLibrary bent_;
    util::DllLoader* previous_ = nullptr;
};

TEST_F(GdsFileTest, ReadErrorInsideTheBinaryReaderIsLogged)
{
    gds::Writer w;
    w.begin_library().begin_structure("DONE").endstr().begin_structure("LONG");
    for (int i = 0; i < 2000; ++i)
        w.rectangle(1, 0, i, 0, i + 1, 1);
    w.endstr().endlib();
    const std::string path = dir_.write("long.gds", w.bytes()).string();
    FailingReads failing;
    GdsFile file(path);
    file.read();
    EXPECT_FALSE(file.read_ok);
    // The log names each cell as it is read. DONE fits in the first window, so it stays loaded,
    // while LONG's 2000 rectangles reach the failing read, which the binary reader logs without
    // throwing.
    EXPECT_EQ(file.log.str(), "DONE\nLONG\nError: file read error\n");
    EXPECT_NE(file.find_cell("DONE"), nullptr);
    EXPECT_EQ(file.reader, nullptr);
}

TEST_F(GdsFileTest, ReadErrorLeavingTheReadWithdrawsTheReader)
{
    // The ASCII reader lets file errors pass; 70,000 blanks take it past
    // the first window.
    const std::string path = dir_.write("blanks.txt", std::string(70000, ' ')).string();
    FailingReads failing;
    GdsFile file(path);
    // The ASCII reader lets the FileError escape, yet reader is still cleared and progress is back
    // to 1.0.
    try {
        file.read();
        FAIL() << "no exception";
    } catch (const util::FileError& e) {
        EXPECT_STREQ(e.what(), "file read error");
    }
    EXPECT_EQ(file.reader, nullptr);
    EXPECT_EQ(file.progress(), 1.0L);
}

TEST_F(GdsFileTest, DefinitionFillsThePlaceholderInPlace)
{
    GdsFile file("f.gds");
    auto a = std::make_unique<CellView>("A", &file);
    // Placing B by name before B is defined creates an empty placeholder cell that A's instance
    // points to.
    a->add_instance(Point(0, 0), "B");
    file.add_cell(std::move(a));
    CellView* placeholder = file.find_cell("B");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->cell.layer_map.empty());

    file.add_cell(view(file, "B", 7));
    // The definition fills the placeholder object itself, so A's instance pointer stays valid and
    // the placement count of 1 is kept.
    EXPECT_EQ(file.find_cell("B"), placeholder);
    EXPECT_EQ(file.find_cell("A")->cell.instances.at(0).cell, &placeholder->cell);
    EXPECT_EQ(placeholder->cell.rect_count(), 1u);
    EXPECT_EQ(placeholder->cell.placement_count, 1);
    EXPECT_EQ(placeholder->cell.name, "B");
}

TEST_F(GdsFileTest, SecondDefinitionReplacesContentsButKeepsTheObjectAndCount)
{
    GdsFile file("f.gds");
    file.add_cell(view(file, "C", 1));
    CellView* first = file.find_cell("C");
    first->cell.placement_count = 3;
    // The redefinition replaces layer 1 with layer 2 but keeps the object, the placement count of
    // 3 set by hand, and the single map entry.
    file.add_cell(view(file, "C", 2));
    EXPECT_EQ(file.find_cell("C"), first);
    EXPECT_EQ(first->cell.layer_map.count(1u), 0u);
    EXPECT_EQ(first->cell.layer_map.count(2u), 1u);
    EXPECT_EQ(first->cell.placement_count, 3);
    EXPECT_EQ(file.cells.size(), 1u);
}

TEST_F(GdsFileTest, RegisteredCellGivesBackTheRoomItsListsGrewPast)
{
    // The next cell read takes what the last one's lists grew past their
    // contents; what they hold stays as stored.
    GdsFile file("f.gds");
    auto v = std::make_unique<CellView>("A", &file);
    Cell& c = v->cell;
    for (int i = 0; i < 5; ++i) {
        c.add_rect(Rect(i * 10, 0, i * 10 + 5, 5), 1);
        // A rectangle from 65530 + i to 65540 + i goes past the unsigned short range that tile
        // rectangles use, so it is kept in full coordinates in the layer's own list.
        c.add_rect(Rect(65530 + i, 0, 65540 + i, 5), 1); // crosses a tile border
        c.add_polygon(Poly{Point(0, 0), Point(9, 0), Point(0, 9 + i)}, 2);
        c.add_instance(Instance<Cell*>(Point(i, 0), nullptr));
        c.add_instance(Instance<Cell*, Transform>(Point(i, 1), nullptr, Transform(0.0, 1.0, -1.0, 0.0)));
    }
    std::string text = "VDD";
    c.add_text(Point(3, 3), text, 1);
    file.add_cell(std::move(v));

    const Cell& stored = file.find_cell("A")->cell;
    const Layer& one = stored.layer_map.at(1);
    const Tile& tile = one.tiles.at(0);
    EXPECT_EQ(tile.rects.size(), 5u);
    // After add_cell each list's capacity equals its size, and the contents read back unchanged.
    EXPECT_EQ(tile.rects.capacity(), 5u);
    EXPECT_EQ(tile.rects[4], util::Rect<unsigned short>(40, 0, 45, 5));
    EXPECT_EQ(tile.texts.size(), tile.texts.capacity());
    EXPECT_EQ(one.rects.size(), 5u);
    EXPECT_EQ(one.rects.capacity(), 5u);
    EXPECT_EQ(one.rects[4], Rect(65534, 0, 65544, 5));
    const PolygonList& polygons = stored.layer_map.at(2).polygons;
    ASSERT_EQ(polygons.size(), 5u);
    EXPECT_EQ(polygons[4], (Poly{Point(0, 0), Point(9, 0), Point(0, 13)}));
    EXPECT_EQ(stored.instances.capacity(), 5u);
    EXPECT_EQ(stored.instances[4].offset, Point(4, 0));
    EXPECT_EQ(stored.transformed_instances.capacity(), 5u);
    EXPECT_EQ(stored.transformed_instances[4].offset, Point(4, 1));
    // rect_count counts both the five tile rectangles and the five layer-level ones.
    EXPECT_EQ(stored.rect_count(), 10u);
}

TEST_F(GdsFileTest, NameNeverDefinedStaysAnEmptyCell)
{
    gds::Writer w;
    w.begin_library().begin_structure("TOP").sref("GHOST", {0, 0}).endstr().endlib();
    auto file = read(w.bytes());
    ASSERT_TRUE(file->read_ok);
    const CellView* ghost = file->find_cell("GHOST");
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->cell.layer_map.empty());
    EXPECT_TRUE(ghost->cell.instances.empty());
    // A name that is placed but never defined stays an empty cell with its one placement counted,
    // and the read still succeeds.
    EXPECT_EQ(ghost->cell.placement_count, 1);
}

TEST_F(GdsFileTest, FindCellIsExactAndCaseSensitive)
{
    GdsFile file("f.gds");
    file.add_cell(view(file, "B", 1));
    const GdsFile& const_file = file;
    EXPECT_NE(file.find_cell("B"), nullptr);
    // The const overload returns the same pointer as the non-const one.
    EXPECT_EQ(const_file.find_cell("B"), file.find_cell("B"));
    EXPECT_EQ(file.find_cell("b"), nullptr);
    EXPECT_EQ(file.find_cell("B "), nullptr);
    EXPECT_EQ(const_file.find_cell(""), nullptr);
}

TEST_F(GdsFileTest, FindCellFindsCellsEnteredIntoTheMapDirectlyToo)
{
    GdsFile file("f.gds");
    for (int i = 0; i < 50; ++i)
        file.add_cell(view(file, "C" + std::to_string(i), 1));
    // Entered past add_cell, as a caller owning the map may do.
    auto direct = view(file, "D", 1);
    // The cell goes into the map without add_cell, so find_cell must look in the map itself.
    file.cells.emplace("D", direct.release());
    EXPECT_NE(file.find_cell("D"), nullptr);
    for (int i = 0; i < 50; ++i) {
        const std::string name = "C" + std::to_string(i);
        ASSERT_NE(file.find_cell(name), nullptr) << name;
        EXPECT_EQ(file.find_cell(name)->cell.name, name);
    }
    EXPECT_EQ(file.find_cell("C50"), nullptr);
}

TEST_F(GdsFileTest, LayersAreTheUnionOverAllCells)
{
    GdsFile file("f.gds");
    auto a = view(file, "A", 1);
    a->cell.add_rect(Rect(0, 0, 1, 1), 2);
    a->add_instance(Point(0, 0), "PLACEHOLDER");
    file.add_cell(std::move(a));
    auto b = view(file, "B", 2);
    b->cell.add_rect(Rect(0, 0, 1, 1), 65539);
    file.add_cell(std::move(b));
    // A gives keys 1 and 2, B gives 2 and 65539, and the placeholder adds nothing. The duplicate 2
    // appears once.
    EXPECT_EQ(file.layers(), (LayerSet{1, 2, 65539}));
}

// Cycles: each placement that would place a cell inside itself is removed
// with one log line, and every hierarchy question then ends.
TEST_F(GdsFileTest, CyclicPlacementsAreRemovedAndLogged)
{
    struct Case {
        const char* what;
        gds::Writer body;
        std::string log;
    } cases[] = {
        {"self placement",
         gds::Writer().begin_structure("A").rectangle(1, 0, 0, 0, 10, 10).sref("A", {5, 5}).endstr(),
         "A\nWarning: placement of A in A removed: it would place A inside itself\n"},
        {"two cells",
         gds::Writer().begin_structure("A").rectangle(1, 0, 0, 0, 10, 10).sref("B", {5, 5}).endstr()
             .begin_structure("B").sref("A", {1, 1}, gds::Strans{0, {}, 90.0}).endstr(),
         "A\nB\nWarning: placement of A in B removed: it would place B inside itself\n"},
        {"three cells with a shortcut",
         gds::Writer().begin_structure("A").sref("B", {0, 0}).sref("C", {0, 0}).rectangle(1, 0, 0, 0, 10, 10).endstr()
             .begin_structure("B").sref("C", {0, 0}).endstr()
             .begin_structure("C").aref("A", 2, 1, {0, 0}, {100, 0}, {0, 0}).endstr(),
         "A\nB\nC\nWarning: placement of A in C removed: it would place C inside itself\n"
         "Warning: placement of A in C removed: it would place C inside itself\n"},
    };
    // In the third case C places A through a 2 x 1 array. Both placements would close the cycle,
    // so each is removed with its own warning line.
    for (Case& c : cases) {
        gds::Writer w;
        w.begin_library().raw(c.body.bytes()).endlib();
        auto file = read(w.bytes());
        EXPECT_TRUE(file->read_ok) << c.what;
        EXPECT_EQ(file->log.str(), c.log) << c.what;
        for (const auto& [name, v] : file->cells) {
            const Cell& cell = v->cell;
            cell.compute_bounding_box();
            // If a cycle were left, these recursive queries would not end; the bounds show each
            // cell sees at most its own rectangle and one level below it.
            EXPECT_LE(cell.depth(), 2u) << c.what << " " << name;
            EXPECT_LE(cell.flat_rect_count(), 2u) << c.what << " " << name;
            EXPECT_LE(cell.layers(-1).size(), 1u) << c.what << " " << name;
        }
        const Cell& a = file->find_cell("A")->cell;
        EXPECT_EQ(a.placement_count, 0) << c.what;
        // Every placement of A is removed. A's box is its own rectangle, or empty when A has no
        // layers.
        EXPECT_EQ(a.box(), a.layer_map.empty() ? Rect() : Rect(0, 0, 10, 10)) << c.what;
    }
}

// A chain of placements deeper than the kept hierarchy: each computation on
// the loaded cells recurses once per level, so an unbounded chain from a
// hostile file would exhaust the stack.
TEST_F(GdsFileTest, HierarchyDeeperThanTheLimitIsCutAndLogged)
{
    const unsigned limit = GdsFile::max_hierarchy_levels;
    struct Case {
        unsigned cells;
        unsigned cut;  // placements removed
    } cases[] = {{limit + 1, 0}, {limit + 2, 1}, {3 * limit + 10, 3}};
    for (const Case& c : cases) {
        gds::Writer w;
        w.begin_library();
        for (unsigned i = 0; i < c.cells; ++i) {
            w.begin_structure("C" + std::to_string(i));
            if (i + 1 < c.cells)
                w.sref("C" + std::to_string(i + 1), {1, 1});
            else
                w.rectangle(1, 0, 0, 0, 10, 10);
            w.endstr();
        }
        auto file = read(w.endlib().bytes());
        ASSERT_TRUE(file->read_ok) << c.cells;
        const std::string log = file->log.str();
        std::size_t lines = 0;
        // Each "Warning: " counts as one removed placement.
        for (std::size_t at = log.find("Warning: "); at != std::string::npos; at = log.find("Warning: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.cut) << c.cells;
        unsigned deepest = 0;
        for (const auto& [name, v] : file->cells) {
            v->cell.compute_bounding_box();
            deepest = std::max(deepest, v->cell.depth());
        }
        EXPECT_EQ(deepest, limit) << c.cells;
        if (c.cut == 1) {
            EXPECT_NE(log.find("Warning: placement of C1 in C0 removed: the hierarchy would be deeper than " +
                               std::to_string(limit) + " levels\n"),
                      std::string::npos);
            EXPECT_EQ(file->find_cell("C1")->cell.placement_count, 0);
            EXPECT_EQ(file->find_cell("C0")->cell.instances.size(), 0u);
            // With C0's placement cut, C1 keeps limit levels, each shifting by (1, 1), so C1's box
            // is the 10 x 10 rectangle moved to (limit, limit).
            EXPECT_EQ(file->find_cell("C1")->cell.box(), Rect(limit, limit, limit + 10, limit + 10));
        }
    }
}

TEST_F(GdsFileTest, AcyclicSharedPlacementsAreKept)
{
    gds::Writer w;
    w.begin_library();
    w.begin_structure("LEAF").rectangle(1, 0, 0, 0, 1, 1).endstr();
    w.begin_structure("MID").sref("LEAF", {0, 0}).sref("LEAF", {2, 0}).endstr();
    w.begin_structure("TOP").sref("MID", {0, 0}).sref("LEAF", {9, 9}).sref("MID", {0, 5}).endstr();
    w.endlib();
    auto file = read(w.bytes());
    ASSERT_TRUE(file->read_ok);
    EXPECT_EQ(file->log.str(), "LEAF\nMID\nTOP\n");
    const Cell& top = file->find_cell("TOP")->cell;
    EXPECT_EQ(top.instances.size(), 3u);
    // MID places LEAF twice and TOP places MID twice plus LEAF once: 2 x 2 + 1 = 5 rectangles, and
    // LEAF counts 3 placements.
    EXPECT_EQ(top.flat_rect_count(), 5u);
    EXPECT_EQ(top.depth(), 2u);
    EXPECT_EQ(file->find_cell("LEAF")->cell.placement_count, 3);
}

// Reading takes every cell's flattened layer set once the hierarchy is
// final: a placement removed for closing a cycle adds nothing to it.
TEST_F(GdsFileTest, ReadTakesEachCellsFlattenedLayersFromTheFinalHierarchy)
{
    gds::Writer w;
    w.begin_library();
    w.begin_structure("A").rectangle(1, 0, 0, 0, 1, 1).sref("B", {0, 0}).endstr();
    w.begin_structure("B").rectangle(2, 0, 0, 0, 1, 1).sref("A", {5, 5}).endstr();
    w.begin_structure("LEAF").rectangle(3, 7, 0, 0, 1, 1).endstr();
    w.begin_structure("TOP").sref("A", {0, 0}).sref("LEAF", {9, 9}).endstr();
    w.endlib();
    auto file = read(w.bytes());
    ASSERT_TRUE(file->read_ok);
    const bool a_places_b = !file->find_cell("A")->cell.instances.empty();
    const bool b_places_a = !file->find_cell("B")->cell.instances.empty();
    // The test does not fix which placement of the cycle is removed; the expected layer sets
    // follow whichever one remains.
    ASSERT_NE(a_places_b, b_places_a) << "one placement of the cycle is removed";

    using Keys = std::vector<unsigned>;
    // The expected key for rectangle(3, 7, ...) puts the second argument in the upper 16 bits and
    // the first in the lower bits.
    const unsigned l1 = 1, l2 = 2, l3 = (7u << 16) | 3;
    const struct {
        const char* cell;
        Keys flat;
    } cases[] = {
        {"A", a_places_b ? Keys{l1, l2} : Keys{l1}},
        {"B", b_places_a ? Keys{l1, l2} : Keys{l2}},
        {"LEAF", Keys{l3}},
        {"TOP", Keys{l1, l2, l3}},
    };
    for (const auto& c : cases) {
        const Cell& cell = file->find_cell(c.cell)->cell;
        // Reading leaves each cell's flattened layer set marked valid, so flat_layers() returns
        // the set built from the final hierarchy.
        EXPECT_TRUE(cell.flat_layers_valid.load()) << c.cell;
        EXPECT_EQ(cell.flat_layers(), c.flat) << c.cell;
    }
}

} // namespace
} // namespace TD::Lithoscan
