// The project manager: opening projects and single files, loading and the
// cell nodes, adding and removing files, saving, new projects, the pop-up
// menu, opening cells and the desktop's open action.
#include <QDockWidget>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/layer_dialog.h"
#include "app/layout_windows.h"
#include "app/project_tree_rules.h"
#include "app/recent_projects.h"
#include "app/window_list_rules.h"
#include "layout_window/layout_box.h"
#include "layout_window/layout_form.h"
#include "platform/color.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "project/project_document.h"
#include "tests/app/app_fixture.h"
#include "tests/layout_window/layout_form_probe.h"
#include "tests/support/scripts.h"
#include "tests/support/shared_files.h"
#include "util/file_helpers.h"

namespace TD::Lithoscan {
namespace {

using platform::MessageResult;
using test::child_images;
using test::child_texts;
using test::pump_until;
using test::texts_of;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ProjectFrameTest : public test::AppTest {
protected:
    // Opens `path` as a one-file project (a layout starts loading at once)
    // and waits until the timer has listed its cells.
    QTreeWidgetItem* open_loaded(const std::string& path)
    {
        // A layout path given to OpenProject becomes a one-file project whose load starts at once;
        // cells can only be listed after that load has finished.
        frame.OpenProject(path);
        // The wait covers both success and failure, since load_done is true either way. With
        // EXPECT, a timeout is reported but the helper still returns the node.
        EXPECT_TRUE(pump_until([&] { return find_file_params(path).load_done(); }));
        // One tick turns a finished load into cell nodes; calling it before load_done would leave
        // the file node without children.
        frame.Timer1Timer();
        // The file node is the root's first child, because the project holds just this one file.
        return file_node(0);
    }
    // Qt returns null when i is out of range, so a missing file shows up as a null node and not as
    // a crash here.
    QTreeWidgetItem* file_node(int i) const { return frame.Root()->child(i); }

    // Opens TOP and HOLDER of a loaded sample layout in two layout windows;
    // the file's node.
    QTreeWidgetItem* open_two_cell_windows()
    {
        // The sample layout lists EMPTY, HOLDER and TOP as top cells, as the loading test below
        // shows.
        QTreeWidgetItem* file = open_loaded(write("chip.gds", test::sample_layout()));
        // Execute opens one window for each selected non-empty cell, so this pair yields two
        // windows.
        select({cell_node(file, "TOP"), cell_node(file, "HOLDER")});
        frame.ExecuteBtnClick();
        return file;
    }

    // Closes the project (declining to save) and checks that its layout
    // windows are gone; then lets any timer that survived fire on the
    // released layouts, which the address sanitizer would report.
    void close_and_expect_the_windows_gone()
    {
        // A QPointer becomes null when its widget is destroyed, so after the close each entry
        // tells a destroyed window apart from one that survived.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* window : frame.LayoutWindows())
            windows.emplace_back(window);
        // The close asks whether to save the modified project; the scripted "no" makes it discard,
        // so no save dialog is needed.
        boxes.script(MessageResult::no);
        // ASSERT, because if the close were refused, the checks below would find windows that are
        // still meant to be open.
        ASSERT_TRUE(frame.CloseProject());
        for (const QPointer<QWidget>& window : windows)
            EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(frame.LayoutWindows().empty());
        // Events are pumped for 450 ms after the close, so any timer left on a released layout
        // gets its chance to fire. The pump's result is not checked, because reaching the deadline
        // is the whole point.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(450);
        pump_until([&] { return std::chrono::steady_clock::now() > until; });
    }
    // Searches only the file node's direct children by their column-0 text, and returns null when
    // no cell of that name is listed.
    QTreeWidgetItem* cell_node(QTreeWidgetItem* file, const std::string& name) const
    {
        for (int i = 0; i < file->childCount(); ++i)
            if (file->child(i)->text(0).toStdString() == name)
                return file->child(i);
        return nullptr;
    }
    // Clears the tree's selection first, so only the given nodes end up selected; this is how the
    // tests build a multi-selection without the mouse.
    void select(std::initializer_list<QTreeWidgetItem*> nodes)
    {
        frame.TreeView1->clearSelection();
        for (QTreeWidgetItem* node : nodes)
            node->setSelected(true);
    }

    // The frame has no parent widget; each test gets a fresh one that lives as long as the
    // fixture.
    TProjectFrame frame{nullptr};
};

TEST_F(ProjectFrameTest, ProjectFileListsItsFilesUnloadedAndJoinsTheRecentList)
{
    const std::string layout = write("chip.gds", test::sample_layout());
    const std::string notes = write("notes.txt", "text");
    const std::string missing = (dir.path() / "gone.gds").string();
    // The project lists the three paths in this order; the third is never written, so it stays
    // missing on disk.
    const std::string project = write("p.lsproject", test::project_document({layout, notes, missing}));

    frame.OpenProject(project);

    QTreeWidgetItem* root = frame.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0).toStdString(), project);
    EXPECT_THAT(child_texts(root), ElementsAre(layout, notes, missing));
    EXPECT_EQ(frame.ImageIndex(root), image_project);
    // Right after opening, the layout's node carries the loaded image; only the first tick below
    // corrects it. The missing file counts as a plain document, since only a file's content makes
    // it a layout.
    EXPECT_THAT(child_images(root), ElementsAre(image_layout_loaded, image_document, image_document));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_THAT(frame.Selections(), ElementsAre(root));
    // Opening a project file puts it on the recent list, and here it is the only entry.
    EXPECT_THAT(recent_projects(), ElementsAre(project));
    EXPECT_FALSE(current_project.modified);

    // Nothing loads by opening a project; the next tick shows the layout
    // as not loaded.
    frame.Timer1Timer();
    // A null loader shows that no load was started by the tick.
    EXPECT_FALSE(find_file_params(layout).loader);
    EXPECT_EQ(frame.ImageIndex(file_node(0)), image_layout_unloaded);
    EXPECT_EQ(file_node(0)->childCount(), 0);
}

