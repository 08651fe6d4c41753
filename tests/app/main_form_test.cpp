// The main window: the first show, pages and keys, collapse and expand, the
// window list, Help, the close prompt and the start page's hand-over.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <gmock/gmock.h>

#include "app/about_dialog.h"
#include "app/layout_windows.h"
#include "app/main_form.h"
#include "app/recent_projects.h"
#include "app/start_frame.h"
#include "platform/program_path.h"
#include "tests/app/app_fixture.h"
#include "tests/support/scripts.h"
#include "tests/support/shared_files.h"

namespace TD::Lithoscan {
namespace {

using platform::MessageResult;
using test::texts_of;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Resets TMainForm's static state before each test: the first-show flag, the window-list tick
// count and the help folder.
class MainFormTest : public test::AppTest {
protected:
    MainFormTest()
    {
        TMainForm::FirstShow = true;
        TMainForm::WindowListTicks = 0;
        TMainForm::HelpFolder.clear();
    }
    // Clears the help folder again, so a folder set by one test does not reach tests that run
    // later.
    ~MainFormTest() override { TMainForm::HelpFolder.clear(); }

    // Opens a loaded one-file project and a window on each named cell.
    void open_windows(const std::vector<std::string>& cells)
    {
        // Each call writes the layout again and opens it as a one-file project, so it can be
        // called again after earlier windows were opened.
        const std::string layout = write("chip.gds", test::sample_layout());
        TProjectFrame& frame = *form.ProjectFrame1;
        frame.OpenProject(layout);
        // Waits for the file's load to finish before the tree is read.
        ASSERT_TRUE(test::pump_until([&] { return find_file_params(layout).load_done(); }));
        // Calls the frame's timer handler directly instead of waiting for the timer. After it, the
        // file's item is expected to hold the layout's cells as children.
        frame.Timer1Timer();
        QTreeWidgetItem* file = frame.Root()->child(0);
        for (const std::string& name : cells) {
            // Clears the selection so each Execute opens windows only for this name. Every child
            // with that caption is selected, so duplicate captions each get picked.
            frame.TreeView1->clearSelection();
            for (int i = 0; i < file->childCount(); ++i)
                if (file->child(i)->text(0).toStdString() == name)
                    file->child(i)->setSelected(true);
            frame.ExecuteBtnClick();
        }
    }
    // The captions in the window list, top to bottom.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < form.ListBox1->count(); ++i)
            entries.push_back(form.ListBox1->item(i)->text().toStdString());
        return entries;
    }
    // Replaces the list's selection with exactly these rows.
    void select_entries(const std::vector<int>& rows)
    {
        form.ListBox1->clearSelection();
        for (int row : rows)
            form.ListBox1->item(row)->setSelected(true);
    }
    // The key goes to the project tree, a child control. F9 and F10 must therefore work for the
    // whole window, not only when the form itself has focus.
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(form.ProjectFrame1->TreeView1, &event);
    }

    TMainForm form;
};

