// The Export tab on windows of small in-memory layouts: the export
// rectangle and its grid, the checks before writing, the file that is
// written and read back, and the failures that must not read as success.
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "layout_window/export_tab_rules.h"
#include "tests/layout_window/export_window_support.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/support/test_paths.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;
namespace fs = std::filesystem;

namespace {

// Keys hold the datatype in the bits from 16 up, so layer2 is (3 << 16) | 2 = 196610, and layer1,
// with datatype 0, is just 1.
constexpr unsigned layer1 = 1;
constexpr unsigned layer2 = (3u << 16) | 2; // layer 2, datatype 3

// Each test gets a fresh layout. TOP holds a 1000 by 500 rectangle and the text PIN at (100, 100)
// on layer1, and a 1000 by 2000 rectangle on layer2, so its box is (0, 0, 3000, 2000). The window
// is made only after publish, and boxes records the message boxes the window asks.
class ExportTab : public ::testing::Test {
protected:
    ExportTab() : layout("export-tab")
    {
        top = layout.cell("TOP", {{layer1, Rect(0, 0, 1000, 500)}, {layer2, Rect(2000, 0, 3000, 2000)}});
        std::string text = "PIN";
        top->cell.add_text(Point(100, 100), text, layer1);
        layout.publish();
        w = quiet_window(top);
    }

    // Showing the Export tab sets the export rectangle to the visible area, as
    // ShowingTheTabTakesTheVisibleArea checks.
    void show_export_tab() { probe(*w).PageControl1->setCurrentWidget(probe(*w).ExportSheet); }

    void fill_in(const std::string& file)
    {
        w->Export().exportCellEdit()->setText("WIN");
        w->Export().libraryEdit()->setText("LIB");
        w->Export().fileEdit()->setText(QString::fromStdString(file));
    }

    // The Export tab on a valid selection, clipped by grid lines (step 1000).
    void export_snapped_selection(const Rect& selection)
    {
        show_export_tab();
        w->selection_rect = selection;
        w->selection_valid = true;
        w->Export().exportSelectionRB()->setChecked(true);
        w->Export().clipGridRB()->setChecked(true);
    }

    // Reads the file but leaves read_ok for the caller to check.
    std::unique_ptr<GdsFile> read_back(const fs::path& path)
    {
        auto file = std::make_unique<GdsFile>(path.string());
        file->read();
        return file;
    }