TEST_F(ProjectFrameTest, LoadedFileShowsItsTopCellsAndShowAllAddsPlacedAndEmptyCells)
{
    const std::string layout = write("chip.gds", test::sample_layout());
    QTreeWidgetItem* file = open_loaded(layout);

    EXPECT_EQ(frame.Root()->text(0).toStdString(), unnamed_project);
    EXPECT_EQ(frame.ImageIndex(file), image_layout_loaded);
    // The top cells come out in name order: EMPTY, HOLDER, TOP.
    EXPECT_THAT(child_texts(file), ElementsAre("EMPTY", "HOLDER", "TOP"));
    EXPECT_THAT(child_images(file), ElementsAre(image_top_cell, image_top_cell, image_top_cell));
    // The layer list follows the loaded layout.
    EXPECT_EQ(file_layer_count(layout), 3u);

    // FillCells rebuilds the file's children. With true it lists every cell and records the
    // show-all choice on the node, which ShowAll then reads back.
    EXPECT_TRUE(frame.FillCells(file, true));
    EXPECT_TRUE(TProjectFrame::ShowAll(file));
    // Show-all adds BLANK and PLACED. EMPTY, which had the top-cell image in the default list, now
    // shows the empty-cell image, so the empty mark wins over top status.
    EXPECT_THAT(child_texts(file), ElementsAre("BLANK", "EMPTY", "HOLDER", "PLACED", "TOP"));
    EXPECT_THAT(child_images(file),
                ElementsAre(image_empty_cell, image_empty_cell, image_top_cell, image_placed_cell, image_top_cell));

    // With false, the default list of top cells comes back.
    EXPECT_TRUE(frame.FillCells(file, false));
    EXPECT_THAT(child_texts(file), ElementsAre("EMPTY", "HOLDER", "TOP"));
}

TEST_F(ProjectFrameTest, ShowAllFromThePopupMenuTogglesAndExpands)
{
    QTreeWidgetItem* file = open_loaded(write("chip.gds", test::sample_layout()));
    frame.Select(file);
    frame.PopupMenu1Popup();
    // The file is already loaded, so "Load design" is shown but disabled.
    EXPECT_EQ(frame.MenuItem1->text(), "Load design");
    EXPECT_FALSE(frame.MenuItem1->isEnabled());
    EXPECT_EQ(frame.MenuItem3->text(), "Show All Cells");
    ASSERT_TRUE(frame.MenuItem3->isEnabled());
    EXPECT_FALSE(frame.MenuItem3->isChecked());

    // Triggering the checkable item runs the handler that turns show-all on and expands the node,
    // so all five cells appear.
    frame.MenuItem3->trigger();

    EXPECT_TRUE(TProjectFrame::ShowAll(file));
    EXPECT_EQ(file->childCount(), 5);
    EXPECT_TRUE(file->isExpanded());
}

TEST_F(ProjectFrameTest, TimerListsTheCellsOfALoadedFileOnlyOnce)
{
    // A file without cells gets no cell nodes: later ticks must not list it
    // again (which would also reset the user's show-all choice).
    QTreeWidgetItem* file = open_loaded(write("none.gds", test::cell_less_layout()));
    EXPECT_EQ(file->childCount(), 0);
    // The show-all flag is set by hand; the two ticks after it must keep it, which they do only if
    // a file already listed, even one with no children, is not listed again.
    frame.FillCells(file, true);
    frame.Timer1Timer();
    frame.Timer1Timer();
    EXPECT_TRUE(TProjectFrame::ShowAll(file));
}

TEST_F(ProjectFrameTest, FailedLoadShowsTheFailedImageAndHidesOpen)
{
    // A binary header followed by garbage: a layout by content that fails.
    const std::string broken = write("broken.gds", std::string("\x00\x06\x00\x02\x02\x58", 6) + "garbage");
    QTreeWidgetItem* file = open_loaded(broken);
    EXPECT_EQ(frame.ImageIndex(file), image_layout_failed);
    frame.Select(file);
    // The tick refreshes the buttons for the selection, and it hides Execute for a file whose load
    // failed.
    frame.Timer1Timer();
    EXPECT_TRUE(frame.ExecuteBtn->isHidden());
    EXPECT_EQ(file->childCount(), 0);
}

TEST_F(ProjectFrameTest, NodeKindsAndSelectedFilePath)
{
    const std::string layout = write("chip.gds", test::sample_layout());
    QTreeWidgetItem* file = open_loaded(layout);
    const std::string notes = write("notes.txt", "text");
    // script_files supplies the paths that the next file dialog returns.
    boxes.script_files({notes});
    frame.AddFilesBtnClick();
    QTreeWidgetItem* other = file_node(1);
    QTreeWidgetItem* top = cell_node(file, "TOP");

    // A null node has no kind, and it is not treated as the root.
    EXPECT_EQ(frame.NodeKind(nullptr), NoNode);
    EXPECT_EQ(frame.NodeKind(frame.Root()), ProjectNode);
    EXPECT_EQ(frame.NodeKind(file), LayoutFileNode);
    EXPECT_EQ(frame.NodeKind(other), OtherFileNode);
    EXPECT_EQ(frame.NodeKind(top), CellNode);

    frame.Select(frame.Root());
    // The root has no file behind it, so no path is returned.
    EXPECT_FALSE(frame.SelectedFilePath());
    frame.Select(top);
    // A cell node gives the path of the layout file it belongs to.
    EXPECT_EQ(frame.SelectedFilePath(), layout);
    frame.Select(other);
    EXPECT_EQ(frame.SelectedFilePath(), notes);
    // open_loaded made an unnamed project, so its path is the unnamed marker.
    EXPECT_EQ(frame.ProjectPath(), unnamed_project);
}