// Button captions are compared exactly, trailing spaces included.
TEST_F(MainFormTest, StartsOnTheStartPageWithItsControls)
{
    EXPECT_EQ(form.windowTitle(), "Lithoscan 2.1");
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(form.PageControl1->tabText(0), "Start Page");
    EXPECT_EQ(form.PageControl1->tabText(1), "Project Manager (F9)");
    EXPECT_EQ(form.PageControl1->tabText(2), "Windows (F10)");
    EXPECT_TRUE(form.CollapseBtn->isEnabled());
    EXPECT_FALSE(form.ExpandBtn->isEnabled());
    EXPECT_EQ(form.CloseSelectedBtn->text(), "Close Selected    ");
    EXPECT_EQ(form.SelectAllBtn->text(), "Select All            ");
    EXPECT_FALSE(form.F10Timer.Enabled());
    EXPECT_TRUE(form.ProjectFrame1->ParsingLogBtn->isHidden());
    EXPECT_EQ(form.Exit1->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(form.Reference1->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(form.CollapseExpandMainWindow1->shortcut(), QKeySequence("F11"));
    ASSERT_NE(form.AboutDialog, nullptr);
    EXPECT_EQ(form.AboutDialog->windowTitle(), "About");
}

// The first show opens the start argument as an unnamed project and switches to page 1. A later
// show does not open it again.
TEST_F(MainFormTest, FirstShowOpensTheArgumentExactlyOnce)
{
    const std::string layout = write("chip.gds", test::sample_layout());
    form.StartArgument = layout;
    form.show();
    EXPECT_EQ(form.PageControl1->currentIndex(), 1);
    EXPECT_EQ(form.ProjectFrame1->ProjectPath(), "UnnamedProject.lsproject");
    // The load is allowed to finish before the form is hidden and shown again.
    ASSERT_TRUE(test::pump_until([&] { return find_file_params(layout).load_done(); }));

    form.hide();
    form.PageControl1->setCurrentIndex(0);
    form.show();
    // The second show leaves the page alone, adds no second file and raises no box.
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(current_project.files.size(), 1u);
    EXPECT_THAT(boxes.asked(), IsEmpty());
    form.hide();
}

TEST_F(MainFormTest, WithoutArgumentTheStartPageStays)
{
    form.show();
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    // A null root means no project was opened.
    EXPECT_FALSE(form.ProjectFrame1->Root());
    form.hide();
}

// Collapsing shrinks the window by the page's height and fixes the height. Expanding restores both
// heights and sets the minimum back to 600.
TEST_F(MainFormTest, CollapseThenExpandRestoresTheHeights)
{
    form.show();
    QApplication::processEvents();
    const int window_height = form.height();
    const int page_height = form.PageControl1->height();
    // A page of zero height would make the shrink check prove nothing.
    ASSERT_GT(page_height, 0);

    form.CollapseBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(form.height(), window_height - page_height);
    EXPECT_EQ(form.minimumHeight(), form.height());
    EXPECT_EQ(form.maximumHeight(), form.height());
    EXPECT_TRUE(form.ExpandBtn->isEnabled());
    EXPECT_FALSE(form.CollapseBtn->isEnabled());

    form.ExpandBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(form.height(), window_height);
    EXPECT_EQ(form.PageControl1->height(), page_height);
    EXPECT_EQ(form.minimumHeight(), 600);
    EXPECT_FALSE(form.ExpandBtn->isEnabled());
    EXPECT_TRUE(form.CollapseBtn->isEnabled());
    form.hide();
}

TEST_F(MainFormTest, F9AndF10WithAnyModifierSwitchPagesAndExpand)
{
    form.show();
    QApplication::processEvents();
    const int window_height = form.height();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // Each case collapses the window on page 0, then presses the key. With any modifier, F9 shows
    // page 1, F10 shows page 2, and either one expands the window.
    for (const Case& c : {Case{Qt::Key_F9, Qt::NoModifier, 1}, Case{Qt::Key_F10, Qt::ShiftModifier, 2},
                          Case{Qt::Key_F9, Qt::ControlModifier, 1}, Case{Qt::Key_F10, Qt::AltModifier, 2}}) {
        form.PageControl1->setCurrentIndex(0);
        form.CollapseBtnClick();
        press(c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(form.PageControl1->currentIndex(), c.page) << c.key;
        EXPECT_FALSE(form.Collapsed()) << c.key;
        EXPECT_EQ(form.height(), window_height) << c.key;
    }
    // FormShortCut does not handle F11; F11 is the menu action's shortcut.
    EXPECT_FALSE(form.FormShortCut(Qt::Key_F11));
    form.hide();
}

// Two windows share the caption TOP. A list entry acts on every window with its caption.
TEST_F(MainFormTest, WindowListMatchesByCaption)
{
    open_windows({"TOP", "HOLDER", "TOP"});
    form.PageControl1->setCurrentIndex(2);
    // Showing page 2 starts the list timer. Leaving that page stops it again.
    EXPECT_TRUE(form.F10Timer.Enabled());
    EXPECT_THAT(listed(), ElementsAre("TOP", "HOLDER", "TOP"));

    // One selected caption minimises both windows of that caption.
    select_entries({0});
    form.MinimizeBtnClick();
    // The windows are expected in the order they were opened: TOP, HOLDER, TOP.
    const std::vector<QWidget*> windows = form.ProjectFrame1->LayoutWindows();
    EXPECT_TRUE(windows[0]->isMinimized());
    EXPECT_FALSE(windows[1]->isMinimized());
    EXPECT_TRUE(windows[2]->isMinimized());

    select_entries({1});
    form.MaximizeBtnClick();
    // Entry 1 is HOLDER, so only the middle window is maximised.
    EXPECT_TRUE(windows[1]->isMaximized());
    select_entries({0});
    // Bringing TOP to the front restores both minimised TOP windows.
    form.BringFrontBtnClick();
    EXPECT_FALSE(windows[0]->isMinimized());
    EXPECT_FALSE(windows[2]->isMinimized());

    form.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(form.F10Timer.Enabled());
}

TEST_F(MainFormTest, CloseSelectedRelistsTheRestInReverseOrder)
{
    open_windows({"TOP", "HOLDER", "TOP", "EMPTY"});
    // EMPTY is empty: no window; a second HOLDER window instead.
    open_windows({});
    form.ProjectFrame1->TreeView1->clearSelection();
    form.PageControl1->setCurrentIndex(2);
    ASSERT_THAT(listed(), ElementsAre("TOP", "HOLDER", "TOP"));

    select_entries({0});
    // The timer handler is called directly. It updates the buttons from the current selection.
    form.F10TimerTimer();
    EXPECT_TRUE(form.CloseSelectedBtn->isEnabled());
    // Entry 0 is TOP, so both TOP windows close and only HOLDER is left, both in the list and
    // among the frame's windows.
    form.CloseSelectedBtnClick();
    EXPECT_THAT(listed(), ElementsAre("HOLDER"));
    EXPECT_EQ(form.ProjectFrame1->LayoutWindows().size(), 1u);

    // With nothing selected, only Select All and Toggle stay enabled.
    form.F10TimerTimer();
    EXPECT_TRUE(form.SelectAllBtn->isEnabled());
    EXPECT_TRUE(form.ToggleSelectBtn->isEnabled());
    for (QPushButton* button :
         {form.DeselectAllBtn, form.BringFrontBtn, form.MinimizeBtn, form.MaximizeBtn, form.CloseSelectedBtn})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();

    // Toggling selects the single unselected entry. Everything is then selected, so Select All
    // turns off.
    form.ToggleSelectBtnClick();
    form.F10TimerTimer();
    EXPECT_FALSE(form.SelectAllBtn->isEnabled());
    form.DeselectAllBtnClick();
    EXPECT_TRUE(form.ListBox1->selectedItems().isEmpty());
}

// The list is rebuilt by polling. A window opened while the page is shown must appear within ten
// timer ticks; the fixture resets the tick count to zero.
TEST_F(MainFormTest, WindowOpenedWhileListedAppearsWithinTenTicks)
{
    open_windows({"TOP"});
    form.PageControl1->setCurrentIndex(2);
    ASSERT_THAT(listed(), ElementsAre("TOP"));
    open_windows({"HOLDER"});
    for (int i = 0; i < 10; ++i)
        form.F10TimerTimer();
    EXPECT_THAT(listed(), ElementsAre("TOP", "HOLDER"));
}

TEST_F(MainFormTest, HelpWithoutAHelpFileSaysSo)
{
    // The scratch folder holds no help file.
    TMainForm::HelpFolder = dir.path().string();
    form.HelpButtonClick();
    form.Reference1Click();
    // The Help button and the F1 menu item both give the same message.
    EXPECT_THAT(texts_of(boxes.asked()), ElementsAre("Help files cannot be found.", "Help files cannot be found."));
}

// The build puts the guide beside the programs, these tests included.
TEST_F(MainFormTest, HelpOpensTheShippedGuideOnTheDesktop)
{
    // The guide sits in Help/help.html beside the running executable.
    const std::filesystem::path guide = platform::executable_path().parent_path() / "Help" / "help.html";
    const std::filesystem::path record = dir.file("opened");
    std::filesystem::create_directories(dir.file("bin"));
    // A script named xdg-open records the argument it receives into `record`. PATH lists the
    // scratch bin first, so this script is found before any real opener.
    test::write_script(dir.file("bin") / "xdg-open", test::recording_script(record));
    test::ScopedPath path((dir.path() / "bin").string() + ":/usr/bin:/bin");

    form.HelpButtonClick();
    // The opener runs as a separate process, so the test waits for its record to appear.
    ASSERT_TRUE(test::wait_for_file(record));
    EXPECT_THAT(test::read_lines(record), ElementsAre(guide.string()));
    EXPECT_THAT(boxes.asked(), IsEmpty());

    // What it opens is the user's guide, with the pictures it shows, and
    // nothing of how those pictures are made.
    const std::string page = test::read_file_bytes(guide);
    EXPECT_NE(page.find("<h1>Using Lithoscan</h1>"), std::string::npos);
    // None of these strings may occur anywhere in the page.
    for (const char* developer_note : {"docs-pictures", "xvfb", "unshare", "a user named"})
        EXPECT_EQ(page.find(developer_note), std::string::npos) << developer_note;
    std::size_t pictures = 0;
    // Walks each `<img src="`. The 10 added below is the length of that marker, so `start` points
    // at the first character of the source.
    for (std::size_t at = page.find("<img src=\""); at != std::string::npos; at = page.find("<img src=\"", at + 1)) {
        const std::size_t start = at + 10;
        const std::string source = page.substr(start, page.find('"', start) - start);
        // Each source is resolved against the guide's folder and must name an existing file.
        EXPECT_TRUE(std::filesystem::is_regular_file(guide.parent_path() / source)) << source;
        ++pictures;
    }
    // At least one picture must be present, or the loop checked nothing.
    EXPECT_GT(pictures, 0u);
}

TEST_F(MainFormTest, HelpWithoutTheDesktopsOpenerSaysWhatFailed)
{
    const std::string guide = (platform::executable_path().parent_path() / "Help" / "help.html").string();
    // PATH holds only the scratch folder, so no xdg-open can be found.
    test::ScopedPath path(dir.path().string());
    form.HelpButtonClick();
    EXPECT_THAT(texts_of(boxes.asked()),
                ElementsAre("Cannot open " + guide +
                            ": the desktop's opener xdg-open is not installed (Debian package xdg-utils)"));
}

// An unmodified project closes without a question. After a change, No still closes but saves
// nothing. FormClose with Yes saves first and clears the flag.
TEST_F(MainFormTest, ClosingAsksOnlyWhenModified)
{
    const std::string project = write("p.lsproject", test::project_document({}));
    form.ProjectFrame1->OpenProject(project);
    QCloseEvent quiet;
    QApplication::sendEvent(&form, &quiet);
    EXPECT_TRUE(quiet.isAccepted());
    EXPECT_THAT(boxes.asked(), IsEmpty());

    // The notes change, so the project counts as modified.
    set_memo("changed");
    boxes.script(MessageResult::no);
    QCloseEvent asked;
    QApplication::sendEvent(&form, &asked);
    EXPECT_TRUE(asked.isAccepted());
    EXPECT_THAT(texts_of(boxes.asked()), ElementsAre("Project file was modified. Do you want to save changes?"));
    EXPECT_TRUE(current_project.modified);

    // Yes saves, then closes.
    boxes.script(MessageResult::yes);
    EXPECT_TRUE(form.FormClose());
    EXPECT_FALSE(current_project.modified);
    EXPECT_NE(test::read_file_bytes(project).find("changed"), std::string::npos);
}

TEST_F(MainFormTest, ClosingWhileTheNotesAreStillBeingTypedAsks)
{
    const std::string project = write("p.lsproject", test::project_document({}));
    form.show();
    form.PageControl1->setCurrentIndex(1);
    form.ProjectFrame1->OpenProject(project);
    QPlainTextEdit* notes = form.ProjectFrame1->Memo1;
    notes->setFocus();
    for (const char letter : std::string("typed")) {
        // Qt's letter key codes run from A to Z in order, so each letter's code is Key_A plus its
        // offset from 'a'.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QChar(letter)));
        QApplication::sendEvent(notes, &key);
    }
    ASSERT_EQ(notes->toPlainText(), "typed");
    // The cursor is still in the notes: no focus change told anyone.
    EXPECT_TRUE(current_project.modified);
    EXPECT_EQ(current_project.memo, "typed");

    boxes.script(MessageResult::yes);
    QCloseEvent close;
    QApplication::sendEvent(&form, &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_THAT(texts_of(boxes.asked()), ElementsAre("Project file was modified. Do you want to save changes?"));
    // Yes wrote the typed notes into the project file.
    EXPECT_NE(test::read_file_bytes(project).find("typed"), std::string::npos);
}

// Escape and the box's own close button answer Cancel (the Qt box maps
// both to it); Ctrl+X closes through the same question.
TEST_F(MainFormTest, CancelOnTheExitQuestionKeepsTheProgramAndTheChanges)
{
    const std::string project = write("p.lsproject", test::project_document({}));
    form.show();
    form.ProjectFrame1->OpenProject(project);
    set_memo("changed");
    // The same question comes from closing the window and from the Exit menu item. Cancel must
    // keep the window open, the notes and the flag intact, and the file unwritten.
    struct Case {
        const char* name;
        std::function<bool()> close; // true when the window closed
    } cases[] = {
        {"closing the main window",
         [&] {
             QCloseEvent close;
             QApplication::sendEvent(&form, &close);
             return close.isAccepted();
         }},
        {"Ctrl+X", [&] {
             form.Exit1Click();
             return !form.isVisible();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier answers and requests, so asked() holds only this case's box.
        boxes.clear();
        boxes.script(MessageResult::cancel);
        EXPECT_FALSE(c.close());
        const std::vector<platform::MessageRequest> asked = boxes.asked();
        ASSERT_EQ(asked.size(), 1u);
        // The question offers Yes, No and Cancel.
        EXPECT_EQ(asked[0].buttons, platform::MessageButtons::yes_no_cancel);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(current_project.modified);
        EXPECT_EQ(current_project.memo, "changed");
        // Nothing was saved, so the file still lacks the change.
        EXPECT_EQ(test::read_file_bytes(project).find("changed"), std::string::npos);
    }
}

TEST_F(MainFormTest, ClosingAfterYesKeepsTheWindowWhenTheSaveDidNotHappen)
{
    // A new project has no file yet, so answering Yes must open a save dialog.
    form.ProjectFrame1->NewProjectBtnClick();
    // Yes, then the save dialog is cancelled.
    boxes.script(MessageResult::yes);
    QCloseEvent cancelled;
    QApplication::sendEvent(&form, &cancelled);
    // The save did not happen, so the close is refused; exactly one save dialog was opened.
    EXPECT_FALSE(cancelled.isAccepted());
    EXPECT_EQ(boxes.file_requests().size(), 1u);

    // Yes, then a file that cannot be made.
    boxes.script(MessageResult::yes);
    boxes.script_files({(dir.path() / "missing" / "p.lsproject").string()});
    QCloseEvent failed;
    QApplication::sendEvent(&form, &failed);
    // The save into a missing folder fails, so the window stays and the project stays modified.
    EXPECT_FALSE(failed.isAccepted());
    EXPECT_TRUE(current_project.modified);
}

TEST_F(MainFormTest, StartPageHandsOverOnlyAChosenProject)
{
    // With an empty recent list, the project button has nothing to open and nothing changes.
    form.StartFrame1->RecentList->clear();
    form.StartFrame1ProjectBtnClick();
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_FALSE(form.ProjectFrame1->Root());

    const std::string project = write("p.lsproject", test::project_document({}));
    add_recent_project(project);
    // Showing the start page again lists the newly added recent project.
    form.TabSheet1Show();
    ASSERT_EQ(form.StartFrame1->RecentList->count(), 1);
    form.StartFrame1->RecentList->setCurrentRow(0);
    // Double-clicking the chosen entry opens it and switches to page 1.
    form.StartFrame1RecentListDblClick();
    EXPECT_EQ(form.PageControl1->currentIndex(), 1);
    EXPECT_EQ(form.ProjectFrame1->ProjectPath(), project);
}

// Each menu command first expands a collapsed window, then chooses its page or its start-page
// sub-page. The collapse command toggles.
TEST_F(MainFormTest, MenuCommandsExpandAndChoosePages)
{
    form.show();
    form.CollapseBtnClick();
    form.ScanDirectoriesforProjects1Click();
    EXPECT_FALSE(form.Collapsed());
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(form.StartFrame1->ProjectPages->currentIndex(), 1);
    form.CreateNewProject1Click();
    EXPECT_EQ(form.StartFrame1->ProjectPages->currentIndex(), 2);
    form.ShowLayoutWindows1Click();
    EXPECT_EQ(form.PageControl1->currentIndex(), 2);
    form.CollapseExpandMainWindow1Click();
    EXPECT_TRUE(form.Collapsed());
    form.CollapseExpandMainWindow1Click();
    EXPECT_FALSE(form.Collapsed());

    // Save only while the project manager's Save is enabled.
    form.PageControl1->setCurrentIndex(0);
    // No project is open, so Save is disabled and the command leaves the page unchanged.
    form.SaveCurrentProject1Click();
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    form.hide();
}

} // namespace
} // namespace TD::Lithoscan
