// The 3D tab: its output choices, the viewer search as the tab sees it,
// the file and viewer pickers, and the viewer launched end to end on a
// stand-in script that records the arguments it was given.
#include <QLineEdit>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "export/viewer_launch.h"
#include "tests/layout_window/export_window_support.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

using namespace TD;
using namespace TD::Lithoscan;
using namespace TD::Lithoscan::test;
namespace fs = std::filesystem;

namespace {

// Builds one published cell and its window per test, with the ParaView search replaced by a lambda
// returning the paraview member, and the viewer's temporary files based inside the test's own
// temporary folder.
class ThreeDTab : public ::testing::Test {
protected:
    ThreeDTab() : layout("three-d-tab") {}

    void open(const std::string& cell_name = "TOP")
    {
        CellView* top = layout.cell(cell_name, {{1, Rect(0, 0, 1000, 500)}});
        layout.publish();
        w = quiet_window(top);
        // The lambda captures this and reads paraview at each search, so a test can change what
        // the next showing of the tab finds.
        w->ThreeD().threeDState().paraview_search = [this] { return paraview; };
        // The base ends in a slash; private_folder below gives the folder the tab writes models
        // into under this base.
        w->ThreeD().threeDState().viewer_temp_base = dir.path().string() + "/";
    }

    // Making the 3D sheet current is what runs the ParaView search and takes the visible area for
    // export.
    void show_tab() { probe(*w).PageControl1->setCurrentWidget(probe(*w).ThreeDSheet); }

    std::string private_folder() const { return private_temp_folder(dir.path().string() + "/"); }

    platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    TestLayout layout;
    std::string paraview; // what the search finds
    std::unique_ptr<TLayoutForm> w;
};

// Before the tab is first shown no search has run, so the ParaView choice is disabled under its
// stock caption, the viewer choice is checked and the file controls are off.
TEST_F(ThreeDTab, TheControlsStartAsTheTabShowsThem)
{
    open();
    EXPECT_EQ(w->ThreeD().groupBox19()->title().toStdString(), "Vtk Parameters");
    EXPECT_EQ(w->ThreeD().paraviewRB()->text().toStdString(), "ParaView --data=<file.vtk>");
    EXPECT_FALSE(w->ThreeD().paraviewRB()->isEnabled());
    EXPECT_TRUE(w->ThreeD().vtkViewerRB()->isChecked());
    EXPECT_FALSE(w->ThreeD().vtkFileEdit()->isEnabled());
    EXPECT_FALSE(w->ThreeD().vtkFileBtn()->isEnabled());
    EXPECT_TRUE(w->ThreeD().vtkColorItem(0)->isChecked());
    EXPECT_EQ(w->ThreeD().vtkColorItem(2)->text().toStdString(), "layer index");
    EXPECT_EQ(w->ThreeD().vtkMaxPolyEdit()->text().toStdString(), "1000000");
    EXPECT_TRUE(w->ThreeD().threeDNoClipping()->isChecked());
    EXPECT_TRUE(w->ThreeD().threeDSourceWindow()->isChecked());
    EXPECT_EQ(w->ThreeD().create3DBtn()->text().toStdString(), "Launch 3D Viewer");
}

// ParaView is found but a viewer name is already typed, so showing the tab keeps the viewer
// choice. Each choice enables only its own controls and caption; file mode starts disabled because
// its file edit is empty.
TEST_F(ThreeDTab, EachOutputChoiceSetsItsControls)
{
    paraview = "/opt/ParaView-5/bin/paraview";
    open();
    w->ThreeD().viewerNameEdit()->setText("viewer");
    show_tab(); // finds ParaView, keeps the named viewer
    const TD::Lithoscan::ThreeDTab& p = w->ThreeD();
    const struct {
        QRadioButton* button;
        bool viewer_controls, file_controls;
        const char* caption;
        bool enabled;
    } cases[] = {
        {p.paraviewRB(), false, false, "Launch ParaView", true},
        {p.vtkViewerRB(), true, false, "Launch 3D Viewer", true},
        {p.vtkFileRB(), false, true, "Create 3D File", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.button->setChecked(true);
        EXPECT_EQ(w->ThreeD().viewerNameEdit()->isEnabled(), c.viewer_controls);
        EXPECT_EQ(w->ThreeD().viewerBtn()->isEnabled(), c.viewer_controls);
        EXPECT_EQ(w->ThreeD().vtkFileEdit()->isEnabled(), c.file_controls);
        EXPECT_EQ(w->ThreeD().vtkFileBtn()->isEnabled(), c.file_controls);
        EXPECT_EQ(w->ThreeD().create3DBtn()->text().toStdString(), c.caption);
        EXPECT_EQ(w->ThreeD().create3DBtn()->isEnabled(), c.enabled);
    }
}

// The button follows only the edit of the current choice: in file mode an empty path, a bare name
// and a path into a missing folder keep it off, while a path in the existing temporary folder
// turns it on.
TEST_F(ThreeDTab, TheButtonFollowsTheEditOfTheChoiceMade)
{
    open();
    show_tab();
    EXPECT_FALSE(w->ThreeD().create3DBtn()->isEnabled()); // no viewer named
    w->ThreeD().viewerNameEdit()->setText("v");
    EXPECT_TRUE(w->ThreeD().create3DBtn()->isEnabled());
    w->ThreeD().vtkFileRB()->setChecked(true);
    const struct {
        std::string path;
        bool usable;
    } cases[] = {
        {"", false},
        {"bare.vtk", false},
        {dir.file("model.vtk").string(), true},
        {dir.file("missing/model.vtk").string(), false},
    };
    for (const auto& c : cases) {
        w->ThreeD().vtkFileEdit()->setText(QString::fromStdString(c.path));
        EXPECT_EQ(w->ThreeD().create3DBtn()->isEnabled(), c.usable) << c.path;
    }
    // Typing a viewer name does not enable the button in file mode.
    w->ThreeD().vtkFileEdit()->setText("bare.vtk");
    w->ThreeD().viewerNameEdit()->setText("other");
    EXPECT_FALSE(w->ThreeD().create3DBtn()->isEnabled());
}

// With the viewer name empty, a found ParaView takes the choice: its radio shows the path found,
// which is also kept in the tab state.
TEST_F(ThreeDTab, AFoundParaViewTakesOverOnlyFromAnUnnamedViewer)
{
    paraview = "/opt/ParaView-5/bin/paraview";
    open();
    show_tab();
    EXPECT_EQ(w->ThreeD().paraviewRB()->text().toStdString(), paraview);
    EXPECT_TRUE(w->ThreeD().paraviewRB()->isEnabled());
    EXPECT_TRUE(w->ThreeD().paraviewRB()->isChecked());
    EXPECT_EQ(w->ThreeD().create3DBtn()->text().toStdString(), "Launch ParaView");
    EXPECT_EQ(w->ThreeD().threeDState().paraview_path, paraview);

    // Not found on the next showing: the choice falls back to the viewer.
    paraview.clear();
    // Leaving for another sheet and coming back runs the search again; finding nothing disables
    // the ParaView choice and returns to the viewer.
    probe(*w).PageControl1->setCurrentWidget(probe(*w).TabSheet2);
    show_tab();
    EXPECT_EQ(w->ThreeD().paraviewRB()->text().toStdString(), "ParaView not found");
    EXPECT_FALSE(w->ThreeD().paraviewRB()->isEnabled());
    EXPECT_TRUE(w->ThreeD().vtkViewerRB()->isChecked());
    EXPECT_EQ(w->ThreeD().create3DBtn()->text().toStdString(), "Launch 3D Viewer");
}

// With grid step 0, grid clipping is refused with a box and a log line, and the choice goes back
// to no clipping.
TEST_F(ThreeDTab, ShowingTheTabTakesTheVisibleAreaAndGridClippingNeedsAGrid)
{
    open();
    w->Preferences().gridState().grid_step = 0;
    show_tab();
    EXPECT_EQ(w->export_state.export_rect, w->VisibleRect());
    w->ThreeD().threeDGridClipping()->setChecked(true);
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"ERROR: grid is not set"});
    EXPECT_TRUE(has_line(memo_lines(*w), "Cannot set grid clipping export option, grid is not set"));
    EXPECT_TRUE(w->ThreeD().threeDNoClipping()->isChecked());