    // Members are destroyed in reverse order, so the window goes first and the scripted boxes
    // last.
    platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    TestLayout layout;
    CellView* top = nullptr;
    std::unique_ptr<TLayoutForm> w;
};

// The tab's first state: binary format, all three kinds of content checked, no clipping, the
// window as source, and Export as the default button.
TEST_F(ExportTab, TheControlsStartAsTheTabShowsThem)
{
    EXPECT_EQ(w->Export().groupBox11()->title().toStdString(), "GDSII Export Options");
    EXPECT_TRUE(w->Export().binaryRB()->isChecked());
    EXPECT_EQ(w->Export().asciiRB()->toolTip().toStdString(), "export to ASCII-GDSII");
    for (QCheckBox* b : {w->Export().exportRectsCB(), w->Export().exportPolysCB(), w->Export().exportTextsCB()})
        EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(w->Export().noClippingRB()->isChecked());
    EXPECT_EQ(w->Export().clipGridRB()->text().toStdString(), "clip by grid lines");
    EXPECT_EQ(w->Export().clipGridRB()->toolTip().toStdString(), "clipping causes rounding to nearest integer");
    EXPECT_TRUE(w->Export().exportWindowRB()->isChecked());
    EXPECT_EQ(w->Export().gdsExportBtn()->text().toStdString(), "Export");
    EXPECT_TRUE(w->Export().gdsExportBtn()->isDefault());
    EXPECT_EQ(w->Export().exportCellEdit()->text().toStdString(), "");
    EXPECT_EQ(w->Export().saveFileDialog1().title, "Select existing file or create new");
}

TEST_F(ExportTab, ShowingTheTabTakesTheVisibleArea)
{
    // The export rectangle stays empty until the tab is first shown.
    EXPECT_EQ(w->export_state.export_rect, Rect());
    show_export_tab();
    EXPECT_EQ(w->export_state.export_rect, w->VisibleRect());
    // Hiding it recomposes, which takes the frame away.
    w->compose_needed = false;
    probe(*w).PageControl1->setCurrentWidget(probe(*w).TabSheet2);
    EXPECT_TRUE(w->compose_needed);
}

// Every refusal shows exactly one box and creates no file, and none of them adds a line to the
// memo.
TEST_F(ExportTab, ChecksRunInOrderAndWriteNothing)
{
    const std::string file = dir.file("out.gds").string();
    show_export_tab();
    const struct {
        const char* name;
        const char* cell;
        const char* library;
        std::string file;
        bool selection;
        const char* box;
    } cases[] = {
        {"all empty", "", "", "", true, "ERROR: Cell name is empty."},
        {"library and file empty", "C", "", "", true, "ERROR: Library name is empty."},
        {"file empty", "C", "L", "", true, "ERROR: File name is empty."},
        {"no selection yet", "C", "L", file, true, "ERROR: No valid selection."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        w->Export().exportCellEdit()->setText(c.cell);
        w->Export().libraryEdit()->setText(c.library);
        w->Export().fileEdit()->setText(QString::fromStdString(c.file));
        (c.selection ? w->Export().exportSelectionRB() : w->Export().exportWindowRB())->setChecked(true);
        w->Export().GdsExportBtnClick();
        EXPECT_EQ(box_texts(boxes), std::vector<std::string>{c.box});
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_TRUE(memo_lines(*w).empty());
}

// A blank in an ASCII cell name is refused before anything is written; the rules test accepts
// blanks in binary names.
TEST_F(ExportTab, AsciiNamesTheReaderCouldNotReadBackAreRefused)
{
    show_export_tab();
    fill_in(dir.file("out.asc").string());
    w->Export().exportCellEdit()->setText("my cell");
    w->Export().asciiRB()->setChecked(true);
    w->Export().GdsExportBtnClick();
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"ERROR: An ASCII cell name cannot hold a blank or a double quote."});
    EXPECT_FALSE(fs::exists(dir.file("out.asc")));
}

// With a grid step of 0, choosing grid clipping is refused with a box and a memo line. The
// no-clipping button is checked again, and the rectangle stays the visible area.
TEST_F(ExportTab, GridClippingWithoutAGridFallsBackToNoClipping)
{
    w->Preferences().gridState().grid_step = 0;
    show_export_tab();
    w->Export().clipGridRB()->setChecked(true);
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"ERROR: grid is not set"});
    EXPECT_EQ(memo_lines(*w), std::vector<std::string>{"Cannot set grid clipping export option, grid is not set"});
    EXPECT_TRUE(w->Export().noClippingRB()->isChecked());
    EXPECT_FALSE(w->Export().clipGridRB()->isChecked());
    EXPECT_EQ(w->export_state.export_rect, w->VisibleRect());
}

TEST_F(ExportTab, ASelectionSnappedToAPointIsNothingToExport)
{
    // (100, 100, 400, 400) snaps with step 1000 to the point (0, 0, 0, 0), which the checks
    // refuse.
    export_snapped_selection(Rect(100, 100, 400, 400));
    EXPECT_EQ(w->export_state.export_rect, Rect(0, 0, 0, 0));
    const fs::path file = dir.file("point.gds");
    fill_in(file.string());
    w->Export().GdsExportBtnClick();
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"ERROR: Nothing to export."});
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ExportTab, ASelectionSnappedToALineIsExported)
{
    // Only y1 = 900 rounds up, giving the line (0, 0, 0, 1000), which has extent and is written.
    export_snapped_selection(Rect(100, 100, 400, 900));
    EXPECT_EQ(w->export_state.export_rect, Rect(0, 0, 0, 1000));
    const fs::path file = dir.file("line.gds");
    fill_in(file.string());
    w->Export().GdsExportBtnClick();
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Export completed."});
    EXPECT_EQ(memo_lines(*w), std::vector<std::string>{"Exported window to " + file.string()});
    const auto back = read_back(file);
    ASSERT_TRUE(back->read_ok);
    ASSERT_NE(back->find_cell("WIN"), nullptr);
}

