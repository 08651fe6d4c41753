/*
 * Routes every box and common dialog through boxes(), which takes the installed implementation or
 * else the default one, the terminal fallback until replaced. open_dialog and save_dialog add
 * their prompts on top of the plain file dialog and loop until the user accepts or cancels.
 * ScriptedMessageBoxes serves tests: each call records its request under one mutex and takes the
 * next scripted answer, falling back to the default button or a cancel. The application title is
 * kept apart under its own mutex.
 */
#include "platform/message_box.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace TD::platform {

namespace {

// Without a GUI the box is said on the terminal and answers its default.
class TerminalMessageBoxes : public MessageBoxes {
public:
    MessageResult ask(const MessageRequest& request) override
    {
        // Nothing is read from the terminal; the answer is the one the first button would give.
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return default_answer(request.buttons);
    }
};

// A static fallback object, so default_boxes always has something to point at, even after
// set_default_message_boxes(nullptr).
TerminalMessageBoxes terminal_boxes;
std::atomic<MessageBoxes*> default_boxes{&terminal_boxes};
// Null while nothing is installed; install_message_boxes swaps it atomically.
std::atomic<MessageBoxes*> installed{nullptr};

std::mutex title_mutex;
std::string title;

MessageBoxes& boxes()
{
    // The pointer is loaded once, so the null check and the use see the same value.
    MessageBoxes* found = installed.load();
    return found ? *found : *default_boxes.load();
}

// The extension of a file name: what follows the last '.' of its last
// path component (a leading dot, as in ".hidden", is no extension).
bool has_extension(const std::string& name)
{
    // For "dir.v2/file" the base is "file", so there is no extension; for "a.gds" the dot is at 1
    // and 2 < 5, so true; "a." is false because nothing follows the dot.
    const auto slash = name.find_last_of('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < base.size();
}

} // namespace

// The base dialogs all cancel (empty result, nullopt, false), so a subclass need only override
// ask.
FileDialogResult MessageBoxes::file_dialog(const FileDialogRequest&)
{
    return {};
}

std::optional<TColor> MessageBoxes::color_dialog(TColor)
{
    return std::nullopt;
}

std::optional<TFont> MessageBoxes::font_dialog(const FontDialogRequest&)
{
    return std::nullopt;
}

std::optional<std::string> MessageBoxes::folder_dialog(const std::string&, const std::string&)
{
    return std::nullopt;
}

bool MessageBoxes::print_dialog(PrintDialogRequest&)
{
    return false;
}

void set_application_title(const std::string& text)
{
    std::lock_guard<std::mutex> lock(title_mutex);
    title = text;
}

std::string application_title()
{
    std::lock_guard<std::mutex> lock(title_mutex);
    return title;
}

void ShowMessage(const std::string& text)
{
    message_box(text, application_title(), MessageIcon::information);
}

bool confirm(const std::string& text, const std::string& caption)
{
    return message_box(text, caption, MessageIcon::question, MessageButtons::yes_no) == MessageResult::yes;
}

void error_box(const std::string& text)
{
    message_box(text, "Error", MessageIcon::error);
}

FileDialogResult open_dialog(const FileDialogRequest& request)
{
    // A copy, so the caller's request is never changed; kind is forced to open whatever was
    // passed.
    FileDialogRequest open = request;
    open.kind = FileDialogKind::open;
    for (;;) {
        FileDialogResult result = boxes().file_dialog(open);
        // A cancel, or no create_prompt, returns the dialog's answer without any existence check.
        if (!result.ok() || !open.create_prompt)
            return result;
        std::string missing;
        std::error_code error;
        // Only the first missing name of a multi-selection is asked about; a check that fails with
        // an error counts as missing.
        for (const std::string& name : result.files)
            if (missing.empty() && !std::filesystem::exists(name, error))
                missing = name;
        if (missing.empty())
            return result;
        // Yes accepts the whole selection, missing names included.
        if (message_box(missing + " does not exist.\nDo you want to create it?",
                        open.title.empty() ? "Open" : open.title, MessageIcon::question,
                        MessageButtons::yes_no) == MessageResult::yes)
            return result;
        // No reopens the dialog on the missing name and the filter the user last chose.
        open.file_name = missing;
        open.filter_index = result.filter_index;
    }
}

FileDialogResult save_dialog(const FileDialogRequest& request)
{
    FileDialogRequest save = request;
    save.kind = FileDialogKind::save;
    // A save yields one file: multi_select is forced off here and any extra names are dropped
    // below.
    save.multi_select = false;
    for (;;) {
        FileDialogResult result = boxes().file_dialog(save);
        // A cancel returns an empty result, so filter_index comes back as 1, not the one the user
        // picked.
        if (!result.ok())
            return {};
        result.files.resize(1);
        std::string& name = result.files.front();
        // With default_ext "gds" or ".gds", "chip" becomes "chip.gds"; "chip.txt" is left alone.
        if (!save.default_ext.empty() && !has_extension(name))
            name += (save.default_ext.front() == '.' ? "" : ".") + save.default_ext;
        std::error_code error;
        // The extended name is the one checked; a check that fails with an error counts as not
        // existing, so the name is taken.
        if (!save.overwrite_prompt || !std::filesystem::exists(name, error))
            return result;
        if (message_box(name + " already exists.\nDo you want to replace it?", save.title.empty() ? "Save As" : save.title,
                        MessageIcon::warning, MessageButtons::yes_no) == MessageResult::yes)
            return result;
        // No reopens the dialog on the extended name, keeping the chosen filter.
        save.file_name = name;
        save.filter_index = result.filter_index;
    }
}

// The remaining dialogs forward straight to the current implementation, with no extra prompts.
std::optional<TColor> color_dialog(TColor initial)
{
    return boxes().color_dialog(initial);
}

std::optional<TFont> font_dialog(const FontDialogRequest& request)
{
    return boxes().font_dialog(request);
}

std::optional<std::string> folder_dialog(const std::string& title_text, const std::string& initial_dir)
{
    return boxes().folder_dialog(title_text, initial_dir);
}

bool print_dialog(PrintDialogRequest& request)
{
    return boxes().print_dialog(request);
}

// The first button of each set: abort_retry_ignore gives abort, retry_cancel gives retry.
MessageResult default_answer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::ok:
    case MessageButtons::ok_cancel: return MessageResult::ok;
    case MessageButtons::yes_no:
    case MessageButtons::yes_no_cancel: return MessageResult::yes;
    case MessageButtons::retry_cancel: return MessageResult::retry;
    case MessageButtons::abort_retry_ignore: return MessageResult::abort;
    }
    // Reached only for a value outside the listed enumerators.
    return MessageResult::ok;
}