    // The selection source takes the selection rectangle as it is, valid or not.
    w->Preferences().gridState().grid_step = 1000;
    w->selection_rect = Rect(100, 100, 2600, 400);
    w->ThreeD().threeDSourceSelection()->setChecked(true);
    EXPECT_EQ(w->export_state.export_rect, Rect(100, 100, 2600, 400));
    w->ThreeD().threeDGridClipping()->setChecked(true);
    // With step 1000 each side of the selection snaps to the nearest multiple: 100 to 0, 2600 to
    // 3000, 100 to 0 and 400 to 0, leaving a rectangle of zero height.
    EXPECT_EQ(w->export_state.export_rect, Rect(0, 0, 3000, 0));
}

// File dialogs answer from the scripted list in order; with nothing scripted the dialog counts as
// cancelled, which leaves the edit as it was.
TEST_F(ThreeDTab, ThePickersPresetAndTakeTheChosenNames)
{
    open("CHIP");
    w->ThreeD().vtkFileRB()->setChecked(true);
    const std::string model = dir.file("chosen.vtk").string();
    boxes.script_files({model});
    w->ThreeD().VtkFileBtnClick();
    EXPECT_EQ(w->ThreeD().vtkFileEdit()->text().toStdString(), model);
    EXPECT_TRUE(w->ThreeD().create3DBtn()->isEnabled());
    w->ThreeD().VtkFileBtnClick(); // cancelled
    EXPECT_EQ(w->ThreeD().vtkFileEdit()->text().toStdString(), model);
    w->ThreeD().viewerNameEdit()->setText("/usr/bin/viewer");
    boxes.script_files({"/opt/other"});
    w->ThreeD().ViewerBtnClick();
    EXPECT_EQ(w->ThreeD().viewerNameEdit()->text().toStdString(), "/opt/other");

    // Each dialog opening is recorded, the cancelled one included, with the name it was preset to:
    // the cell name when the file edit was empty, else the edit's text.
    const auto requests = boxes.file_requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].file_name, "CHIP"); // the edit was empty
    EXPECT_EQ(requests[0].title, "Select existing Vtk file or create new");
    EXPECT_EQ(requests[0].filter, "Vtk files (*.vtk)|*.vtk|All files (*)|*");
    EXPECT_EQ(requests[0].default_ext, "vtk");
    EXPECT_EQ(requests[1].file_name, model);
    EXPECT_EQ(requests[2].file_name, "/usr/bin/viewer");
    EXPECT_EQ(requests[2].title, "Select 3D Vtk file viewer");
    EXPECT_EQ(requests[2].kind, platform::FileDialogKind::open);
}

// With a usable file path the export writes there directly and reports success in a box and in the
// Messages tab.
TEST_F(ThreeDTab, FileModeWritesTheNamedFile)
{
    open();
    show_tab();
    w->ThreeD().vtkFileRB()->setChecked(true);
    const fs::path model = dir.file("out.vtk");
    w->ThreeD().vtkFileEdit()->setText(QString::fromStdString(model.string()));
    w->ThreeD().Create3DBtnClick();
    EXPECT_EQ(read_vtk(model).type_list(), "11");
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Vtk Export: operation finished."});
    EXPECT_TRUE(has_line(memo_lines(*w), "Exporting window to vtk file: " + model.string()));
}

// The launch end to end: a script stands in for the viewer and records its
// arguments, one a line.
class ViewerLaunchFromTab : public ThreeDTab {
protected:
    // record is declared before viewer so it is initialised first; the script written for viewer
    // records each argument it gets into record.
    fs::path record = dir.file("arguments.txt");
    fs::path viewer = TD::test::write_script(dir.file("stand-in viewer"), TD::test::recording_script(record));
};

// The search returns the script's path, so showing the tab selects ParaView. The model goes to the
// private folder under the cell's name and is passed alone as --data=<model>; the test waits for
// the started process to write its record. No box appears on success.
TEST_F(ViewerLaunchFromTab, ParaViewGetsTheWrittenModelAsItsOnlyArgument)
{
    paraview = viewer.string();
    open();
    show_tab();
    ASSERT_TRUE(w->ThreeD().paraviewRB()->isChecked());
    w->ThreeD().Create3DBtnClick();
    const std::string model = private_folder() + "TOP.vtk";
    ASSERT_TRUE(TD::test::wait_for_file(record));
    EXPECT_EQ(TD::test::read_lines(record), std::vector<std::string>{"--data=" + model});
    EXPECT_EQ(read_vtk(model).type_list(), "11");
    EXPECT_TRUE(has_line(memo_lines(*w),
                         "Started process: " + command_text(paraview_command(viewer.string(), model))));
    EXPECT_TRUE(box_texts(boxes).empty());
}