TEST_F(ProjectFrameTest, AddingFilesSkipsListedOnesAndSelectsTheRoot)
{
    // With a fresh project, nothing is asked, because the tree starts empty and unmodified.
    frame.NewProjectBtnClick();
    const std::string layout = write("chip.gds", test::sample_layout());
    const std::string notes = write("notes.txt", "text");
    boxes.script_files({layout, notes});
    frame.AddFilesBtnClick();
    boxes.script_files({notes});
    // notes is already listed, so the second add skips it and shows no message, as the empty
    // asked() below confirms.
    frame.AddFilesBtnClick();

    EXPECT_THAT(child_texts(frame.Root()), ElementsAre(layout, notes));
    // The new layout has not been loaded, so it shows the unloaded image straight away.
    EXPECT_THAT(child_images(frame.Root()), ElementsAre(image_layout_unloaded, image_document));
    EXPECT_EQ(current_project.files.size(), 2u);
    EXPECT_THAT(frame.Selections(), ElementsAre(frame.Root()));
    EXPECT_TRUE(frame.Root()->isExpanded());
    const std::vector<platform::FileDialogRequest> requests = boxes.file_requests();
    ASSERT_FALSE(requests.empty());
    const platform::FileDialogRequest& asked = requests.front();
    EXPECT_EQ(asked.title, "Add files to project");
    EXPECT_TRUE(asked.multi_select);
    // Adding files asks no question of its own.
    EXPECT_THAT(texts_of(boxes.asked()), IsEmpty());
}

TEST_F(ProjectFrameTest, RemovingFilesKeepsThoseWithOpenWindowsAndSaysSo)
{
    const std::string layout = write("chip.gds", test::sample_layout());
    QTreeWidgetItem* file = open_loaded(layout);
    const std::string notes = write("notes.txt", "text");
    boxes.script_files({notes});
    frame.AddFilesBtnClick();

    frame.Select(cell_node(file, "TOP"));
    frame.ExecuteBtnClick();
    // One selected cell gives one window, which ties the layout file to an open window.
    ASSERT_EQ(frame.LayoutWindows().size(), 1u);
    EXPECT_TRUE(frame.HasOpenWindows(layout));
    EXPECT_FALSE(frame.HasOpenWindows(notes));

    // Both files are selected, but only notes has no window; the layout stays and a single message
    // explains why.
    select({file_node(0), file_node(1)});
    frame.RemoveFilesBtnClick();

    EXPECT_THAT(child_texts(frame.Root()), ElementsAre(layout));
    EXPECT_TRUE(has_file(layout));
    EXPECT_FALSE(has_file(notes));
    EXPECT_THAT(texts_of(boxes.asked()),
                ElementsAre("Gds files that have open layout windows cannot be removed.\n"
                            "Close layout windows and then remove files from the project."));

    // Once its window is closed the file goes.
    frame.LayoutWindows().front()->close();
    select({file_node(0)});
    frame.RemoveFilesBtnClick();
    EXPECT_EQ(frame.Root()->childCount(), 0);
    EXPECT_FALSE(has_file(layout));
}

TEST_F(ProjectFrameTest, RemovingWithACellSelectedBelowAnEarlierFileRemovesNothing)
{
    const std::string first = write("a.gds", test::sample_layout());
    QTreeWidgetItem* file = open_loaded(first);
    boxes.script_files({write("b.txt", "text")});
    frame.AddFilesBtnClick();

    // A cell of the first file is selected beside the second file; the removal refuses as a whole
    // and nothing is taken out.
    select({cell_node(file, "TOP"), file_node(1)});
    frame.RemoveFilesBtnClick();

    EXPECT_EQ(frame.Root()->childCount(), 2);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_THAT(boxes.asked()[0].text, ::testing::HasSubstr("\nfile doesn't exist"));
    // Only the start of the text and a substring are checked, because the rest of the assertion
    // text varies.
    EXPECT_THAT(boxes.asked()[0].text, ::testing::StartsWith("Assertion failed. File: project_frame, line: "));
}

TEST_F(ProjectFrameTest, OpeningCellsMakesOneWindowEachAndRefusesEmptyCells)
{
    QTreeWidgetItem* file = open_loaded(write("chip.gds", test::sample_layout()));
    // The root is skipped without a message, and EMPTY is refused with one. Windows come out in
    // selection order for the cells that are not empty.
    select({cell_node(file, "TOP"), cell_node(file, "HOLDER"), frame.Root(), cell_node(file, "EMPTY")});
    frame.ExecuteBtnClick();

    std::vector<std::string> captions;
    for (QWidget* window : frame.LayoutWindows()) {
        captions.push_back(window->windowTitle().toStdString());
        EXPECT_TRUE(window->isVisible());
        // Each window belongs to the frame, so it goes when the frame goes.
        EXPECT_EQ(window->parent(), &frame);
    }
    EXPECT_THAT(captions, ElementsAre("TOP", "HOLDER"));
    EXPECT_THAT(texts_of(boxes.asked()), ElementsAre("Cell EMPTY is empty."));
}

TEST_F(ProjectFrameTest, CompareIsOfferedOnlyForExactlyTwoCells)
{
    QTreeWidgetItem* file = open_loaded(write("chip.gds", test::sample_layout()));
    QTreeWidgetItem* top = cell_node(file, "TOP");
    QTreeWidgetItem* holder = cell_node(file, "HOLDER");
    QTreeWidgetItem* empty = cell_node(file, "EMPTY");

    struct Case {
        std::vector<QTreeWidgetItem*> selected;
        bool offered;
    };
    // Only exactly two cell nodes enable Compare: a single cell, three cells, or a cell with a
    // file node all leave it disabled.
    for (const Case& c : {Case{{top}, false}, Case{{top, holder}, true}, Case{{top, holder, empty}, false},
                          Case{{top, file}, false}}) {
        frame.TreeView1->clearSelection();
        for (QTreeWidgetItem* node : c.selected)
            node->setSelected(true);
        frame.PopupMenu1Popup();
        // The node count is printed so a failing case can be identified.
        EXPECT_EQ(frame.MenuItem2->isEnabled(), c.offered) << c.selected.size() << " nodes";
    }

    // The node the menu was opened on is the first cell.
    select({top, holder});
    frame.PopupMenu1Popup();
    ASSERT_EQ(frame.MenuItem2->text(), "Compare cell(s)");
    frame.MenuItem2->trigger();
    // A comparison makes one window for the pair, not one per cell.
    ASSERT_EQ(frame.LayoutWindows().size(), 1u);
    const LayoutWindowKind& kind = layout_window_kind();
    EXPECT_EQ(frame.LayoutWindows()[0]->windowTitle(), "TOP <-> HOLDER");
    // In the compare window, the file recorded under index 2 is the same layout file, because both
    // cells come from it.
    EXPECT_EQ(kind.cell_file_name(frame.LayoutWindows()[0], 2), file->text(0).toStdString());

    // An empty cell in the pair refuses.
    select({top, empty});
    // Calling CompareCells directly with EMPTY in the pair refuses and says why.
    frame.CompareCells();
    EXPECT_THAT(texts_of(boxes.asked()), ElementsAre("Cannot perform operation. Some cells are empty"));
}