TEST_F(ExportTab, HiddenTilesAreLeftOutOfTheFile)
{
    show_export_tab();
    // Unchecking layer2's visibility box leaves layer1 as the only visible layer, and only layer1
    // reaches the file, with its rectangle and PIN.
    tile_of(*w, layer2).visible_box->setChecked(false);
    EXPECT_EQ(w->Layers().VisibleLayers(), LayerSet{layer1});
    const fs::path file = dir.file("visible.gds");
    fill_in(file.string());
    w->Export().GdsExportBtnClick();
    ASSERT_EQ(box_texts(boxes), std::vector<std::string>{"Export completed."});
    const auto back = read_back(file);
    const CellView* win = back->find_cell("WIN");
    ASSERT_NE(win, nullptr);
    const auto layers = read_layers(win->cell);
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers.count(layer1), 1u);
    EXPECT_EQ(layers.at(layer1).rects, std::vector<Rect>{Rect(0, 0, 1000, 500)});
    EXPECT_EQ(layers.at(layer1).texts.size(), 1u);
}

TEST_F(ExportTab, BothFormatsKeepLayersAndTextsAndRespectTheShapeOptions)
{
    show_export_tab();
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        boxes.clear();
        const fs::path file = dir.file(binary ? "both.gds" : "both.asc");
        fill_in(file.string());
        (binary ? w->Export().binaryRB() : w->Export().asciiRB())->setChecked(true);
        // Texts are exported only for binary here, so the binary file holds PIN and the ASCII file
        // holds none, while layer2's rectangle is in both.
        w->Export().exportTextsCB()->setChecked(binary);
        w->Export().GdsExportBtnClick();
        ASSERT_EQ(box_texts(boxes), std::vector<std::string>{"Export completed."});
        const auto back = read_back(file);
        const CellView* win = back->find_cell("WIN");
        ASSERT_NE(win, nullptr);
        const auto layers = read_layers(win->cell);
        ASSERT_EQ(layers.count(layer2), 1u);
        EXPECT_EQ(layers.at(layer2).rects, std::vector<Rect>{Rect(2000, 0, 3000, 2000)});
        // layer1 is still in the ASCII file through its rectangle, so at() finds it there.
        EXPECT_EQ(layers.at(layer1).texts.size(), binary ? 1u : 0u);
    }
}

