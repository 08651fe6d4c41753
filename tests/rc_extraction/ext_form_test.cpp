/*
 * Drives TExtForm, the extraction window, through its real widgets. It picks an extractor and a
 * configuration through file dialogs, starts the extractor as a child process and edits and saves
 * the configuration text. WindowBoxes answers message boxes and file dialogs from a queued script
 * and records what was asked. The fixture's TempDir holds generated shell scripts that run as the
 * extractor and record each start, their arguments and their working folder. Tests either fire
 * Timer1 by hand, which is what enables Start, or pump events until the window is idle after a
 * run. Because members are destroyed in reverse order, form goes first, then dir, then boxes.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "rc_extraction/ext_parameters.h"
#include "rc_extraction/extraction_rules.h"
#include "tests/support/scripts.h"
#include "tests/support/test_paths.h"

using namespace TD::platform;
namespace fs = std::filesystem;

namespace {

// Scripted boxes that also note, for each box, whether the window still
// watched an extractor when the box came up.
class WindowBoxes : public ScopedScriptedMessageBoxes {
public:
    // The state is recorded before delegating, so each entry shows whether a run was still counted
    // or its process still running when the box appeared.
    MessageResult ask(const MessageRequest& request) override
    {
        // form stays null until the fixture's constructor body sets it, so boxes asked before that
        // record nothing.
        if (form)
            watching_at_box.push_back(form->Running != 0 || form->ProcessInfo.running());
        return ScriptedMessageBoxes::ask(request);
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const MessageRequest& r : asked())
            out.push_back(r.text);
        return out;
    }

    // Set in the fixture's constructor body, after the form has been constructed.
    const TExtForm* form = nullptr;
    std::vector<bool> watching_at_box;
};

std::string text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// What the memo holds, non-breaking spaces included.
std::string text(const QPlainTextEdit* memo)
{
    // toRawText keeps non-breaking spaces as they are, but it returns paragraph separators, so
    // these are mapped back to '\n' for comparison with plain strings.
    return memo->document()->toRawText().replace(QChar::ParagraphSeparator, QChar('\n')).toStdString();
}

class ExtFormTest : public ::testing::Test {
protected:
    ExtFormTest() { boxes.form = &form; }

    // Lets the window's timer run until `done` holds; false when a generous
    // bound passed first.
    template <class Done>
    bool pump_until(Done done)
    {
        // The 20-second bound only catches a hang; a passing test returns as soon as done() holds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // WaitForMoreEvents blocks until an event such as a timer tick arrives, instead of
            // spinning.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    bool pump_until_idle()
    {
        // Idle needs both conditions: no run counted, and Start enabled again, which happens on a
        // tick after the run ended.
        return pump_until([this] { return form.Running == 0 && form.StartButton->isEnabled(); });
    }

    // A stand-in extractor at `path`: notes each start in <path>.starts,
    // waits for the file "go" of the test folder when `gated`, records its
    // arguments in <path>.args and its folder in <path>.args.pwd, then runs
    // `then`.
    fs::path extractor(const fs::path& path, const std::string& then, bool gated = false)
    {
        // recording_script writes the arguments here, and the working folder goes to the ".pwd"
        // file beside it.
        const std::string record = path.string() + ".args";
        // Appending keeps one line per launch, so a second start would show as a second line.
        std::string body = "echo started >> " + TD::test::sh_quoted(path.string() + ".starts") + "\n";
        // A gated extractor also ends when the test folder goes, so a test
        // that fails before opening the gate leaves nothing running.
        if (gated)
            body += "while [ ! -e " + TD::test::sh_quoted(dir.file("go")) + " ] && [ -d " +
                    TD::test::sh_quoted(dir.path()) + " ]; do sleep 0.01; done\n";
        // pwd -P resolves links, which matches the fs::canonical paths used in the checks.
        body += "pwd -P > " + TD::test::sh_quoted(record + ".pwd") + "\n" + TD::test::recording_script(record, then);
        return TD::test::write_script(path, body);
    }

    // Writes "extracted <first argument>" into a log named after the first argument with its last
    // extension replaced. For example, proj/run.cfg gives proj/run.log.
    static constexpr char writes_log[] = "printf 'extracted %s\\n' \"$1\" > \"${1%.*}.log\"";

    // Chooses the executable and the configuration through their dialogs.
    void pick(const fs::path& executable, const fs::path& config)
    {
        // Each click opens one dialog, which takes the next queued answer, so each answer is
        // queued just before its click.
        boxes.script_files({executable.string()});
        form.PathButton->click();
        boxes.script_files({config.string()});
        form.ConfigOpenSB->click();
    }

    WindowBoxes boxes;
    TD::test::TempDir dir;
    TExtForm form;
};

TEST_F(ExtFormTest, WindowHasItsControlsTextsAndDialogs)
{
    EXPECT_EQ(form.windowTitle(), "Extraction");
    EXPECT_EQ(form.size(), QSize(635, 684));
    EXPECT_EQ(form.minimumSize(), QSize(600, 360));
    // Without title-bar close or min/max buttons, BitBtn1 is the way to close the window.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(form.font().family(), "Tahoma");
    EXPECT_EQ(form.font().pixelSize(), 11);

    EXPECT_EQ(form.Panel1->height(), 41);
    EXPECT_EQ(form.StartButton->geometry(), QRect(9, 13, 113, 22));
    EXPECT_EQ(form.StartButton->text(), "Start Extractor");
    EXPECT_TRUE(form.StartButton->isEnabled()); // as designed, until the first tick
    EXPECT_EQ(form.BitBtn1->geometry(), QRect(176, 13, 113, 22));
    EXPECT_EQ(form.BitBtn1->text(), "Close");

    ASSERT_EQ(form.PageControl1->count(), 2);
    EXPECT_EQ(form.PageControl1->widget(0), form.TabSheet1);
    EXPECT_EQ(form.PageControl1->tabText(0), "Configuration");
    EXPECT_EQ(form.PageControl1->widget(1), form.TabSheet2);
    EXPECT_EQ(form.PageControl1->tabText(1), "Log");
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(form.Panel2->height(), 97);

    EXPECT_EQ(form.Label1->text(), "Extractor Executable:");
    EXPECT_EQ(form.Label1->pos(), QPoint(5, 22));
    EXPECT_EQ(form.Label4->text(), "Configuration File:");
    EXPECT_EQ(form.Label4->pos(), QPoint(5, 60));
    const struct {
        QLineEdit* edit;
        QToolButton* pick;
        QRect edit_at, pick_at;
    } rows[] = {{form.PathEdit, form.PathButton, QRect(145, 19, 201, 21), QRect(352, 19, 23, 22)},
                {form.ConfigFileName, form.ConfigOpenSB, QRect(145, 57, 201, 21), QRect(352, 57, 23, 22)}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.edit->geometry(), row.edit_at);
        EXPECT_TRUE(row.edit->isReadOnly());
        EXPECT_EQ(row.edit->accessibleDescription(), "enter file name");
        EXPECT_EQ(row.edit->toolTip(), ""); // its hint is not shown
        EXPECT_EQ(row.edit->text(), "");
        EXPECT_EQ(row.pick->geometry(), row.pick_at);
        EXPECT_EQ(row.pick->toolTip(), "pick file name");
    }
    EXPECT_EQ(form.SaveConfigSB->geometry(), QRect(408, 56, 129, 22));
    EXPECT_EQ(form.SaveConfigSB->text(), "Save Config File");
    EXPECT_FALSE(form.SaveConfigSB->isEnabled());

    EXPECT_FALSE(form.ConfigMemo->isReadOnly());
    EXPECT_TRUE(form.LogMemo->isReadOnly());
    for (const QPlainTextEdit* memo : {form.ConfigMemo, form.LogMemo}) {
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    EXPECT_EQ(form.ConfigOpenDialog.kind, FileDialogKind::open);
    EXPECT_EQ(form.ConfigOpenDialog.title, "Open Config File");
    EXPECT_EQ(form.ConfigOpenDialog.filter, "Config Files (*.cfg)|*.cfg|All Files (*)|*");
    EXPECT_EQ(form.ConfigOpenDialog.default_ext, "cfg");
    EXPECT_TRUE(form.ConfigOpenDialog.create_prompt);
    EXPECT_FALSE(form.ConfigOpenDialog.multi_select);
    EXPECT_EQ(form.ExOpenDialog.kind, FileDialogKind::open);
    EXPECT_EQ(form.ExOpenDialog.title, "Extractor Executable");
    EXPECT_EQ(form.ExOpenDialog.filter, "Executable Files (*.exe)|*.exe|All Files (*)|*");
    EXPECT_EQ(form.ExOpenDialog.default_ext, "exe");
    EXPECT_FALSE(form.ExOpenDialog.create_prompt); // only an existing file

    // The timer already runs after construction, so a shown window updates Start without a manual
    // fire.
    EXPECT_EQ(form.Timer1.Interval(), 200u);
    EXPECT_TRUE(form.Timer1.running());
    EXPECT_EQ(form.Running, 0);
}

TEST_F(ExtFormTest, StartIsEnabledOnATickExactlyWhenBothNamesAreSet)
{
    const struct {
        const char* executable;
        const char* config;
        bool enabled;
    } cases[] = {
        {"", "", false}, {"/t/rcx", "", false}, {"", "/p/run.cfg", false}, {"/t/rcx", "/p/run.cfg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.executable) + " / " + c.config);
        form.PathEdit->setText(c.executable);
        form.ConfigFileName->setText(c.config);
        // fire() runs the tick at once, so the result depends only on the two names set just
        // above.
        form.Timer1.fire();
        EXPECT_EQ(form.StartButton->isEnabled(), c.enabled);
    }
}

TEST_F(ExtFormTest, PickButtonsSetTheNamesAndClearTheLog)
{
    const fs::path config = dir.write("run.cfg", "layers = 3\nmode = rc\n");
    form.LogMemo->setPlainText("old log");

    boxes.script_files({"/tools/rcx"});
    form.PathButton->click();
    EXPECT_EQ(text(form.PathEdit), "/tools/rcx");
    EXPECT_EQ(text(form.LogMemo), "");

    // The dialogs open on the current names; a cancel changes nothing.
    form.LogMemo->setPlainText("old log");
    // An empty list of files makes the dialog end as cancelled.
    boxes.script_files({});
    form.PathButton->click();
    boxes.script_files({});
    form.ConfigOpenSB->click();
    EXPECT_EQ(text(form.PathEdit), "/tools/rcx");
    EXPECT_EQ(text(form.LogMemo), "old log");

    boxes.script_files({config.string()});
    form.ConfigOpenSB->click();
    EXPECT_EQ(text(form.ConfigFileName), config.string());
    EXPECT_EQ(text(form.ConfigMemo), "layers = 3\nmode = rc\n");
    EXPECT_EQ(text(form.LogMemo), "");
    EXPECT_FALSE(form.SaveConfigSB->isEnabled()); // a loaded text counts as saved

    // Four dialogs were opened. The second executable dialog started on the name chosen first,
    // while both configuration dialogs started empty because no configuration had been chosen yet.
    const auto requests = boxes.file_requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].title, "Extractor Executable");
    EXPECT_EQ(requests[0].file_name, "");
    EXPECT_EQ(requests[1].file_name, "/tools/rcx");
    EXPECT_EQ(requests[2].title, "Open Config File");
    EXPECT_EQ(requests[2].file_name, "");
    EXPECT_EQ(requests[2].kind, FileDialogKind::open);
    // File dialogs are not recorded as message boxes, so asked() stays empty.
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(ExtFormTest, ExtractorLogIsShownInTheLogTabEvenWhileTheWindowIsClosed)
{
    // The configuration lives in its own folder so the test can check that the extractor runs
    // there.
    fs::create_directory(dir.file("proj"));
    const fs::path config = dir.write("proj/run.cfg", "layers = 3\n");
    // A run that fails with a log looks like a successful one.
    const fs::path exe = extractor(dir.file("rcx"), std::string(writes_log) + "\nexit 3", true);
    pick(exe, config);
    form.show();
    // One tick makes Start reflect the names just picked.
    form.Timer1.fire();
    ASSERT_TRUE(form.StartButton->isEnabled());

    form.StartButton->click();
    EXPECT_EQ(form.Running, 1);
    form.Timer1.fire();
    EXPECT_FALSE(form.StartButton->isEnabled()); // while it runs
    form.BitBtn1->click();                       // closing neither stops nor waits
    EXPECT_FALSE(form.isVisible());

    // Creating "go" lets the gated script continue.
    dir.write("go", "");
    ASSERT_TRUE(pump_until_idle());
    // A finished run switches to the Log tab and fills it from the log beside the configuration,
    // even though the window is hidden.
    EXPECT_EQ(form.PageControl1->currentIndex(), 1);
    EXPECT_EQ(text(form.LogMemo), "extracted " + config.string() + "\n");
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_FALSE(form.ProcessInfo.running());
    // The extractor got exactly one argument, the configuration's full path, and ran in that
    // file's folder.
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".args"), std::vector<std::string>{config.string()});
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".args.pwd"),
              std::vector<std::string>{fs::canonical(dir.file("proj")).string()});

    // Showing the window again starts on the configuration, with no log.
    form.show();
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(text(form.LogMemo), "");
    form.hide();
}

TEST_F(ExtFormTest, ExtractorWithoutLogIsReportedOnceAfterItWasReaped)
{
    const fs::path config = dir.write("run.cfg", "x\n");
    // With an empty follow-up command the script exits without writing a log.
    pick(extractor(dir.file("rcx"), ""), config);
    form.StartButton->click();
    ASSERT_EQ(form.Running, 1);
    ASSERT_TRUE(pump_until_idle());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Process failed to create Log file"});
    // Idle and reaped before the box came up.
    EXPECT_EQ(boxes.watching_at_box, std::vector<bool>{false});
    int status = 0;
    // With -1 and WNOHANG, waitpid gives 0 for children that have not finished and -1 when there
    // are none. Either way, no finished extractor was left unwaited.
    EXPECT_LE(::waitpid(-1, &status, WNOHANG), 0);
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    EXPECT_EQ(text(form.LogMemo), "");
    // Later ticks report nothing more.
    form.Timer1.fire();
    EXPECT_EQ(boxes.asked().size(), 1u);
}

TEST_F(ExtFormTest, DeletedExecutableCannotStart)
{
    const fs::path config = dir.write("run.cfg", "x\n");
    // The blank in the name checks that the program path is passed as a single name. Removing the
    // script after picking makes the start fail.
    const fs::path exe = extractor(dir.file("rc x"), writes_log);
    pick(exe, config);
    fs::remove(exe);
    form.Timer1.fire();
    ASSERT_TRUE(form.StartButton->isEnabled());
    form.StartButton->click();
    // The failure is reported from within the click, and no run is counted.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Cannot start " + exe.string()});
    EXPECT_EQ(boxes.watching_at_box, std::vector<bool>{false});
    EXPECT_EQ(form.Running, 0);
    form.Timer1.fire();
    EXPECT_TRUE(form.StartButton->isEnabled()); // no retry, but it may be clicked again
    EXPECT_EQ(boxes.asked().size(), 1u);
}

TEST_F(ExtFormTest, NamesWithBlanksAndQuotesStayOneArgumentEach)
{
    // Blanks, double quotes and apostrophes appear in both the folder and the executable name. The
    // checks show each path still arrives as a single argument, with the configuration's folder as
    // the working folder.
    const std::string folder = "my \"proj\" it's";
    fs::create_directory(dir.file(folder));
    fs::create_directory(dir.file("tools dir"));
    const fs::path config = dir.write(folder + "/run \"a\" b.cfg", "x\n");
    const fs::path exe = extractor(dir.file("tools dir") / "rc \"x\" 'y'", writes_log);
    pick(exe, config);
    // No tick is needed first, because Start is enabled from construction.
    form.StartButton->click();
    ASSERT_TRUE(pump_until_idle());
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(text(form.LogMemo), "extracted " + config.string() + "\n");
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".args"), std::vector<std::string>{config.string()});
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".args.pwd"),
              std::vector<std::string>{fs::canonical(dir.file(folder)).string()});
}

TEST_F(ExtFormTest, StartIsRefusedWhileRunningAndTheLogComesFromTheConfigurationStarted)
{
    const fs::path first = dir.write("first.cfg", "1\n");
    const fs::path second = dir.write("second.cfg", "2\n");
    const fs::path exe = extractor(dir.file("rcx"), writes_log, true);
    pick(exe, first);
    form.StartButton->click();
    ASSERT_EQ(form.Running, 1);
    // Before the next tick the button is still enabled: a click starts
    // nothing and keeps the first run watched.
    form.StartButton->click();
    // Calling the handler directly as well shows the refusal does not depend on how the click
    // arrives.
    form.StartButtonClick();
    EXPECT_EQ(form.Running, 1);
    // Another configuration chosen while the extractor runs.
    boxes.script_files({second.string()});
    // The new name is taken, but the running extractor keeps the argument it was started with.
    form.ConfigOpenSB->click();
    form.Timer1.fire();
    EXPECT_FALSE(form.StartButton->isEnabled());

    dir.write("go", "");
    ASSERT_TRUE(pump_until_idle());
    // A single line proves only one extractor was launched.
    EXPECT_EQ(TD::test::read_lines(exe.string() + ".starts"), std::vector<std::string>{"started"});
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(text(form.LogMemo), "extracted " + first.string() + "\n");
    // No second.log shows the second configuration was never run.
    EXPECT_FALSE(fs::exists(dir.file("second.log")));
}

TEST_F(ExtFormTest, SaveFollowsEditsAndWritesTheEditorText)
{
    // Empty lines, a missing last line end, tabs, a non-breaking space and
    // UTF-8 pass through a load and a save unchanged.
    const std::string original = "a = 1\nb\xC2\xA0= 2\n\n  c = \xC3\xA9\tx\nlast";
    // The file starts with a byte-order mark followed by the text.
    const fs::path config = dir.write("run.cfg", "\xEF\xBB\xBF" + original);
    boxes.script_files({config.string()});
    form.ConfigOpenSB->click();
    EXPECT_FALSE(form.SaveConfigSB->isEnabled());
    EXPECT_EQ(text(form.ConfigMemo), original); // the byte-order mark is no text

    // Save is forced while nothing is modified, to show that a load and save round trip keeps the
    // bytes.
    form.SaveConfigSB->setEnabled(true);
    form.SaveConfigSB->click();
    EXPECT_EQ(TD::Lithoscan::read_text_file(config.string()), original);
    EXPECT_FALSE(form.SaveConfigSB->isEnabled());

    // Any edit in the memo enables Save again.
    form.ConfigMemo->moveCursor(QTextCursor::End);
    form.ConfigMemo->insertPlainText("!");
    EXPECT_TRUE(form.SaveConfigSB->isEnabled());
    form.SaveConfigSB->click();
    EXPECT_EQ(TD::Lithoscan::read_text_file(config.string()), original + "!");
    EXPECT_FALSE(form.SaveConfigSB->isEnabled());
    EXPECT_TRUE(boxes.asked().empty());

    // Lines are saved with the system's line end.
    dir.write("dos.cfg", "a\r\nb\r\n");
    boxes.script_files({dir.file("dos.cfg").string()});
    form.ConfigOpenSB->click();
    EXPECT_EQ(text(form.ConfigMemo), "a\nb\n");
    form.SaveConfigSB->setEnabled(true);
    form.SaveConfigSB->click();
    // The POSIX line end is '\n', so the saved file has lost its carriage returns.
    EXPECT_EQ(TD::Lithoscan::read_text_file(dir.file("dos.cfg").string()), "a\nb\n");
}

TEST_F(ExtFormTest, SaveWithoutAConfigurationAsksForATarget)
{
    form.ConfigMemo->setPlainText("typed = 1\n");
    // Typed text enables Save even though no file name is set yet.
    ASSERT_TRUE(form.SaveConfigSB->isEnabled());

    // Cancelled: nothing written, nothing changed.
    boxes.script_files({});
    form.SaveConfigSB->click();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"File wasn't saved. No file name given."});
    ASSERT_EQ(boxes.file_requests().size(), 1u);
    const FileDialogRequest asked = boxes.file_requests()[0];
    EXPECT_EQ(asked.kind, FileDialogKind::save);
    EXPECT_TRUE(asked.overwrite_prompt);
    EXPECT_EQ(asked.default_ext, "cfg");
    EXPECT_EQ(asked.filter, "Config Files (*.cfg)|*.cfg|All Files (*)|*");
    EXPECT_EQ(text(form.ConfigMemo), "typed = 1\n");
    EXPECT_EQ(text(form.ConfigFileName), "");
    EXPECT_TRUE(form.SaveConfigSB->isEnabled());

    // A new name: the typed text is written there and the name taken (with
    // the configuration's extension).
    boxes.clear();
    form.LogMemo->setPlainText("old log");
    // The name has no extension, so the dialog's default "cfg" is appended, as the check below
    // shows.
    boxes.script_files({dir.file("new").string()});
    form.SaveConfigSB->click();
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(text(form.ConfigFileName), dir.file("new.cfg").string());
    EXPECT_EQ(TD::Lithoscan::read_text_file(dir.file("new.cfg").string()), "typed = 1\n");
    EXPECT_EQ(text(form.ConfigMemo), "typed = 1\n");
    EXPECT_EQ(text(form.LogMemo), "");
    EXPECT_FALSE(form.SaveConfigSB->isEnabled());
}

TEST_F(ExtFormTest, SaveOverAnExistingFileAsksFirstAndKeepsTheTypedText)
{
    const fs::path existing = dir.write("old.cfg", "old = 1\n");
    form.ConfigMemo->setPlainText("typed = 2\n");

    // Not replaced: the dialog comes again; then replaced.
    boxes.script_files({existing.string()});
    // The queue is consumed in order: the dialog's file, "no" to the replace question, the dialog
    // again, then "yes".
    boxes.script(MessageResult::no);
    boxes.script_files({existing.string()});
    boxes.script(MessageResult::yes);
    form.SaveConfigSB->click();
    const auto asked = boxes.asked();
    ASSERT_EQ(asked.size(), 2u);
    // Only the first question is checked here; the second replace question is answered yes.
    EXPECT_EQ(asked[0].text, existing.string() + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes.file_requests().size(), 2u);
    EXPECT_EQ(TD::Lithoscan::read_text_file(existing.string()), "typed = 2\n");
    EXPECT_EQ(text(form.ConfigMemo), "typed = 2\n");
    EXPECT_EQ(text(form.ConfigFileName), existing.string());
}

TEST_F(ExtFormTest, FailedWriteIsReportedAndLeavesTheTextUnsaved)
{
    form.ConfigMemo->setPlainText("typed\n");
    // The folder "gone" does not exist, so the file cannot be created.
    const std::string target = dir.file("gone/run.cfg").string();
    boxes.script_files({target});
    form.SaveConfigSB->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Cannot create file \"" + target + "\".");
    EXPECT_EQ(boxes.asked()[0].icon, MessageIcon::error);
    // The name that failed is not taken.
    EXPECT_EQ(text(form.ConfigFileName), "");
    EXPECT_TRUE(form.SaveConfigSB->isEnabled());

    // Under a name already chosen: reported the same way.
    form.ConfigFileName->setText(QString::fromStdString(target));
    form.SaveConfigSB->click();
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[1].text, "Cannot create file \"" + target + "\".");
    EXPECT_TRUE(form.SaveConfigSB->isEnabled());
}

TEST_F(ExtFormTest, NewConfigurationNameKeepsTheEditorAndIsSavedTo)
{
    form.ConfigMemo->setPlainText("kept\n");
    // Save is disabled by hand so the checks below show what the open path does to it.
    form.SaveConfigSB->setEnabled(false);
    const std::string fresh = dir.file("fresh.cfg").string();
    // Not created: the dialog comes again and is cancelled.
    boxes.script_files({fresh});
    // Answering "no" to the create question reopens the dialog, and with no file left in the
    // script it is cancelled.
    boxes.script(MessageResult::no);
    form.ConfigOpenSB->click();
    EXPECT_EQ(boxes.file_requests().size(), 2u);
    EXPECT_EQ(text(form.ConfigFileName), "");

    // Created: the name is taken, but there is nothing to load.
    boxes.clear();
    boxes.script_files({fresh});
    boxes.script(MessageResult::yes);
    form.ConfigOpenSB->click();
    // Answering "yes" takes the name, but the file still does not exist, so loading it fails with
    // an error box and the memo keeps its text.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{fresh + " does not exist.\nDo you want to create it?",
                                                       "Cannot open file \"" + fresh + "\"."}));
    EXPECT_EQ(boxes.asked()[1].icon, MessageIcon::error);
    EXPECT_EQ(text(form.ConfigFileName), fresh);
    EXPECT_EQ(text(form.ConfigMemo), "kept\n");
    EXPECT_FALSE(form.SaveConfigSB->isEnabled());

    // Save then writes the editor's text under that name.
    form.SaveConfigSB->setEnabled(true);
    form.SaveConfigSB->click();
    EXPECT_EQ(TD::Lithoscan::read_text_file(fresh), "kept\n");
    EXPECT_EQ(boxes.asked().size(), 2u);
    EXPECT_FALSE(form.SaveConfigSB->isEnabled());
}

TEST_F(ExtFormTest, ShownModallyUntilClosed)
{
    // This runs once ShowModal's event loop has started, and closes the window through the Close
    // button.
    QTimer::singleShot(0, &form, [this] {
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.isModal());
        form.BitBtn1->click();
    });
    // Should the click go astray, the test still ends (and fails).
    bool closed_by_bound = false;
    // The 20-second fallback ends the modal loop if the click did not, and notes that it had to.
    QTimer::singleShot(20000, &form, [this, &closed_by_bound] {
        closed_by_bound = form.isVisible();
        form.done(mrOk);
    });
    // Closing through BitBtn1 makes ShowModal return mrCancel.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(closed_by_bound);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