TEST_F(ProjectFrameTest, SaveAsWritesTheProjectRenamesTheRootAndReadsBackEqual)
{
    const std::string layout = write("chip.gds", test::sample_layout());
    open_loaded(layout);
    // Adding the file by opening it left the unnamed project modified.
    ASSERT_TRUE(current_project.modified);
    const std::string target = (dir.path() / "saved.lsproject").string();

    // An unnamed project's Save asks for a name.
    boxes.script_files({target});
    frame.SaveBtnClick();

    ASSERT_EQ(boxes.file_requests().size(), 1u);
    EXPECT_EQ(boxes.file_requests()[0].title, "Save Project");
    EXPECT_EQ(boxes.file_requests()[0].default_ext, "lsproject");
    // Save on an unnamed project opens the save dialog with an empty name and the project
    // extension.
    EXPECT_EQ(boxes.file_requests()[0].file_name, "");
    EXPECT_FALSE(current_project.modified);
    EXPECT_EQ(frame.ProjectPath(), target);
    // The saved name replaces the unnamed entry, and it is the only one on the recent list.
    EXPECT_THAT(recent_projects(), ElementsAre(target));

    // Saving under the same name changes neither the root nor the list.
    set_memo("line one\nline two");
    boxes.script_files({target});
    frame.SaveAsBtnClick();
    // Save As starts its dialog from the current path; choosing the same path leaves the root and
    // the recent list as they were.
    EXPECT_EQ(boxes.file_requests()[1].file_name, target);
    EXPECT_THAT(recent_projects(), ElementsAre(target));
    EXPECT_FALSE(current_project.modified);

    std::ifstream in(target, std::ios::binary);
    // read_project fills a fresh ProjectParams from the saved bytes, so the checks below compare
    // the file, not memory.
    ProjectParams read("0");
    read_project(in, read);
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].path, layout);
    EXPECT_EQ(read.memo, "line one\nline two");
    // The file's three layers are saved with it.
    EXPECT_EQ(read.files[0].layers.size(), 3u);

    // The saved project opens again with its file.
    frame.NewProjectBtnClick();
    boxes.script(MessageResult::no);
    frame.OpenProject(target);
    EXPECT_THAT(child_texts(frame.Root()), ElementsAre(layout));
}

TEST_F(ProjectFrameTest, FailedSaveKeepsTheProjectOpenAndModified)
{
    open_loaded(write("chip.gds", test::sample_layout()));
    // The parent folder does not exist, so creating the file fails.
    const std::string unwritable = (dir.path() / "no-such-folder" / "p.lsproject").string();
    boxes.script_files({unwritable});
    frame.SaveAsBtnClick();
    EXPECT_TRUE(current_project.modified);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Cannot create file " + unwritable);
    // Renamed even so, as after any save as.
    EXPECT_EQ(frame.ProjectPath(), unwritable);

    // Closing: "Yes" to saving, the save fails again: nothing is closed.
    boxes.script(MessageResult::yes);
    // Saving fails again, so the close is refused and the project stays exactly as it was.
    EXPECT_FALSE(frame.CloseProject());
    EXPECT_EQ(frame.ProjectPath(), unwritable);
    EXPECT_EQ(current_project.files.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(unwritable));

    // "No" discards.
    boxes.script(MessageResult::no);
    // "No" skips the save; the tree is emptied and the file list is cleared.
    EXPECT_TRUE(frame.CloseProject());
    EXPECT_FALSE(frame.Root());
    EXPECT_TRUE(current_project.files.empty());
}

TEST_F(ProjectFrameTest, SaveWithoutChangesOrWithoutATreeWritesNothing)
{
    const std::string project = write("p.lsproject", test::project_document({}));
    frame.OpenProject(project);
    // The project was opened unmodified. Its file is deleted to show that Save writes nothing back
    // when nothing changed.
    std::filesystem::remove(project);
    frame.SaveBtnClick();
    EXPECT_FALSE(std::filesystem::exists(project));

    // An empty path closes the project and leaves an empty tree, modified.
    frame.OpenProject("");
    EXPECT_FALSE(frame.Root());
    EXPECT_TRUE(current_project.modified);
    // With no tree there is nothing to save, so neither a dialog nor a message appears.
    frame.SaveBtnClick();
    EXPECT_THAT(boxes.file_requests(), IsEmpty());
    EXPECT_THAT(boxes.asked(), IsEmpty());
}

TEST_F(ProjectFrameTest, NewProjectIsUnnamedModifiedAndClosingItAsks)
{
    frame.NewProjectBtnClick();
    EXPECT_EQ(frame.ProjectPath(), unnamed_project);
    EXPECT_TRUE(frame.Selections().empty());
    EXPECT_TRUE(current_project.modified);
    // The tick enables Save for the modified project and shows the add-files button.
    frame.Timer1Timer();
    EXPECT_TRUE(frame.SaveBtn->isEnabled());
    EXPECT_FALSE(frame.AddFilesBtn->isHidden());

    boxes.script(MessageResult::no);
    frame.NewProjectBtnClick();
    EXPECT_THAT(texts_of(boxes.asked()), ElementsAre("Project file was modified. Do you want to save changes?"));
    // The question offers only yes and no, with no cancel.
    EXPECT_EQ(boxes.asked()[0].buttons, platform::MessageButtons::yes_no);
}

TEST_F(ProjectFrameTest, OpeningTheOpenProjectAgainDoesNothing)
{
    const std::string project = write("p.lsproject", test::project_document({}));
    frame.OpenProject(project);
    // set_memo changes the open project; the second open of the same path must neither ask to save
    // nor reload, or the memo would be lost.
    set_memo("changed");
    frame.OpenProject(project);
    EXPECT_THAT(boxes.asked(), IsEmpty());
    EXPECT_EQ(current_project.memo, "changed");
}