TEST_F(ExportTab, AnUnwritablePathIsAnErrorNotACompletion)
{
    show_export_tab();
    // The folder is never created, so the file cannot be opened for writing.
    const std::string file = dir.file("missing-folder/out.gds").string();
    fill_in(file);
    w->Export().GdsExportBtnClick();
    const auto shown = box_texts(boxes);
    ASSERT_EQ(shown.size(), 1u);
    // rfind from position 0 tests that the box's text begins with the prefix.
    EXPECT_EQ(shown[0].rfind("ERROR: ", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find(file), std::string::npos) << shown[0];
    const auto lines = memo_lines(*w);
    EXPECT_EQ(lines, std::vector<std::string>{shown[0]});
    EXPECT_FALSE(fs::exists(file));
}

// With the whole box (0, 0, 3000, 2000) as the rectangle, all three texts are kept: PIN, TOPEDGE
// on the top edge at y = 2000, and RIGHTEDGE on the right edge at x = 3000.
TEST_F(ExportTab, ARectangleHoldingTheWholeCellKeepsTextsOnItsEdges)
{
    std::string top_edge = "TOPEDGE", right_edge = "RIGHTEDGE";
    top->cell.add_text(Point(1500, 2000), top_edge, layer1);
    top->cell.add_text(Point(3000, 1000), right_edge, layer1);
    show_export_tab();
    w->selection_rect = top->cell.box();
    ASSERT_EQ(w->selection_rect, Rect(0, 0, 3000, 2000));
    w->selection_valid = true;
    w->Export().exportSelectionRB()->setChecked(true);
    w->Export().UpdateExportRect(w->Export().exportSelectionRB());
    ASSERT_EQ(w->export_state.export_rect, Rect(0, 0, 3000, 2000));
    const fs::path file = dir.file("whole.gds");
    fill_in(file.string());
    w->Export().GdsExportBtnClick();
    ASSERT_EQ(box_texts(boxes), std::vector<std::string>{"Export completed."});
    auto back = read_back(file);
    ASSERT_NE(back->find_cell("WIN"), nullptr);
    EXPECT_EQ(read_layers(back->find_cell("WIN")->cell).at(layer1).texts.size(), 3u);

    // A smaller rectangle keeps the rule of the window: its right and top
    // edges are outside.
    w->selection_rect = Rect(0, 0, 3000, 1999);
    w->Export().UpdateExportRect(w->Export().exportSelectionRB());
    // With y1 = 1999, TOPEDGE lies above the rectangle and RIGHTEDGE, at x = 3000, sits on the
    // right edge, which is now outside, leaving only PIN.
    ASSERT_EQ(w->export_state.export_rect, Rect(0, 0, 3000, 1999));
    boxes.clear();
    // This export writes over the same file, which is then read back again.
    w->Export().GdsExportBtnClick();
    ASSERT_EQ(box_texts(boxes), std::vector<std::string>{"Export completed."});
    back = read_back(file);
    EXPECT_EQ(read_layers(back->find_cell("WIN")->cell).at(layer1).texts.size(), 1u);
}

// A text holding double quotes is left out of an ASCII file. The export still writes the file, but
// instead of the completion it shows a box counting the text left out and logs the same text to
// the memo.
TEST_F(ExportTab, TextsLeftOutOfAnAsciiFileAreNoCompletion)
{
    std::string quoted = "say \"hi\"";
    top->cell.add_text(Point(200, 200), quoted, layer1);
    show_export_tab();
    w->Export().asciiRB()->setChecked(true);
    const fs::path file = dir.file("quoted.asc");
    fill_in(file.string());
    w->Export().GdsExportBtnClick();
    const auto shown = box_texts(boxes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], "Export completed.");
    EXPECT_NE(shown[0].find("1 text(s) left out"), std::string::npos) << shown[0];
    const auto lines = memo_lines(*w);
    EXPECT_NE(std::find(lines.begin(), lines.end(), shown[0]), lines.end());
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(ExportTab, TheFileButtonOffersTheFormatsExtension)
{
    const std::string chosen = dir.file("picked.gds").string();
    // One file name is scripted; the second dialog finds none left and counts as cancelled.
    boxes.script_files({chosen});
    w->Export().FileSBClick();
    EXPECT_EQ(w->Export().fileEdit()->text().toStdString(), chosen);
    w->Export().asciiRB()->setChecked(true);
    w->Export().FileSBClick(); // cancelled: the name stays
    EXPECT_EQ(w->Export().fileEdit()->text().toStdString(), chosen);
    const auto requests = boxes.file_requests();
    ASSERT_EQ(requests.size(), 2u);
    // The default extension follows the format checked when the dialog opens: gds for binary, asc
    // for ASCII.
    EXPECT_EQ(requests[0].default_ext, "gds");
    EXPECT_EQ(requests[1].default_ext, "asc");
    EXPECT_EQ(requests[0].kind, platform::FileDialogKind::save);
    EXPECT_TRUE(requests[0].overwrite_prompt);
}

// Off the Export tab a double click leaves the export rectangle alone; with the tab shown, it
// resets the rectangle to the visible area.
TEST_F(ExportTab, ADoubleClickRecomputesOnlyTheRectangleOfTheTabShown)
{
    const Rect marker(1, 2, 3, 4);
    w->export_state.export_rect = marker;
    w->LayoutBoxDblClick();
    EXPECT_EQ(w->export_state.export_rect, marker);
    show_export_tab();
    w->export_state.export_rect = marker;
    w->LayoutBoxDblClick();
    EXPECT_EQ(w->export_state.export_rect, w->VisibleRect());
}

// With the selection as source, a double click on a shape makes that shape the selection, and the
// export rectangle follows it.
TEST_F(ExportTab, ADoubleClickOnAShapeSelectsItAndExportsTheSelection)
{
    show_export_tab();
    w->Export().exportSelectionRB()->setChecked(true);
    EXPECT_EQ(w->export_state.export_rect, Rect()); // nothing selected yet
    // The double click takes its position from mouse.start in pixels, here over (500, 250), inside
    // layer1's rectangle.
    w->mouse.start = w->view.to_pixel(Point(500, 250));
    w->LayoutBoxDblClick();
    EXPECT_TRUE(w->selection_valid);
    EXPECT_FALSE(export_rect_empty(w->export_state.export_rect));
    EXPECT_EQ(w->export_state.export_rect, w->selection_rect);
    EXPECT_TRUE(util::contains(w->export_state.export_rect, Point(500, 250)));
}

// "window" as the source, zoomed with the tab showing: the rectangle is
// the view shown, from the next tick and when the tab's button is pressed,
// without a click on the checked "window" button.
TEST_F(ExportTab, TheWindowSourceFollowsTheViewWhileTheTabShows)
{
    // paraview_search is replaced by a stub that returns an empty string.
    w->ThreeD().threeDState().paraview_search = [] { return std::string(); };
    fill_in(dir.file("view.gds").string());
    w->ThreeD().vtkFileRB()->setChecked(true);
    w->ThreeD().vtkFileEdit()->setText(QString::fromStdString(dir.file("view.vtk").string()));
    const struct {
        const char* what;
        QWidget* sheet;
        std::function<void()> press;
    } cases[] = {
        {"Export tab", probe(*w).ExportSheet, [this] { w->Export().GdsExportBtnClick(); }},
        {"3D tab", probe(*w).ThreeDSheet, [this] { w->ThreeD().Create3DBtnClick(); }},
    };
    // Each case starts zoomed to fit with its sheet just shown. The first zoom-in is followed by a
    // tick and the second is not, so only the button press can take the second view.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w->ZoomFitBtnClick();
        probe(*w).PageControl1->setCurrentWidget(c.sheet);
        EXPECT_EQ(w->export_state.export_rect, w->VisibleRect());
        w->ZoomInBtnClick();
        w->DrawTimerTimer();
        EXPECT_EQ(w->export_state.export_rect, w->VisibleRect()) << "after a tick";
        w->ZoomInBtnClick();
        const Rect shown = w->VisibleRect();
        c.press();
        EXPECT_EQ(w->export_state.export_rect, shown) << "when pressed";
        // Leaving the sheet means the next case's sheet is shown anew.
        probe(*w).PageControl1->setCurrentWidget(probe(*w).TabSheet2);
    }
}