// The viewer text is a quoted program followed by its own arguments, and the model comes after
// them; in the second case it is joined onto the last argument rather than added as a new one.
TEST_F(ViewerLaunchFromTab, ANamedViewerGetsTheModelAfterItsOwnArguments)
{
    open();
    show_tab();
    const std::string model = private_folder() + "TOP.vtk";
    const struct {
        std::string text;
        std::vector<std::string> recorded;
    } cases[] = {
        {"\"" + viewer.string() + "\"", {model}},
        {"\"" + viewer.string() + "\" -v --file=", {"-v", "--file=" + model}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Removing the record first makes wait_for_file wait for this launch rather than find the
        // previous one's.
        fs::remove(record);
        w->ThreeD().viewerNameEdit()->setText(QString::fromStdString(c.text));
        w->ThreeD().Create3DBtnClick();
        ASSERT_TRUE(TD::test::wait_for_file(record));
        EXPECT_EQ(TD::test::read_lines(record), c.recorded);
    }
    EXPECT_TRUE(fs::is_regular_file(model));
}

// Each cell gets its own layout and window, set up by hand like open(). Spaces, slashes and quotes
// become underscores, while ".." and the empty name fall back to "cell", so each model lands as
// one file directly in the private folder.
TEST_F(ViewerLaunchFromTab, CellNamesBecomeOneSafeFileInsideThePrivateFolder)
{
    const struct {
        const char* cell;
        const char* stem;
    } cases[] = {{"my cell", "my_cell"}, {"a/../b", "a_.._b"}, {"..", "cell"}, {"q\"uote", "q_uote"}, {"", "cell"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        TestLayout own("three-d-cell");
        CellView* top = own.cell(c.cell, {{1, Rect(0, 0, 10, 10)}});
        own.publish();
        auto window = quiet_window(top);
        window->ThreeD().threeDState().viewer_temp_base = dir.path().string() + "/";
        // The search finds nothing, so the named viewer is used.
        window->ThreeD().threeDState().paraview_search = [] { return std::string(); };
        probe(*window).PageControl1->setCurrentWidget(probe(*window).ThreeDSheet);
        window->ThreeD().viewerNameEdit()->setText(QString::fromStdString("\"" + viewer.string() + "\""));
        fs::remove(record);
        window->ThreeD().Create3DBtnClick();
        ASSERT_TRUE(TD::test::wait_for_file(record));
        const auto recorded = TD::test::read_lines(record);
        ASSERT_EQ(recorded.size(), 1u);
        const fs::path model = recorded[0];
        EXPECT_EQ(model, fs::path(private_folder() + c.stem + ".vtk"));
        EXPECT_TRUE(fs::is_regular_file(model));
    }
}

// Choosing the selection source with no selection gives the zero rectangle; nothing is exported,
// no file appears, no process starts, and the log says why.
TEST_F(ViewerLaunchFromTab, NoViewerStartsWhenNothingWasWritten)
{
    open();
    show_tab();
    w->ThreeD().viewerNameEdit()->setText(QString::fromStdString("\"" + viewer.string() + "\""));
    w->ThreeD().threeDSourceSelection()->setChecked(true); // nothing selected yet: the zero rectangle
    ASSERT_EQ(w->export_state.export_rect, Rect());
    w->ThreeD().Create3DBtnClick();
    const std::string model = private_folder() + "TOP.vtk";
    EXPECT_FALSE(fs::exists(model));
    const auto lines = memo_lines(*w);
    EXPECT_TRUE(has_line(lines, "No 3D viewer started: nothing was written to " + model));
    for (const auto& l : lines)
        EXPECT_EQ(l.find("Started process"), std::string::npos) << l;
}

// A program path that does not exist fails to start; the box and the log line both quote the full
// command with the model path.
TEST_F(ThreeDTab, AViewerThatCannotStartIsBoxedAndLogged)
{
    open();
    show_tab();
    const std::string gone = dir.file("gone").string();
    w->ThreeD().viewerNameEdit()->setText(QString::fromStdString(gone));
    w->ThreeD().Create3DBtnClick();
    const std::string model = private_folder() + "TOP.vtk";
    const std::string command = command_text(viewer_command(gone, model));
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Cannot start " + command});
    EXPECT_TRUE(has_line(memo_lines(*w), "Failed to start process: " + command));
}

} // namespace