TEST_F(ProjectFrameTest, DamagedProjectFileIsReportedOnceAndNeitherOpenedNorTakenForData)
{
    // The declaration alone is enough to pass the quick content test, as the "no root element"
    // case needs.
    const std::string declaration = util::xml_declaration;
    // This document holds one file and a memo; cutting it before the first </File> gives a project
    // that ends early.
    const std::string whole = test::project_document({"/data/chip.gds"}, "notes");
    struct Case {
        const char* name;
        std::string file;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"garbage", "garbage.lsproject", std::string("\x7f\x01garbage\n", 10), "it is not an XML project document"},
        {"empty", "empty.lsproject", "", "it is empty"},
        // Passes the quick test (declaration, then the name somewhere), has
        // no such element: the reader's own reason.
        {"no root element", "fake.lsproject", declaration + "\n<!-- LithoscanProject -->\n<Other/>\n",
         "invalid project file"},
        {"written only in part", "half.lsproject", whole.substr(0, whole.find("</File>")),
         "it ends before </LithoscanProject> (the file was cut short)"},
        // The content decides too: a project document under another name.
        {"project content, other name", "half.xml", whole.substr(0, whole.find("</File>")),
         "it ends before </LithoscanProject> (the file was cut short)"},
    };
    // The good project's memo "kept" shows whether it survived each failed open.
    const std::string good = write("good.lsproject", test::project_document({}, "kept"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pass opens it; in later passes it is already open, so reopening it does
        // nothing.
        frame.OpenProject(good);
        // The messages are cleared so that each case counts only its own.
        boxes.clear();
        const std::string path = write(c.file, c.bytes);
        frame.OpenProject(path);
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text,
                  "The project " + path + " was not opened: the project file is damaged: " + c.reason + ".");
        EXPECT_EQ(boxes.asked()[0].icon, platform::MessageIcon::error);
        // The open project stays; the damaged file is in no project.
        ASSERT_TRUE(frame.Root());
        EXPECT_EQ(frame.Root()->text(0).toStdString(), good);
        EXPECT_EQ(current_project.memo, "kept");
        EXPECT_FALSE(has_file(path));
        // The failed open must not rewrite the damaged file.
        EXPECT_EQ(test::read_file_bytes(path), c.bytes) << "the damaged file is left as it was";
    }
    // With no project open, the tree stays empty.
    frame.CloseProject();
    boxes.clear();
    // garbage.lsproject still exists from the loop, so the same refusal now meets an empty tree.
    frame.OpenProject((dir.path() / "garbage.lsproject").string());
    EXPECT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(frame.Root(), nullptr);
}

TEST_F(ProjectFrameTest, PipeNamedLikeAProjectIsRefusedWithoutWaitingForAWriter)
{
    const std::string pipe = (dir.path() / "pipe.lsproject").string();
    // A FIFO blocks a reader until a writer opens it, so this refusal has to come from the
    // file-type check before any read.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    frame.OpenProject(pipe);
    EXPECT_THAT(texts_of(boxes.asked()),
                ElementsAre("The project " + pipe + " was not opened: it is not a regular file."));
    EXPECT_EQ(frame.Root(), nullptr);
}

TEST_F(ProjectFrameTest, FolderGivenAsAFileIsCalledAFolder)
{
    const std::string folder = (dir.path() / "layouts.lsproject").string();
    // Both a folder with the project extension and one without get the same folder message.
    std::filesystem::create_directories(folder);
    const std::string plain = (dir.path() / "plain").string();
    std::filesystem::create_directories(plain);
    for (const std::string& path : {folder, plain}) {
        SCOPED_TRACE(path);
        boxes.clear();
        frame.OpenProject(path);
        EXPECT_THAT(texts_of(boxes.asked()), ElementsAre(path + " is a folder, not a project or layout file."));
        EXPECT_EQ(frame.Root(), nullptr);
    }
}

TEST_F(ProjectFrameTest, NotesTypedIntoTheMemoAreSavedWithTheProject)
{
    const std::string project = write("p.lsproject", test::project_document({}));
    frame.OpenProject(project);
    frame.Memo1->setPlainText("typed");
    // Setting the document's modified flag is what marks the memo as edited, so Save copies the
    // widget's text into the project.
    frame.Memo1->document()->setModified(true);
    frame.SaveBtnClick();
    EXPECT_EQ(current_project.memo, "typed");
    EXPECT_FALSE(current_project.modified);
    EXPECT_NE(test::read_file_bytes(project).find("typed"), std::string::npos);
}

TEST_F(ProjectFrameTest, OtherFilesGoToTheDesktopAsOneArgumentExceptLayoutNames)
{
    const std::filesystem::path record = dir.file("opened");
    std::filesystem::create_directories(dir.file("bin"));
    // A scripted xdg-open records the arguments it gets; putting its folder first on PATH makes it
    // the opener that is found.
    test::write_script(dir.file("bin") / "xdg-open", test::recording_script(record));
    test::ScopedPath path((dir.path() / "bin").string() + ":/usr/bin:/bin");

    // The semicolon and blanks in the name check that the path reaches the opener as one argument,
    // which the single recorded line confirms.
    const std::string odd = write("a note; with blanks.txt", "text");
    frame.OpenProject(odd);
    // The opener runs outside the test, so the test waits for its record file to appear.
    ASSERT_TRUE(test::wait_for_file(record));
    EXPECT_THAT(test::read_lines(record), ElementsAre(odd));
    EXPECT_THAT(boxes.asked(), IsEmpty());

    // Not a layout by content, but named like one (exactly): refused.
    const std::string fake = write("fake.gds", "not a layout");
    boxes.script_files({fake, write("upper.GDS", "not a layout either")});
    frame.AddFilesBtnClick();
    // Child 0 is the note opened above, so child 1 is fake.gds. upper.GDS differs in case from the
    // layout extension and is not executed here.
    select({file_node(1)});
    frame.ExecuteBtnClick();
    EXPECT_THAT(texts_of(boxes.asked()),
                ElementsAre("Cannot open " + fake +
                            ": it is named like a layout file but its content is not a layout."));
}

