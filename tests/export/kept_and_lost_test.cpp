// What an export keeps: the texts of a whole cell wherever they lie, the
// texts of a window by the half-open rule, units that read back the same,
// and no file at all when writing fails part way.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "export/vtk.h"
#include "platform/message_box.h"
#include "tests/export/export_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/shared_files.h"

namespace TD::Lithoscan::test {
namespace {

namespace fs = std::filesystem;
using ::TD::test::TempDir;

// Names each instance after its parameter: true runs the binary format, false the ASCII one.
std::string mode_name(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Ascii"; }

void text(Cell& c, Point p, std::string s, unsigned key = 1) { c.add_text(p, s, key); }

// Gathers every text of every layer as name@x,y and sorts the list, so comparisons ignore layer
// keys and the order in which texts come back.
std::vector<std::string> texts_of(const std::map<unsigned, LayerContents>& layers)
{
    std::vector<std::string> names;
    for (const auto& [key, layer] : layers)
        for (const auto& [position, name] : layer.texts)
            names.push_back(name + "@" + std::to_string(position.x) + "," + std::to_string(position.y));
    std::sort(names.begin(), names.end());
    return names;
}

class TextsKept : public ::testing::TestWithParam<bool> {
protected:
    // A cell whose shapes' box is (0, 0)-(100, 100), with labels on its
    // edges and outside it, and cells of texts only placed in it, plain and
    // turned.
    TextsKept()
    {
        CellView& pin = layout.cell("PIN");
        text(pin.cell, {0, 0}, "P");
        CellView& deep = layout.cell("DEEP");
        text(deep.cell, {1, 2}, "D");
        // DEEP places PIN at (5, 5), so PIN's text also lies two levels below CELL.
        deep.cell.add_instance(Instance<Cell*>({5, 5}, &pin.cell));
        CellView& top = layout.cell("CELL");
        top.cell.add_rect({0, 0, 100, 100}, 1);
        text(top.cell, {50, 100}, "TOPEDGE");
        text(top.cell, {100, 50}, "RIGHTEDGE");
        text(top.cell, {0, 0}, "CORNER");
        // On key 2 and far outside the shapes' box, this label is reached only by a whole-cell
        // export.
        text(top.cell, {500, -20}, "OUTSIDE", 2);
        top.cell.add_instance(Instance<Cell*>({10, 20}, &pin.cell));
        // The expected values show the turned placement mapping (x, y) to (-y, x) plus (30, 40): D
        // at (1, 2) lands at (28, 41), and PIN's text at (5, 5) lands at (25, 45).
        top.cell.add_instance(Instance<Cell*, Transform>({30, 40}, &deep.cell, quarter_turn));
        view = &top;
    }

    std::vector<std::string> exported(const ExportOptions& o)
    {
        // The test parameter overrides any binary flag in the options, so each case runs once per
        // format.
        ExportOptions with_mode = o;
        with_mode.binary = GetParam();
        const std::string path = dir.file(GetParam() ? "out.gds" : "out.asc").string();
        const ExportResult r = run_export(*view, path, with_mode);
        EXPECT_TRUE(r.ok()) << r.error;
        // Nothing may be reported as left out, so the text lists below are complete.
        EXPECT_FALSE(r.left_out());
        auto back = read_back(path);
        EXPECT_TRUE(back->read_ok) << back->log.str();
        return texts_of(exported_layers(*back));
    }

    TempDir dir;
    Layout layout;
    CellView* view = nullptr;
};

TEST_P(TextsKept, AWholeCellExportTakesEveryTextWhereverItLies)
{
    ExportOptions o;
    o.whole_cell = true;
    // PIN placed directly at (10, 20) gives P@10,20, and OUTSIDE is kept although it lies on
    // another key and outside the box.
    EXPECT_EQ(exported(o), (std::vector<std::string>{"CORNER@0,0", "D@28,41", "OUTSIDE@500,-20", "P@10,20",
                                                     "P@25,45", "RIGHTEDGE@100,50", "TOPEDGE@50,100"}));
}

TEST_P(TextsKept, AWindowTakesTheTextsInsideItRightAndTopEdgesExcluded)
{
    ExportOptions o;
    o.window = view->cell.box();
    ASSERT_EQ(o.window, Rect(0, 0, 100, 100));
    // Under the half-open rule, TOPEDGE at y = 100 and RIGHTEDGE at x = 100 fall out, CORNER at
    // (0, 0) stays, and OUTSIDE lies beyond the window.
    EXPECT_EQ(exported(o), (std::vector<std::string>{"CORNER@0,0", "D@28,41", "P@10,20", "P@25,45"}));
    o.clip = true;
    EXPECT_EQ(exported(o), (std::vector<std::string>{"CORNER@0,0", "D@28,41", "P@10,20", "P@25,45"}));
    // Only the texts of the cells placed in the window, not their boxes,
    // decide: each of these cells is a point.
    o.clip = false;
    // A 2 by 2 window around (25, 45) picks out only PIN's label as reached through the turned
    // DEEP.
    o.window = {24, 44, 26, 46};
    EXPECT_EQ(exported(o), (std::vector<std::string>{"P@25,45"}));
}

TEST_P(TextsKept, AWindowOverOneSideOfAPlacedCellKeepsItsTextsTwoLevelsDown)
{
    // LEAF's texts span (0, 0)-(100, 100); MID places it, TOP places MID.
    // A window over only LEAF's right or top side must still enter MID,
    // whose text box comes from both edges of LEAF's.
    CellView& leaf = layout.cell("LEAF");
    text(leaf.cell, {0, 0}, "L");
    text(leaf.cell, {100, 0}, "R");
    text(leaf.cell, {0, 100}, "T");
    CellView& mid = layout.cell("MID");
    mid.cell.add_instance(Instance<Cell*>({0, 0}, &leaf.cell));
    CellView& top = layout.cell("TOP");
    // MID sits at (1000, 2000), so R lands at (1100, 2000) and T at (1000, 2100), while L at
    // (1000, 2000) lies in neither window below.
    top.cell.add_instance(Instance<Cell*>({1000, 2000}, &mid.cell));
    view = &top;
    struct Case {
        const char* side;
        Rect window;
        std::vector<std::string> texts;
    } cases[] = {
        {"right", {1050, 1990, 1200, 2010}, {"R@1100,2000"}},
        {"top", {990, 2050, 1010, 2200}, {"T@1000,2100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        ExportOptions o;
        o.window = c.window;
        EXPECT_EQ(exported(o), c.texts);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TextsKept, ::testing::Bool(), mode_name);

TEST(HoldsWholeCell, NeedsTheShapesAndEveryTextEdgesIncluded)
{
    Layout layout;
    CellView& pin = layout.cell("PIN");
    text(pin.cell, {0, 0}, "P");
    CellView& top = layout.cell("CELL");
    top.cell.add_rect({0, 0, 100, 100}, 1);
    top.cell.add_instance(Instance<Cell*>({150, 100}, &pin.cell));
    // The rectangle spans (0, 0)-(100, 100) and PIN's text sits at (150, 100), so (0, 0)-(150,
    // 100) is the smallest box that holds the cell, edges counted as inside.
    EXPECT_TRUE(holds_whole_cell({0, 0, 150, 100}, top.cell));
    EXPECT_TRUE(holds_whole_cell({-5, -5, 200, 200}, top.cell));
    // Pulling the right edge in to 149 loses the text, and moving the left edge to 1 loses part of
    // the rectangle.
    EXPECT_FALSE(holds_whole_cell({0, 0, 149, 100}, top.cell));
    EXPECT_FALSE(holds_whole_cell({1, 0, 150, 100}, top.cell));
}

// Units that decimal digits round: the ASCII file reads back with the very
// doubles the binary file keeps.
TEST(ExportUnits, BinaryAndAsciiFilesReadBackWithTheSourceUnits)
{
    // Each unit pair is one that a short decimal print would not bring back as the same double;
    // 0.1 + 0.2, for example, is not 0.3.
    for (const auto& [user, meters] : {std::pair{0.001, 9.9999999999999986e-10}, std::pair{1e-3 / 3, 1e-9 / 3},
                                       std::pair{0.1 + 0.2, 1.0000000000000001e-09}}) {
        TempDir dir;
        Layout layout;
        layout.file().set_units(user, meters);
        CellView& top = layout.cell("CELL");
        top.cell.add_rect({0, 0, 10, 10}, 1);
        for (bool binary : {true, false}) {
            SCOPED_TRACE(binary ? "binary" : "ASCII");
            ExportOptions o;
            o.binary = binary;
            const std::string path = dir.file(binary ? "u.gds" : "u.asc").string();
            ASSERT_TRUE(run_export(top, path, o).ok());
            auto back = read_back(path);
            ASSERT_TRUE(back->read_ok) << back->log.str();
            EXPECT_EQ(back->db_in_user_units, layout.file().db_in_user_units);
            EXPECT_EQ(back->db_in_meters, layout.file().db_in_meters);
        }
    }
}

using ::TD::test::entries_in;
using ::TD::test::FileSizeLimit;

TEST(FailedWrites, LeaveNoFileAndAnEarlierFileAsItWas)
{
    Layout layout;
    CellView& top = layout.cell("CELL");
    // 2000 rectangles make a file well past the 4096-byte limit set below, so writing fails part
    // way.
    for (int i = 0; i < 2000; ++i)
        top.cell.add_rect({i * 20, 0, i * 20 + 10, 10}, 1);
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        TempDir dir;
        const std::string path = dir.file("out").string();
        ExportOptions o;
        o.binary = binary;
        ExportResult r;
        {
            // The limit holds only inside this block and ends before the checks and the plain file
            // write that follow.
            const FileSizeLimit limit(4096);
            r = run_export(top, path, o);
        }
        EXPECT_FALSE(r.ok());
        // rfind at position 0 matches only a prefix, so the error text must begin with ERROR:.
        EXPECT_EQ(r.error.rfind("ERROR: ", 0), 0u) << r.error;
        EXPECT_EQ(entries_in(dir.path()), 0u);
        // A file already at the path must survive a failed export unchanged, with no other entry
        // left beside it.
        std::ofstream(path) << "earlier";
        {
            const FileSizeLimit limit(4096);
            EXPECT_FALSE(run_export(top, path, o).ok());
        }
        EXPECT_EQ(::TD::test::read_file_bytes(path), "earlier");
        EXPECT_EQ(entries_in(dir.path()), 1u);
    }

    TempDir dir;
    const std::string path = dir.file("model.vtk").string();
    // Message boxes are scripted so that the VTK failure is recorded instead of shown.
    platform::ScopedScriptedMessageBoxes boxes;
    {
        Vtk grid(path);
        for (int i = 0; i < 2000; ++i)
            grid.addBox({i * 20, 0, i * 20 + 10, 10}, 0, 5);
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(grid.write());
    }
    // Exactly one box must name the path that could not be written, and the folder must stay
    // empty.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Cannot write file: " + path);
    EXPECT_EQ(entries_in(dir.path()), 0u);
}

} // namespace
} // namespace TD::Lithoscan::test
