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

class ThreeDTab : public ::testing::Test {
protected:
    ThreeDTab() : layout("three-d-tab") {}

    void open(const std::string& cell_name = "TOP")
    {
        CellView* top = layout.cell(cell_name, {{1, Rect(0, 0, 1000, 500)}});
        layout.publish();
        w = quiet_window(top);
        w->three_d_state.paraview_search = [this] { return paraview; };
        w->three_d_state.viewer_temp_base = dir.path().string() + "/";
    }

    void show_tab() { probe(*w).PageControl1->setCurrentWidget(probe(*w).ThreeDSheet); }

    std::string private_folder() const { return private_temp_folder(dir.path().string() + "/"); }

    platform::ScopedScriptedMessageBoxes boxes;
    TD::test::TempDir dir;
    TestLayout layout;
    std::string paraview; // what the search finds
    std::unique_ptr<TLayoutForm> w;
};

TEST_F(ThreeDTab, TheControlsStartAsTheTabShowsThem)
{
    open();
    EXPECT_EQ(probe(*w).GroupBox19->title().toStdString(), "Vtk Parameters");
    EXPECT_EQ(probe(*w).ParaviewRB->text().toStdString(), "ParaView --data=<file.vtk>");
    EXPECT_FALSE(probe(*w).ParaviewRB->isEnabled());
    EXPECT_TRUE(probe(*w).VtkViewerRB->isChecked());
    EXPECT_FALSE(probe(*w).VtkFileEdit->isEnabled());
    EXPECT_FALSE(probe(*w).VtkFileBtn->isEnabled());
    EXPECT_TRUE(probe(*w).VtkColorItems[0]->isChecked());
    EXPECT_EQ(probe(*w).VtkColorItems[2]->text().toStdString(), "layer index");
    EXPECT_EQ(probe(*w).VtkMaxPolyEdit->text().toStdString(), "1000000");
    EXPECT_TRUE(probe(*w).ThreeDNoClipping->isChecked());
    EXPECT_TRUE(probe(*w).ThreeDSourceWindow->isChecked());
    EXPECT_EQ(probe(*w).Create3DBtn->text().toStdString(), "Launch 3D Viewer");
}

TEST_F(ThreeDTab, EachOutputChoiceSetsItsControls)
{
    paraview = "/opt/ParaView-5/bin/paraview";
    open();
    probe(*w).ViewerNameEdit->setText("viewer");
    show_tab(); // finds ParaView, keeps the named viewer
    const LayoutFormProbe p = probe(*w);
    const struct {
        QRadioButton* button;
        bool viewer_controls, file_controls;
        const char* caption;
        bool enabled;
    } cases[] = {
        {p.ParaviewRB, false, false, "Launch ParaView", true},
        {p.VtkViewerRB, true, false, "Launch 3D Viewer", true},
        {p.VtkFileRB, false, true, "Create 3D File", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.button->setChecked(true);
        EXPECT_EQ(probe(*w).ViewerNameEdit->isEnabled(), c.viewer_controls);
        EXPECT_EQ(probe(*w).ViewerBtn->isEnabled(), c.viewer_controls);
        EXPECT_EQ(probe(*w).VtkFileEdit->isEnabled(), c.file_controls);
        EXPECT_EQ(probe(*w).VtkFileBtn->isEnabled(), c.file_controls);
        EXPECT_EQ(probe(*w).Create3DBtn->text().toStdString(), c.caption);
        EXPECT_EQ(probe(*w).Create3DBtn->isEnabled(), c.enabled);
    }
}

TEST_F(ThreeDTab, TheButtonFollowsTheEditOfTheChoiceMade)
{
    open();
    show_tab();
    EXPECT_FALSE(probe(*w).Create3DBtn->isEnabled()); // no viewer named
    probe(*w).ViewerNameEdit->setText("v");
    EXPECT_TRUE(probe(*w).Create3DBtn->isEnabled());
    probe(*w).VtkFileRB->setChecked(true);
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
        probe(*w).VtkFileEdit->setText(QString::fromStdString(c.path));
        EXPECT_EQ(probe(*w).Create3DBtn->isEnabled(), c.usable) << c.path;
    }
    // Typing a viewer name does not enable the button in file mode.
    probe(*w).VtkFileEdit->setText("bare.vtk");
    probe(*w).ViewerNameEdit->setText("other");
    EXPECT_FALSE(probe(*w).Create3DBtn->isEnabled());
}