MessageResult message_box(const std::string& text, const std::string& caption,
                          MessageIcon icon, MessageButtons buttons)
{
    // The implementation is looked up on every call, so an install takes effect at the next box.
    return boxes().ask(MessageRequest{text, caption, icon, buttons});
}

MessageBoxes* install_message_boxes(MessageBoxes* boxes)
{
    // Returns the previous pointer so a scope can put it back, as ScopedScriptedMessageBoxes does.
    return installed.exchange(boxes);
}

void set_default_message_boxes(MessageBoxes* boxes)
{
    // Null maps back to the terminal implementation, keeping default_boxes non-null.
    default_boxes.store(boxes ? boxes : &terminal_boxes);
}

MessageResult ScriptedMessageBoxes::ask(const MessageRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Every request is recorded before answering, even when the script is empty.
    asked_.push_back(request);
    if (answers_.empty())
        return default_answer(request.buttons);
    MessageResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

template <class T>
std::optional<T> ScriptedMessageBoxes::next(std::deque<std::optional<T>>& answers)
{
    // An empty queue and a queued nullopt both yield nullopt, which callers read as a cancel.
    if (answers.empty())
        return std::nullopt;
    std::optional<T> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

FileDialogResult ScriptedMessageBoxes::file_dialog(const FileDialogRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    file_requests_.push_back(request);
    // An empty script gives an empty result, a cancel; so does script_files with no files, since
    // ok() needs a name.
    return next(file_answers_).value_or(FileDialogResult{});
}

std::optional<TColor> ScriptedMessageBoxes::color_dialog(TColor initial)
{
    std::lock_guard<std::mutex> lock(mutex_);
    color_requests_.push_back(initial);
    return next(color_answers_);
}

std::optional<TFont> ScriptedMessageBoxes::font_dialog(const FontDialogRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    font_requests_.push_back(request);
    return next(font_answers_);
}

std::optional<std::string> ScriptedMessageBoxes::folder_dialog(const std::string& title_text, const std::string&)
{
    std::lock_guard<std::mutex> lock(mutex_);
    folder_requests_.push_back(title_text);
    return next(folder_answers_);
}

bool ScriptedMessageBoxes::print_dialog(PrintDialogRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the number of print requests is kept; copies are written back only when the scripted
    // answer prints.
    ++print_requests_;
    const std::optional<int> copies = next(print_answers_);
    if (!copies)
        return false;
    request.copies = *copies;
    return true;
}

void ScriptedMessageBoxes::script_files(std::vector<std::string> files, int filter_index)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored engaged; the cancel for file dialogs is the empty file list, not a nullopt.
    file_answers_.push_back(FileDialogResult{std::move(files), filter_index});
}

void ScriptedMessageBoxes::script_color(std::optional<TColor> color)
{
    std::lock_guard<std::mutex> lock(mutex_);
    color_answers_.push_back(color);
}

void ScriptedMessageBoxes::script_font(std::optional<TFont> font)
{
    std::lock_guard<std::mutex> lock(mutex_);
    font_answers_.push_back(std::move(font));
}

void ScriptedMessageBoxes::script_folder(std::optional<std::string> folder)
{
    std::lock_guard<std::mutex> lock(mutex_);
    folder_answers_.push_back(std::move(folder));
}

void ScriptedMessageBoxes::script_print(std::optional<int> copies)
{
    std::lock_guard<std::mutex> lock(mutex_);
    print_answers_.push_back(copies);
}

std::vector<FileDialogRequest> ScriptedMessageBoxes::file_requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return file_requests_;
}

std::vector<TColor> ScriptedMessageBoxes::color_requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return color_requests_;
}

std::vector<FontDialogRequest> ScriptedMessageBoxes::font_requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return font_requests_;
}

std::vector<std::string> ScriptedMessageBoxes::folder_requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return folder_requests_;
}

int ScriptedMessageBoxes::print_requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return print_requests_;
}

void ScriptedMessageBoxes::script(MessageResult answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

std::vector<MessageRequest> ScriptedMessageBoxes::asked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

void ScriptedMessageBoxes::clear()
{
    // Empties recorded requests and unused scripted answers alike, and resets the print count, so
    // the next test starts with no leftovers.
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.clear();
    answers_.clear();
    file_requests_.clear();
    file_answers_.clear();
    color_requests_.clear();
    color_answers_.clear();
    font_requests_.clear();
    font_answers_.clear();
    folder_requests_.clear();
    folder_answers_.clear();
    print_requests_ = 0;
    print_answers_.clear();
}

} // namespace TD::platform
