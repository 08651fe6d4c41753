// The start page: recent list, scanning, previews that never change the
// open project, and creating a new project file.
#include <QTreeWidgetItem>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_form.h"
#include "app/project_frame.h"
#include "app/recent_projects.h"
#include "app/start_frame.h"
#include "project/project_document.h"
#include "tests/app/app_fixture.h"
#include "util/file_helpers.h"
#include "util/registry.h"

namespace TD::Lithoscan {
namespace {

using PageTest = TD::test::AppTest;
using TD::test::project_document;
using TD::test::texts_of;

// One row of the caption table: the selected path or name, whether the new-project page is
// current, and the caption expected for that pair.
struct CaptionCase {
    const char* name;
    std::string selected;
    bool new_page;
    std::string caption;
};

class ActionCaption : public ::testing::TestWithParam<CaptionCase> {};

// The caption takes what follows the last '/' and cuts it at its last '.', so "/p/x.tar.gz" gives
// "x.tar" and "/a.b/c" gives "c" because the dot sits in the folder. An empty selection gives "No
// Project Selected" on either page. Otherwise the caption starts with "Create: " on the new page
// and "Open: " elsewhere.
TEST_P(ActionCaption, IsTheFileNameWithoutItsExtension)
{
    EXPECT_EQ(action_caption(GetParam().selected, GetParam().new_page), GetParam().caption);
}

// The name lambda turns each case's name into its test name, such as
// Cases/ActionCaption.IsTheFileNameWithoutItsExtension/ProjectPath, so the names must stay unique
// and made only of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionCaption,
    ::testing::Values(CaptionCase{"Nothing", "", false, "No Project Selected"},
                      CaptionCase{"NothingOnNewPage", "", true, "No Project Selected"},
                      CaptionCase{"ProjectPath", "/work/chips/chip.lsproject", false, "Open: chip"},
                      CaptionCase{"NewName", "my.design", true, "Create: my"},
                      CaptionCase{"NameWithoutDot", "Unnamed Project", true, "Create: Unnamed Project"},
                      CaptionCase{"LastDotOnly", "/p/x.tar.gz", false, "Open: x.tar"},
                      CaptionCase{"DotInFolderOnly", "/a.b/c", false, "Open: c"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

std::string recent_value()
{
    std::string value;
    util::read_registry_string(util::program_key_path(program_title) + "\\Recent", value);
    return value;
}

// Gives the rows' texts in list order, so comparisons also check the order.
std::vector<std::string> lines_of(const QListWidget* list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

// A null node gives an empty vector because of the guard in the loop condition. Only the first
// column of each child is taken.
std::vector<std::string> children_of(const QTreeWidgetItem* node)
{
    std::vector<std::string> texts;
    for (int i = 0; node && i < node->childCount(); ++i)
        texts.push_back(node->child(i)->text(0).toStdString());
    return texts;
}

using StartFrame = PageTest;

// The frame reads the recent list when it is built, so later additions show only after
// ReloadRecentList. Adding a path that is already listed moves it to the front without a second
// copy: first, second becomes second, first and then first, second again.
TEST_F(StartFrame, RecentListRoundTripsThroughTheRegistry)
{
    add_recent_project("/p/first.lsproject");
    add_recent_project("/p/second.lsproject");
    TStartFrame frame;
    EXPECT_EQ(lines_of(frame.RecentList),
              (std::vector<std::string>{"/p/second.lsproject", "/p/first.lsproject"}));

    add_recent_project("/p/first.lsproject");
    frame.ReloadRecentList();
    EXPECT_EQ(lines_of(frame.RecentList),
              (std::vector<std::string>{"/p/first.lsproject", "/p/second.lsproject"}));
    EXPECT_EQ(recent_value(), "/p/first.lsproject;/p/second.lsproject");
}

// An empty stored value still gives one row, an empty one. Selecting it must leave SelectedProject
// empty and the button disabled with the no-project caption.
TEST_F(StartFrame, EmptyRecentValueGivesOneEmptyLineThatSelectsNothing)
{
    util::write_registry_string(util::program_key_path(program_title) + "\\Recent", "", false);
    TStartFrame frame;
    ASSERT_EQ(lines_of(frame.RecentList), (std::vector<std::string>{""}));
    frame.RecentList->setCurrentRow(0);
    EXPECT_TRUE(frame.SelectedProject.empty());
    EXPECT_EQ(frame.ProjectBtn->text().toStdString(), "No Project Selected");
    EXPECT_FALSE(frame.ProjectBtn->isEnabled());
}

// The scoped config home has no program key, so the reload finds nothing to read. The list must
// then keep its current rows, not be cleared.
TEST_F(StartFrame, MissingProgramKeyLeavesTheRecentListAsItWas)
{
    TStartFrame frame;
    frame.RecentList->clear();
    frame.RecentList->addItem("kept");
    TD::test::ScopedConfigHome other_home; // no program key there
    frame.ReloadRecentList();
    EXPECT_EQ(lines_of(frame.RecentList), (std::vector<std::string>{"kept"}));
}

// Builds a tree with project files at depths zero, one and two, plus a non-project file that no
// scan may list, then shows the scan page.
class ScanFrame : public PageTest {
protected:
    ScanFrame()
    {
        std::filesystem::create_directories(dir.path() / "sub" / "deep");
        top = write("a.lsproject", project_document({}));
        nested = write("sub/b.lsproject", project_document({}));
        deeper = write("sub/deep/c.lsproject", project_document({}));
        write("notes.txt", "x");
        frame.ProjectPages->setCurrentIndex(TStartFrame::ScanPage);
    }

    // Sets whether subfolders are included, scripts the folder dialog's answer, runs the scan and
    // returns the rows the scan list shows.
    std::vector<std::string> scan(bool recursive)
    {
        frame.IncludeCB->setChecked(recursive);
        boxes.script_folder(dir.path().string());
        frame.ScanBtnClick();
        return lines_of(frame.ScanLB);
    }

    std::string top, nested, deeper;
    TStartFrame frame;
};

TEST_F(ScanFrame, ListsProjectFilesOfTheWholeTreeWithSubdirectories)
{
    EXPECT_EQ(scan(true), (std::vector<std::string>{top, nested, deeper}));
    // The folder dialog is asked for exactly once per click, with this title.
    EXPECT_EQ(boxes.folder_requests(), (std::vector<std::string>{"Select Directory to Scan"}));
    EXPECT_TRUE(frame.ScanBtn->isEnabled());
}

TEST_F(ScanFrame, ListsOnlyTheChosenFolderWithoutSubdirectories)
{
    EXPECT_EQ(scan(false), (std::vector<std::string>{top}));
}

// No folder is scripted for the second click, so the dialog counts as cancelled. The earlier three
// rows and the selected row must both survive it.
TEST_F(ScanFrame, CancelledFolderChoiceKeepsTheListAndSelection)
{
    scan(true);
    frame.ScanLB->setCurrentRow(1);
    ASSERT_EQ(frame.SelectedProject, nested);
    frame.ScanBtnClick(); // no folder scripted: cancelled
    EXPECT_EQ(lines_of(frame.ScanLB).size(), 3u);
    EXPECT_EQ(frame.SelectedProject, nested);
}

// Opening a scanned project writes it to the registry's recent value and also refreshes the
// frame's recent list.
TEST_F(ScanFrame, OpeningAFoundProjectAddsItToTheRecentList)
{
    scan(true);
    frame.ScanLB->setCurrentRow(0);
    EXPECT_EQ(frame.ProjectBtn->text().toStdString(), "Open: a");
    EXPECT_TRUE(frame.ProjectBtnClick());
    EXPECT_EQ(recent_value(), top);
    EXPECT_EQ(lines_of(frame.RecentList), (std::vector<std::string>{top}));
}

// The open project: one file, notes and the modified mark, as the project
// manager would hold them.
class PreviewFrame : public PageTest {
protected:
    // The open project is given one file and notes. These calls set its modified mark, and each
    // preview test then checks that the mark and contents are still exactly these.
    PreviewFrame()
    {
        open_file = write("open.gds", TD::test::sample_layout());
        add_file(open_file);
        set_memo("open notes");
        EXPECT_TRUE(current_project.modified);
    }

    // An empty saved_projects shows that nothing was saved during the test, on top of the contents
    // being unchanged.
    void expect_open_project_unchanged() const
    {
        ASSERT_EQ(current_project.files.size(), 1u);
        EXPECT_EQ(current_project.files[0].path, open_file);
        EXPECT_EQ(current_project.memo, "open notes");
        EXPECT_TRUE(current_project.modified);
        EXPECT_TRUE(saved_projects.empty());
    }

    std::string open_file;
};

// The previewed file lists b before a, but the tree shows a before b, so the children are sorted
// by path. The root's text is the project's full path, and a preview that succeeds raises no box.
TEST_F(PreviewFrame, ShowsTheSelectedProjectsFilesAndNotesAndKeepsTheOpenProject)
{
    const std::string previewed = write("other.lsproject", project_document({"/x/b.gds", "/x/a.gds"}, "their notes"));
    add_recent_project(previewed);
    TStartFrame frame;
    frame.RecentList->setCurrentRow(0);

    EXPECT_EQ(frame.SelectedProject, previewed);
    EXPECT_EQ(frame.ProjectBtn->text().toStdString(), "Open: other");
    EXPECT_TRUE(frame.ProjectBtn->isEnabled());
    EXPECT_EQ(frame.NotesMemo->toPlainText().toStdString(), "their notes");
    ASSERT_EQ(frame.ProjectTree->topLevelItemCount(), 1);
    EXPECT_EQ(frame.ProjectTree->topLevelItem(0)->text(0).toStdString(), previewed);
    EXPECT_EQ(children_of(frame.ProjectTree->topLevelItem(0)), (std::vector<std::string>{"/x/a.gds", "/x/b.gds"}));
    EXPECT_TRUE(boxes.asked().empty());
    expect_open_project_unchanged();
}

// Records, when a box comes up, the notes of the current project then.
class ProjectAtBoxTime : public platform::ScopedScriptedMessageBoxes {
public:
    // Stores the open project's notes at the moment the box appears, then answers as the scripted
    // boxes would.
    platform::MessageResult ask(const platform::MessageRequest& request) override
    {
        memos.push_back(current_project.memo);
        return ScriptedMessageBoxes::ask(request);
    }
    std::vector<std::string> memos;
};

// The file is well-formed XML with the wrong root element. Only one box may appear, and the notes
// recorded then are the open project's own, so the open project was already back when the user was
// told. The preview shows no notes and a root without children.
TEST_F(PreviewFrame, DamagedProjectFileIsReportedAfterTheOpenProjectIsBack)
{
    const std::string damaged = write("damaged.lsproject", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Other/>");
    add_recent_project(damaged);
    TStartFrame frame;
    ProjectAtBoxTime at_box;
    frame.RecentList->setCurrentRow(0);

    // Both previews fail; the user is told once.
    EXPECT_EQ(texts_of(at_box.asked()),
              (std::vector<std::string>{"Project file failed to load. invalid project file"}));
    EXPECT_EQ(at_box.memos, (std::vector<std::string>{"open notes"}));
    EXPECT_TRUE(frame.NotesMemo->toPlainText().isEmpty());
    ASSERT_EQ(frame.ProjectTree->topLevelItemCount(), 1);
    EXPECT_EQ(frame.ProjectTree->topLevelItem(0)->childCount(), 0);
    expect_open_project_unchanged();
}

// A path that does not exist still gives a caption from its name. The failure shows once at
// preview time, and trying to open it then fails again with its own message.
TEST_F(PreviewFrame, MissingProjectFileGivesOneBoxAndCannotBeOpened)
{
    const std::string gone = (dir.path() / "gone.lsproject").string();
    add_recent_project(gone);
    TStartFrame frame;
    frame.RecentList->setCurrentRow(0);
    EXPECT_EQ(texts_of(boxes.asked()),
              (std::vector<std::string>{"Project file failed to load. invalid project file"}));
    EXPECT_EQ(frame.ProjectBtn->text().toStdString(), "Open: gone");

    // Drops the preview's box so that only the box from the open attempt is compared.
    boxes.clear();
    EXPECT_FALSE(frame.ProjectBtnClick());
    EXPECT_EQ(texts_of(boxes.asked()),
              (std::vector<std::string>{"Cannot open project " + gone +
                                        "\nCheck if the project file exists and is readable."}));
    expect_open_project_unchanged();
}

// Builds on the open-project fixture so each creation test can also prove that the open project
// stays untouched. This frame starts on the new-project page.
class NewProjectFrame : public PreviewFrame {
protected:
    NewProjectFrame() { frame.ProjectPages->setCurrentIndex(TStartFrame::NewPage); }

    TStartFrame frame;
};

// Entering the page offers the default name and fills the folder field from util::temp_path().
// Editing the name updates both the caption and the tree root, and the root keeps the whole name
// with its extension.
TEST_F(NewProjectFrame, EnteringThePageOffersTheDefaultName)
{
    EXPECT_EQ(frame.ProjectBtn->text().toStdString(), "Create: Unnamed Project");
    EXPECT_EQ(frame.TempDirEdit->text().toStdString(), util::temp_path());
    frame.ProjectNameEdit->setText("my.design");
    EXPECT_EQ(frame.ProjectBtn->text().toStdString(), "Create: my");
    EXPECT_EQ(frame.ProjectTree->topLevelItem(0)->text(0).toStdString(), "my.design");
}

// The two scripted answers are used in order: the first by the add-file dialog and the second by
// the save dialog. The save dialog suggests the project name plus ".lsproject". Read back, the
// notes have gained a trailing newline and the .gds file is typed as binary GDS.
TEST_F(NewProjectFrame, WritesAProjectFileThatOpensWithItsFilesNotesAndFolder)
{
    const std::string layout = write("chip.gds", TD::test::sample_layout());
    const std::string temp = (dir.path() / "thumbs").string();
    frame.ProjectNameEdit->setText("fresh");
    boxes.script_files({layout});
    frame.AddFileBtnClick();
    frame.NotesMemo->setPlainText("line one\nline two");
    frame.TempDirEdit->setText(QString::fromStdString(temp));
    const std::string target = (dir.path() / "fresh.lsproject").string();
    boxes.script_files({target});

    ASSERT_TRUE(frame.ProjectBtnClick());

    ASSERT_EQ(boxes.file_requests().size(), 2u);
    EXPECT_EQ(boxes.file_requests()[1].file_name, "fresh.lsproject");
    EXPECT_EQ(frame.SelectedProject, target);
    EXPECT_EQ(recent_value(), target);
    expect_open_project_unchanged();

    // What the project manager does with the handed-over path.
    ProjectParams opened("2.1");
    std::ifstream in(target, std::ios::binary);
    read_project(in, opened);
    ASSERT_EQ(opened.files.size(), 1u);
    EXPECT_EQ(opened.files[0].path, layout);
    EXPECT_EQ(opened.files[0].kind, FileParams::binary_gds);
    EXPECT_EQ(opened.memo, "line one\nline two\n");
    EXPECT_EQ(opened.temporary_dir, temp);
}

// An empty name is refused with a box before any dialog appears. With a name but no scripted save
// path the save counts as cancelled, and nothing reaches the recent list.
TEST_F(NewProjectFrame, EmptyNameOrCancelledSaveCreatesNothing)
{
    frame.ProjectNameEdit->setText("");
    EXPECT_FALSE(frame.ProjectBtnClick());
    EXPECT_EQ(texts_of(boxes.asked()), (std::vector<std::string>{"Cannot create project with empty name"}));

    frame.ProjectNameEdit->setText("named");
    EXPECT_FALSE(frame.ProjectBtnClick()); // save dialog cancelled
    EXPECT_EQ(recent_value(), "");
    expect_open_project_unchanged();
}

// The save target's folder does not exist, so writing fails. The user gets the path in the message
// and the recent list stays empty.
TEST_F(NewProjectFrame, UnwritableFolderIsReportedAndLeavesTheRecentList)
{
    const std::string target = (dir.path() / "missing" / "p.lsproject").string();
    boxes.script_files({target});
    EXPECT_FALSE(frame.ProjectBtnClick());
    EXPECT_EQ(texts_of(boxes.asked()),
              (std::vector<std::string>{"Cannot create file: " + target + "\nEnsure the directory is writable"}));
    EXPECT_EQ(recent_value(), "");
    expect_open_project_unchanged();
}

// Leaving the page and coming back resets the tree to a single root with no files.
TEST_F(NewProjectFrame, LeavingThePageDropsTheAddedFiles)
{
    boxes.script_files({"/x/one.gds", "/x/two.gds"});
    frame.AddFileBtnClick();
    ASSERT_EQ(frame.ProjectTree->topLevelItem(0)->childCount(), 2);
    frame.ProjectPages->setCurrentIndex(TStartFrame::RecentPage);
    frame.ProjectPages->setCurrentIndex(TStartFrame::NewPage);
    ASSERT_EQ(frame.ProjectTree->topLevelItemCount(), 1);
    EXPECT_EQ(frame.ProjectTree->topLevelItem(0)->childCount(), 0);
}

// With both the root and its first child selected, only the child is removed and the root stays.
TEST_F(NewProjectFrame, RemovingFilesKeepsTheRoot)
{
    boxes.script_files({"/x/one.gds", "/x/two.gds"});
    frame.AddFileBtnClick();
    QTreeWidgetItem* root = frame.ProjectTree->topLevelItem(0);
    root->setSelected(true);
    root->child(0)->setSelected(true);
    frame.RemoveBtnClick();
    ASSERT_EQ(frame.ProjectTree->topLevelItemCount(), 1);
    EXPECT_EQ(children_of(frame.ProjectTree->topLevelItem(0)), (std::vector<std::string>{"/x/two.gds"}));
}

// The main window opens what the start page chose, and only that.
class StartPageHandOver : public PageTest {
protected:
    // Sets FirstShow and puts the main form's start frame on the new-project page, so its button
    // creates a project.
    StartPageHandOver()
    {
        TMainForm::FirstShow = true;
        form.StartFrame1->ProjectPages->setCurrentIndex(TStartFrame::NewPage);
    }

    TMainForm form;
};

// After creation the main form switches to page 1, and the project frame shows the new file with
// its one layout. The modified mark is cleared, so the project manager opened the written file
// rather than keeping the earlier project.
TEST_F(StartPageHandOver, NewProjectIsOpenedByTheProjectManager)
{
    const std::string layout = write("chip.gds", TD::test::sample_layout());
    boxes.script_files({layout});
    form.StartFrame1->AddFileBtnClick();
    const std::string target = (dir.path() / "made.lsproject").string();
    boxes.script_files({target});

    form.StartFrame1ProjectBtnClick();

    EXPECT_EQ(form.PageControl1->currentIndex(), 1);
    EXPECT_EQ(form.ProjectFrame1->ProjectPath(), target);
    ASSERT_NE(form.ProjectFrame1->Root(), nullptr);
    EXPECT_EQ(children_of(form.ProjectFrame1->Root()), (std::vector<std::string>{layout}));
    EXPECT_FALSE(current_project.modified);
}

// Neither a cancelled save nor a failed write may move off page 0 or give the project frame a
// root.
TEST_F(StartPageHandOver, CancelledOrFailedCreationOpensNothing)
{
    form.StartFrame1ProjectBtnClick(); // save dialog cancelled
    boxes.script_files({(dir.path() / "missing" / "p.lsproject").string()});
    form.StartFrame1ProjectBtnClick(); // cannot be created
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(form.ProjectFrame1->Root(), nullptr);
}

} // namespace
} // namespace TD::Lithoscan