// Three zoom-ins leave a view within layer2's rectangle and clear of layer1's, as the assertions
// check. With no clipping, the file holds layer2's whole rectangle, not just the part shown, and
// nothing of layer1.
TEST_F(ExportTab, ZoomedWithTheTabShowingTheFileHoldsTheViewShown)
{
    show_export_tab();
    for (int i = 0; i < 3; ++i)
        w->ZoomInBtnClick();
    // The view shows a part of layer 2's shape and nothing of layer 1.
    const Rect shown = w->VisibleRect();
    ASSERT_GT(shown.x0, 1000);
    ASSERT_GT(shown.y0, 500);
    ASSERT_LT(shown.x0, 3000);
    ASSERT_LT(shown.y0, 2000);
    const fs::path file = dir.file("view.gds");
    fill_in(file.string());
    w->Export().GdsExportBtnClick();
    ASSERT_EQ(box_texts(boxes), std::vector<std::string>{"Export completed."});
    const auto back = read_back(file);
    ASSERT_NE(back->find_cell("WIN"), nullptr);
    const auto layers = read_layers(back->find_cell("WIN")->cell);
    EXPECT_EQ(layers.count(layer1), 0u);
    ASSERT_EQ(layers.count(layer2), 1u);
    EXPECT_EQ(layers.at(layer2).rects, std::vector<Rect>{Rect(2000, 0, 3000, 2000)});
}

} // namespace
