#pragma once
// Message boxes and the common dialogs (open, save, colour, font, folder,
// print) behind one replaceable interface. The program shows Qt dialogs
// (platform/gui/qt_message_boxes.h makes them the default); without a GUI a
// box is said on the terminal and every dialog is cancelled. Tests install
// `ScriptedMessageBoxes`, which records every request and answers from a
// script, so no modal box or dialog ever waits in a test.
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas_tools.h"

class QPrinter;

namespace TD::platform {

enum class MessageIcon { none, error, warning, information, question };
enum class MessageButtons { ok, ok_cancel, yes_no, yes_no_cancel, retry_cancel, abort_retry_ignore };
enum class MessageResult { ok, cancel, yes, no, retry, abort, ignore };

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;
};

// The answer a box gives when closed on its default (first) button.
MessageResult default_answer(MessageButtons buttons);

enum class FileDialogKind { open, save };

// A file dialog. `filter` lists "description|patterns" pairs separated by
// '|', patterns separated by ';' ("Layouts|*.gds;*.gds2|All files|*"), and
// `filter_index` counts them from 1.
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::open;
    std::string title;
    std::string filter;
    int filter_index = 1;
    std::string initial_dir;
    std::string file_name;
    // Save: appended (after a '.') to a chosen name without an extension.
    std::string default_ext;
    // Save: a chosen file that exists is only taken after the user agreed
    // to replace it (see save_dialog).
    bool overwrite_prompt = false;
    // Open: several files may be chosen.
    bool multi_select = false;
    // Open: a name that does not exist may be chosen, once the user agreed
    // to create it (see open_dialog); the file itself is not created.
    bool create_prompt = false;
};

struct FileDialogResult {
    std::vector<std::string> files; // empty: cancelled
    int filter_index = 1;
    bool ok() const { return !files.empty(); }
    const std::string& file_name() const { return files.front(); }
};

struct FontDialogRequest {
    TFont font;
    // List the printer's fonts instead of the screen's.
    bool printer_fonts = false;
};

// The print dialog works on the platform printer (a QPrinter the caller
// owns, may be null in tests): the user's choices are written into it.
struct PrintDialogRequest {
    QPrinter* printer = nullptr;
    int copies = 1;
    int min_page = 1;
    int max_page = 1;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageResult ask(const MessageRequest& request) = 0;

    // The common dialogs; null or empty answers mean "cancelled". The
    // defaults cancel, so a box-only implementation stays valid.
    virtual FileDialogResult file_dialog(const FileDialogRequest& request);
    virtual std::optional<TColor> color_dialog(TColor initial);
    virtual std::optional<TFont> font_dialog(const FontDialogRequest& request);
    virtual std::optional<std::string> folder_dialog(const std::string& title, const std::string& initial_dir);
    // True when the user chose to print; `request` then holds the copies.
    virtual bool print_dialog(PrintDialogRequest& request);
};

// Shows a box through the installed implementation (the Qt one unless a
// test installed another). Safe from any thread: a box asked for from a
// worker thread is shown on the GUI thread while the worker waits.
MessageResult message_box(const std::string& text, const std::string& caption,
                          MessageIcon icon = MessageIcon::none,
                          MessageButtons buttons = MessageButtons::ok);

// The program's title: the caption of plain messages and of the exception
// box. Empty until set.
void set_application_title(const std::string& title);
std::string application_title();

// A plain message (information icon, OK) captioned with the program title.
void ShowMessage(const std::string& text);
// A question with Yes and No: true for Yes.
bool confirm(const std::string& text, const std::string& caption = "Confirm");
// An error box: error icon, OK, caption "Error".
void error_box(const std::string& text);

// The common dialogs through the installed implementation (marshalled to
// the GUI thread like the boxes).
// Open: with `create_prompt`, a chosen name that does not exist asks
// "<name> does not exist.\nDo you want to create it?" (question, Yes/No)
// and No shows the dialog again.
FileDialogResult open_dialog(const FileDialogRequest& request);
// Save: the chosen name gets `default_ext` when it has no extension; with
// `overwrite_prompt`, a name of an existing file asks "<name> already
// exists.\nDo you want to replace it?" (warning, Yes/No) and No shows the
// dialog again.
FileDialogResult save_dialog(const FileDialogRequest& request);
std::optional<TColor> color_dialog(TColor initial);
std::optional<TFont> font_dialog(const FontDialogRequest& request);
std::optional<std::string> folder_dialog(const std::string& title, const std::string& initial_dir = {});
bool print_dialog(PrintDialogRequest& request);

// Installs `boxes` (not owned; null restores the default) and returns the
// one installed before.
MessageBoxes* install_message_boxes(MessageBoxes* boxes);

// The implementation used while none is installed (not owned; null restores
// the terminal one).
void set_default_message_boxes(MessageBoxes* boxes);

// Records requests and answers them from the scripts in order; when a
// script runs out, each box answers with its default button and each
// dialog is cancelled.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    MessageResult ask(const MessageRequest& request) override;
    FileDialogResult file_dialog(const FileDialogRequest& request) override;
    std::optional<TColor> color_dialog(TColor initial) override;
    std::optional<TFont> font_dialog(const FontDialogRequest& request) override;
    std::optional<std::string> folder_dialog(const std::string& title, const std::string& initial_dir) override;
    bool print_dialog(PrintDialogRequest& request) override;

    void script(MessageResult answer);
    // The next file dialog chooses `files` (none: cancel).
    void script_files(std::vector<std::string> files, int filter_index = 1);
    void script_color(std::optional<TColor> color);
    void script_font(std::optional<TFont> font);
    void script_folder(std::optional<std::string> folder);
    // The next print dialog prints `copies` copies, or is cancelled.
    void script_print(std::optional<int> copies);

    std::vector<MessageRequest> asked() const;
    std::vector<FileDialogRequest> file_requests() const;
    std::vector<TColor> color_requests() const;
    std::vector<FontDialogRequest> font_requests() const;
    std::vector<std::string> folder_requests() const; // their titles
    int print_requests() const;
    void clear();

private:
    template <class T>
    static std::optional<T> next(std::deque<std::optional<T>>& answers);

    mutable std::mutex mutex_;
    std::vector<MessageRequest> asked_;
    std::deque<MessageResult> answers_;
    std::vector<FileDialogRequest> file_requests_;
    std::deque<std::optional<FileDialogResult>> file_answers_;
    std::vector<TColor> color_requests_;
    std::deque<std::optional<TColor>> color_answers_;
    std::vector<FontDialogRequest> font_requests_;
    std::deque<std::optional<TFont>> font_answers_;
    std::vector<std::string> folder_requests_;
    std::deque<std::optional<std::string>> folder_answers_;
    int print_requests_ = 0;
    std::deque<std::optional<int>> print_answers_;
};

// Installs a scripted implementation for the lifetime of the object.
class ScopedScriptedMessageBoxes : public ScriptedMessageBoxes {
public:
    ScopedScriptedMessageBoxes() : previous_(install_message_boxes(this)) {}
    ~ScopedScriptedMessageBoxes() override { install_message_boxes(previous_); }
    ScopedScriptedMessageBoxes(const ScopedScriptedMessageBoxes&) = delete;
    ScopedScriptedMessageBoxes& operator=(const ScopedScriptedMessageBoxes&) = delete;

private:
    MessageBoxes* previous_;
};

} // namespace TD::platform