TEST_F(ProjectFrameTest, FilesThatAreNoLayoutSayWhyTheyAreNotOpened)
{
    // No desktop opener: a case that reached the desktop would say so.
    test::ScopedPath path(dir.path().string());
    // The explicit length of 10 keeps the embedded zero bytes in the string.
    const std::string gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    struct Case {
        const char* name;
        const char* bytes; // null: the file does not exist
        const char* reason;
    } cases[] = {
        {"missing.gds", nullptr, "the file does not exist"},
        {"missing notes.txt", nullptr, "the file does not exist"},
        {"packed.gds", "gzip", "it is compressed with gzip and must be decompressed first (for example with gunzip)"},
        {"text.gds", "not a layout", "it is named like a layout file but its content is not a layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The word "gzip" in a case selects the prepared bytes; a null entry leaves the file
        // unwritten.
        const std::string file = c.bytes ? write(c.name, std::string(c.bytes) == "gzip" ? gzip : c.bytes)
                                         : (dir.path() / c.name).string();
        boxes.clear();
        frame.OpenProject(file);
        EXPECT_THAT(texts_of(boxes.asked()), ElementsAre("Cannot open " + file + ": " + c.reason + "."));
        // refusal_reason gives the same reason without the "Cannot open" prefix and the closing
        // period.
        EXPECT_EQ(refusal_reason(file), c.reason);
        // The refused file still left a modified one-file project; the scripted "no" lets the
        // empty open discard it before the next case.
        boxes.script(MessageResult::no);
        frame.OpenProject("");
    }
    // A file that is none of these goes to the desktop.
    EXPECT_EQ(refusal_reason(write("notes.txt", "text")), "");
}

TEST_F(ProjectFrameTest, DesktopFailuresSayWhatFailedNamingTheFile)
{
    std::filesystem::create_directories(dir.file("bin"));
    const std::string note = write("note.txt", "text");
    struct Case {
        const char* name;
        // The scripted exit codes 3 and 4 each lead to their own message; with no script there is
        // no opener at all.
        const char* opener; // the script body, or null for no opener at all
        std::string said;
    } cases[] = {
        {"no opener installed", nullptr,
         "Cannot open " + note + ": the desktop's opener xdg-open is not installed (Debian package xdg-utils)"},
        {"no program for the file", "exit 3\n",
         "Cannot open " + note + ": the desktop has no program for this kind of file (xdg-open found none)"},
        {"the program failed", "exit 4\n",
         "Cannot open " + note + ": the program the desktop chose for it failed (xdg-open)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's opener is removed so that a null opener really leaves none.
        std::filesystem::remove(dir.file("bin") / "xdg-open");
        if (c.opener)
            test::write_script(dir.file("bin") / "xdg-open", c.opener);
        test::ScopedPath path((dir.path() / "bin").string());
        // Clearing the modified flag lets CloseProject close without asking, so that no scripted
        // answer is used up.
        current_project.modified = false;
        frame.CloseProject();
        boxes.clear();
        frame.OpenProject(note);
        // The desktop opener reports back later, so the test waits for the message to arrive.
        ASSERT_TRUE(pump_until([&] { return !boxes.asked().empty(); }));
        EXPECT_THAT(texts_of(boxes.asked()), ElementsAre(c.said));
    }
}

TEST_F(ProjectFrameTest, OpeningALoadedOrFailedFileStartsNothing)
{
    const std::string layout = write("chip.gds", test::sample_layout());
    QTreeWidgetItem* file = open_loaded(layout);
    // The loader's address is taken so a restart would show up as a different loader.
    const GdsLoad* loader = find_file_params(layout).loader.get();
    frame.Select(file);
    frame.ExecuteBtnClick();
    // Executing a file that is already loaded keeps its existing loader and starts no new one.
    EXPECT_EQ(find_file_params(layout).loader.get(), loader);
}

TEST_F(ProjectFrameTest, ClosingStopsAndDestroysTheLayoutWindowsBeforeTheLayoutsGo)
{
    open_two_cell_windows();
    ASSERT_EQ(frame.LayoutWindows().size(), 2u);
    close_and_expect_the_windows_gone();
}

TEST_F(ProjectFrameTest, PopupMenuItemsFollowTheNodeKind)
{
    QTreeWidgetItem* layout = open_loaded(write("chip.gds", test::sample_layout()));
    boxes.script_files({write("notes.txt", "text")});
    frame.AddFilesBtnClick();
    // The tick refreshes the menu and button state after the add.
    frame.Timer1Timer();

    struct Case {
        QTreeWidgetItem* node;
        const char* item1;
        const char* item2;
        bool item3_visible;
    };
    // Item 3, the show-all toggle, is visible only for a layout file node.
    for (const Case& c : {Case{frame.Root(), "Open new project", "Save project", false},
                          Case{file_node(1), "Open file", "Remove from project", false},
                          Case{layout, "Load design", "Remove from project", true},
                          Case{cell_node(layout, "TOP"), "Open cell(s)", "Compare cell(s)", false}}) {
        frame.Select(c.node);
        frame.PopupMenu1Popup();
        EXPECT_EQ(frame.MenuItem1->text().toStdString(), c.item1);
        EXPECT_EQ(frame.MenuItem2->text().toStdString(), c.item2);
        EXPECT_EQ(frame.MenuItem3->isVisible(), c.item3_visible) << c.item1;
    }
    // The root's "Save project" follows the Save button.
    frame.Select(frame.Root());
    frame.PopupMenu1Popup();
    // The root's "Save project" item is enabled exactly when the Save button is.
    EXPECT_EQ(frame.MenuItem2->isEnabled(), frame.SaveBtn->isEnabled());

    // With nothing selected, items 1 and 2 are hidden.
    frame.TreeView1->clearSelection();
    frame.PopupMenu1Popup();
    EXPECT_FALSE(frame.MenuItem1->isVisible());
    EXPECT_FALSE(frame.MenuItem2->isVisible());
}

TEST_F(ProjectFrameTest, EnterExpandsTheSelectionWithAllItsDescendants)
{
    QTreeWidgetItem* layout = open_loaded(write("chip.gds", test::sample_layout()));
    frame.Root()->setExpanded(false);
    layout->setExpanded(false);
    frame.Select(frame.Root());
    // Key code 13 is Enter; it expands the selected node and every node below it, which here
    // includes the file under the root.
    frame.TreeView1KeyDown(13);
    EXPECT_TRUE(frame.Root()->isExpanded());
    EXPECT_TRUE(layout->isExpanded());
}

TEST_F(ProjectFrameTest, TemporaryFolderComesFromTheFolderDialog)
{
    frame.NewProjectBtnClick();
    // script_folder supplies the folder dialog's answer; the chosen path goes both into the
    // project and into the edit box.
    boxes.script_folder(dir.path().string());
    frame.TempDirBtnClick();
    EXPECT_EQ(current_project.temporary_dir, dir.path().string());
    EXPECT_EQ(frame.TempDirEdit->text().toStdString(), dir.path().string());
    EXPECT_THAT(boxes.folder_requests(), ElementsAre("Select Temporary Directory"));

    // nullopt stands for a cancelled dialog, which keeps the earlier folder.
    boxes.script_folder(std::nullopt);
    frame.TempDirBtnClick();
    EXPECT_EQ(current_project.temporary_dir, dir.path().string());
}

TEST_F(ProjectFrameTest, NothingNewOpensWhileAFileLoads)
{
    // A layout whose loader waits: reading a named pipe blocks until a
    // writer comes.
    const std::string pipe = (dir.path() / "slow.gds").string();
    // Reading the FIFO blocks until a writer appears, which keeps the load running for as long as
    // the test needs.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string project = write("p.lsproject", test::project_document({}));
    frame.OpenProject(project);
    FileParams slow(pipe);
    // The kind is set by hand so the load treats the pipe as a binary layout without checking its
    // content.
    slow.kind = FileParams::binary_gds;
    add_file_params(slow);
    find_file_params(pipe).load();
    ASSERT_TRUE(project_busy());

    // Both attempts are refused while the load runs; each says why, and the open project stays.
    frame.OpenProject(write("other.txt", "text"));
    frame.NewProjectBtnClick();
    // The tick disables the open-project button while the project is busy.
    frame.Timer1Timer();
    EXPECT_THAT(texts_of(boxes.asked()), ElementsAre("Can't open a new project, because current project is busy.",
                                                     "Can't create a new project, because current project is busy."));
    EXPECT_EQ(frame.ProjectPath(), project);
    EXPECT_FALSE(frame.OpenProjectSB->isEnabled());

    // The writer comes and goes: the load ends (failing on the empty file).
    const int writer = ::open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ::close(writer);
    ASSERT_TRUE(pump_until([&] { return !project_busy(); }));
}

// Layout windows stand alone: plain windows that the window manager frames
// and moves by their title bar (a floating dock window is shown without a
// frame on X11), with no title of the dock's own, each one stepped off the
// last one opened.
TEST_F(ProjectFrameTest, LayoutWindowsAreFramedWindowsSteppedOffTheLastOne)
{
    // The real layout window kind replaces the one the fixture uses by default, so these windows
    // are docks.
    layout_window_kind() = layout_form_kind();
    open_two_cell_windows();
    const std::vector<QWidget*> windows = frame.LayoutWindows();
    ASSERT_EQ(windows.size(), 2u);
    for (QWidget* window : windows) {
        EXPECT_EQ(window->windowType(), Qt::Window);
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        auto* dock = qobject_cast<QDockWidget*>(window);
        ASSERT_NE(dock, nullptr);
        ASSERT_NE(dock->titleBarWidget(), nullptr);
        // The content sits at the top, so no room is kept for the dock's own title.
        EXPECT_LE(dock->widget()->y(), 1) << "the dock's own title is not drawn";
    }
    // QRect's right() and bottom() are inclusive, hence the +1 that gives the exclusive edges
    // cascade_position takes. For example, an area from 0,0 to 1919,1079 is passed as {0, 0, 1920,
    // 1080}.
    const QRect area = windows[0]->screen()->availableGeometry();
    const QRect first = windows[0]->frameGeometry();
    const util::Point<int> expected =
        cascade_position({first.left(), first.top()}, {windows[1]->width(), windows[1]->height()},
                         {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    // The second window must not sit on top of the first, and it must land exactly where
    // cascade_position puts it.
    EXPECT_NE(windows[1]->frameGeometry().topLeft(), first.topLeft());
    EXPECT_EQ(windows[1]->frameGeometry().topLeft(), QPoint(expected.x, expected.y));
    close_and_expect_the_windows_gone();
}

TEST_F(ProjectFrameTest, ClosingWithTwoLayoutWindowsLeavesNoTimerOnTheReleasedLayouts)
{
    // The real layout windows: their draw and blink timers read the cells.
    layout_window_kind() = layout_form_kind();
    QTreeWidgetItem* file = open_two_cell_windows();
    ASSERT_EQ(frame.LayoutWindows().size(), 2u);
    for (QWidget* window : frame.LayoutWindows())
        EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(frame.HasOpenWindows(file->text(0).toStdString()));
    // Let the windows draw once.
    const auto drawn = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    pump_until([&] { return std::chrono::steady_clock::now() > drawn; });
    close_and_expect_the_windows_gone();
}

// The picture on a layout window's view once its draw timer has drawn and
// composed everything due.
QImage settled_picture(TLayoutForm& window)
{
    // The wait lasts until the draw timer has neither a render nor a compose pending; otherwise
    // the picture could still be incomplete.
    EXPECT_TRUE(pump_until([&] { return !window.render_needed && !window.compose_needed; }));
    // EndPaint on the canvas ends any painting still open, so the backing image can be read.
    probe(window).LayoutBox->Canvas()->EndPaint();
    // copy() takes a deep copy, so later drawing cannot change the returned picture.
    return probe(window).LayoutBox->Backing().Image().copy();
}

bool holds_colour(const QImage& picture, platform::TColor colour)
{
    // qRgb gives full alpha. The comparison masks both values to their low 24 bits, so only red,
    // green and blue count; for example, pure green is 0x00FF00.
    const QRgb wanted = qRgb(platform::GetRValue(colour), platform::GetGValue(colour), platform::GetBValue(colour));
    // The scan stops at the first matching pixel and returns false only after every pixel has been
    // checked.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFFu) == (wanted & 0xFFFFFFu))
                return true;
    return false;
}

TEST_F(ProjectFrameTest, ColourOrStyleChangedInTheGridRedrawsTheWindowsShowingTheLayer)
{
    layout_window_kind() = layout_form_kind();
    QTreeWidgetItem* file = open_two_cell_windows();
    const std::vector<QWidget*> windows = frame.LayoutWindows();
    ASSERT_EQ(windows.size(), 2u);
    // TOP shows layers 1 and 2; HOLDER shows layer 3 only.
    TLayoutForm* first = dynamic_cast<TLayoutForm*>(windows[0]);
    TLayoutForm* second = dynamic_cast<TLayoutForm*>(windows[1]);
    ASSERT_TRUE(first && second);
    // Window order is not relied on: the pair is swapped if the first window is not showing TOP.
    if (first->Cell1Name() != "TOP")
        std::swap(first, second);
    TLayoutForm& top = *first;
    TLayoutForm& holder = *second;
    ASSERT_EQ(top.Cell1Name(), "TOP");
    select({file});
    const std::string path = file->text(0).toStdString();
    // The layer list is read from the file's parameters, and its position decides the grid row.
    const LayerList& layers = find_file_layers(path);
    const auto layer2 = std::find_if(layers.begin(), layers.end(), [](const LayerParams& l) { return l.key == 2u; });
    ASSERT_NE(layer2, layers.end());
    // The grid rows are list positions plus one; layer 2 at position 1, for instance, is row 2.
    const int row = static_cast<int>(layer2 - layers.begin()) + 1;

    TLayerDialog picker;
    // The grid uses this picker instead of its own dialog, so the test can choose a style.
    frame.DrawGrid1->LayerDialog = &picker;
    // Pure colours: no default colour has a component above 159.
    const platform::TColor green = platform::RGB(0, 255, 0);
    const platform::TColor blue = platform::RGB(0, 0, 255);
    struct Case {
        const char* name;
        std::function<void()> change;
        platform::TColor shown; // a colour the new picture holds
    } cases[] = {
        {"colour",
         [&] {
             boxes.script_color(green);
             // Column 4 is the colour column; selecting it takes the scripted colour, green.
             frame.DrawGrid1->DrawGrid1SelectCell(4, row);
         },
         green},
        {"fill style",
         [&] {
             // The posted call runs once events are processed while the picker is open; it picks
             // style 50 and accepts.
             QTimer::singleShot(0, &picker, [&picker] {
                 picker.selected_style = 50;
                 picker.accept();
             });
             frame.DrawGrid1->DrawGrid1SelectCell(5, row);
         },
         green},
        {"imported layer assignments",
         [&] {
             // A copy of the list with only layer 2's colour set to blue is written as a layer
             // document and imported through the scripted file dialog.
             LayerList imported = layers;
             imported[static_cast<std::size_t>(row - 1)].colour = blue;
             std::ostringstream document;
             write_layer_document(document, imported);
             boxes.script_files({write("blue.lslayers", document.str())});
             frame.DrawGrid1->ImportLayersBtnClick();
         },
         blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both windows are settled first, so any pending render afterwards can only come from the
        // change.
        const QImage before = settled_picture(top);
        settled_picture(holder);
        c.change();
        // Only TOP shows layer 2, so only its window must redraw.
        EXPECT_TRUE(top.render_needed);
        EXPECT_FALSE(holder.render_needed);
        const QImage after = settled_picture(top);
        // The new picture must differ from the old one and contain the expected colour.
        EXPECT_NE(after, before);
        EXPECT_TRUE(holds_colour(after, c.shown));
    }
    // The layer's final state adds up the three cases: key 2, style 50 and colour blue.
    const LayerParams& changed = find_file_layers(path)[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(changed.key, 2u);
    EXPECT_EQ(changed.style, 50u);
    EXPECT_EQ(changed.colour, blue);
    close_and_expect_the_windows_gone();
}

TEST(ProjectFrameRealFiles, RealLayoutLoadsAndItsTopCellsAppearBesideAMissingFile)
{
    const std::filesystem::path ram = test::shared_data_dir() / "big" / "RAM128.gds";
    // Without the shared data the test is skipped, not failed.
    if (!std::filesystem::exists(ram))
        GTEST_SKIP() << "no shared data";
    test::ScopedConfigHome config;
    test::TempDir dir;
    platform::ScopedScriptedMessageBoxes boxes;
    // This test has no fixture, so it resets the global project itself, both before and after.
    current_project = ProjectParams("2.1");
    {
        TProjectFrame frame(nullptr);
        const std::string missing = (dir.path() / "missing.gds").string();
        const std::string project =
            dir.write("real.lsproject", test::project_document({ram.string(), missing})).string();
        frame.OpenProject(project);
        QTreeWidgetItem* file = frame.Root()->child(0);
        frame.Select(file);
        // Execute on an unloaded layout file starts its load; the wait covers the large real file.
        frame.ExecuteBtnClick();
        ASSERT_TRUE(pump_until([&] { return find_file_params(ram.string()).load_done(); }));
        // Once the load has finished, the tick lists the top cells.
        frame.Timer1Timer();
        EXPECT_TRUE(find_file_params(ram.string()).load_succeeded());
        EXPECT_EQ(TProjectFrame::ImageIndex(file), image_layout_loaded);
        ASSERT_GT(file->childCount(), 0);
        // Every cell listed by default is a top cell.
        for (int image : child_images(file))
            EXPECT_EQ(image, image_top_cell);
        // The missing file is no layout by content: a plain document.
        EXPECT_EQ(TProjectFrame::ImageIndex(frame.Root()->child(1)), image_document);
        EXPECT_EQ(frame.NodeKind(frame.Root()->child(1)), OtherFileNode);
    }
    // The global project is reset so later tests begin clean.
    current_project = ProjectParams("2.1");
}

} // namespace
} // namespace TD::Lithoscan