TEST_F(ThreeDTab, AFoundParaViewTakesOverOnlyFromAnUnnamedViewer)
{
    paraview = "/opt/ParaView-5/bin/paraview";
    open();
    show_tab();
    EXPECT_EQ(probe(*w).ParaviewRB->text().toStdString(), paraview);
    EXPECT_TRUE(probe(*w).ParaviewRB->isEnabled());
    EXPECT_TRUE(probe(*w).ParaviewRB->isChecked());
    EXPECT_EQ(probe(*w).Create3DBtn->text().toStdString(), "Launch ParaView");
    EXPECT_EQ(w->three_d_state.paraview_path, paraview);

    // Not found on the next showing: the choice falls back to the viewer.
    paraview.clear();
    probe(*w).PageControl1->setCurrentWidget(probe(*w).TabSheet2);
    show_tab();
    EXPECT_EQ(probe(*w).ParaviewRB->text().toStdString(), "ParaView not found");
    EXPECT_FALSE(probe(*w).ParaviewRB->isEnabled());
    EXPECT_TRUE(probe(*w).VtkViewerRB->isChecked());
    EXPECT_EQ(probe(*w).Create3DBtn->text().toStdString(), "Launch 3D Viewer");
}

TEST_F(ThreeDTab, ShowingTheTabTakesTheVisibleAreaAndGridClippingNeedsAGrid)
{
    open();
    w->Preferences().gridState().grid_step = 0;
    show_tab();
    EXPECT_EQ(w->export_state.export_rect, w->VisibleRect());
    probe(*w).ThreeDGridClipping->setChecked(true);
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"ERROR: grid is not set"});
    EXPECT_TRUE(has_line(memo_lines(*w), "Cannot set grid clipping export option, grid is not set"));
    EXPECT_TRUE(probe(*w).ThreeDNoClipping->isChecked());

    // The selection source takes the selection rectangle as it is, valid or not.
    w->Preferences().gridState().grid_step = 1000;
    w->selection_rect = Rect(100, 100, 2600, 400);
    probe(*w).ThreeDSourceSelection->setChecked(true);
    EXPECT_EQ(w->export_state.export_rect, Rect(100, 100, 2600, 400));
    probe(*w).ThreeDGridClipping->setChecked(true);
    EXPECT_EQ(w->export_state.export_rect, Rect(0, 0, 3000, 0));
}

TEST_F(ThreeDTab, ThePickersPresetAndTakeTheChosenNames)
{
    open("CHIP");
    probe(*w).VtkFileRB->setChecked(true);
    const std::string model = dir.file("chosen.vtk").string();
    boxes.script_files({model});
    w->VtkFileBtnClick();
    EXPECT_EQ(probe(*w).VtkFileEdit->text().toStdString(), model);
    EXPECT_TRUE(probe(*w).Create3DBtn->isEnabled());
    w->VtkFileBtnClick(); // cancelled
    EXPECT_EQ(probe(*w).VtkFileEdit->text().toStdString(), model);
    probe(*w).ViewerNameEdit->setText("/usr/bin/viewer");
    boxes.script_files({"/opt/other"});
    w->ViewerBtnClick();
    EXPECT_EQ(probe(*w).ViewerNameEdit->text().toStdString(), "/opt/other");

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

TEST_F(ThreeDTab, FileModeWritesTheNamedFile)
{
    open();
    show_tab();
    probe(*w).VtkFileRB->setChecked(true);
    const fs::path model = dir.file("out.vtk");
    probe(*w).VtkFileEdit->setText(QString::fromStdString(model.string()));
    w->Create3DBtnClick();
    EXPECT_EQ(read_vtk(model).type_list(), "11");
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Vtk Export: operation finished."});
    EXPECT_TRUE(has_line(memo_lines(*w), "Exporting window to vtk file: " + model.string()));
}

// The launch end to end: a script stands in for the viewer and records its
// arguments, one a line.
class ViewerLaunchFromTab : public ThreeDTab {
protected:
    fs::path record = dir.file("arguments.txt");
    fs::path viewer = TD::test::write_script(dir.file("stand-in viewer"), TD::test::recording_script(record));
};

TEST_F(ViewerLaunchFromTab, ParaViewGetsTheWrittenModelAsItsOnlyArgument)
{
    paraview = viewer.string();
    open();
    show_tab();
    ASSERT_TRUE(probe(*w).ParaviewRB->isChecked());
    w->Create3DBtnClick();
    const std::string model = private_folder() + "TOP.vtk";
    ASSERT_TRUE(TD::test::wait_for_file(record));
    EXPECT_EQ(TD::test::read_lines(record), std::vector<std::string>{"--data=" + model});
    EXPECT_EQ(read_vtk(model).type_list(), "11");
    EXPECT_TRUE(has_line(memo_lines(*w),
                         "Started process: " + command_text(paraview_command(viewer.string(), model))));
    EXPECT_TRUE(box_texts(boxes).empty());
}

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
        fs::remove(record);
        probe(*w).ViewerNameEdit->setText(QString::fromStdString(c.text));
        w->Create3DBtnClick();
        ASSERT_TRUE(TD::test::wait_for_file(record));
        EXPECT_EQ(TD::test::read_lines(record), c.recorded);
    }
    EXPECT_TRUE(fs::is_regular_file(model));
}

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
        window->three_d_state.viewer_temp_base = dir.path().string() + "/";
        window->three_d_state.paraview_search = [] { return std::string(); };
        probe(*window).PageControl1->setCurrentWidget(probe(*window).ThreeDSheet);
        probe(*window).ViewerNameEdit->setText(QString::fromStdString("\"" + viewer.string() + "\""));
        fs::remove(record);
        window->Create3DBtnClick();
        ASSERT_TRUE(TD::test::wait_for_file(record));
        const auto recorded = TD::test::read_lines(record);
        ASSERT_EQ(recorded.size(), 1u);
        const fs::path model = recorded[0];
        EXPECT_EQ(model, fs::path(private_folder() + c.stem + ".vtk"));
        EXPECT_TRUE(fs::is_regular_file(model));
    }
}

TEST_F(ViewerLaunchFromTab, NoViewerStartsWhenNothingWasWritten)
{
    open();
    show_tab();
    probe(*w).ViewerNameEdit->setText(QString::fromStdString("\"" + viewer.string() + "\""));
    probe(*w).ThreeDSourceSelection->setChecked(true); // nothing selected yet: the zero rectangle
    ASSERT_EQ(w->export_state.export_rect, Rect());
    w->Create3DBtnClick();
    const std::string model = private_folder() + "TOP.vtk";
    EXPECT_FALSE(fs::exists(model));
    const auto lines = memo_lines(*w);
    EXPECT_TRUE(has_line(lines, "No 3D viewer started: nothing was written to " + model));
    for (const auto& l : lines)
        EXPECT_EQ(l.find("Started process"), std::string::npos) << l;
}

TEST_F(ThreeDTab, AViewerThatCannotStartIsBoxedAndLogged)
{
    open();
    show_tab();
    const std::string gone = dir.file("gone").string();
    probe(*w).ViewerNameEdit->setText(QString::fromStdString(gone));
    w->Create3DBtnClick();
    const std::string model = private_folder() + "TOP.vtk";
    const std::string command = command_text(viewer_command(gone, model));
    EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"Cannot start " + command});
    EXPECT_TRUE(has_line(memo_lines(*w), "Failed to start process: " + command));
}

} // namespace
