#pragma once
// Message boxes behind one replaceable interface. The program shows Qt
// boxes (platform/gui/qt_message_boxes.h makes them the default); without a
// GUI a box is said on the terminal. Tests install `ScriptedMessageBoxes`,
// which records every request and answers from a script, so no modal box
// ever waits in a test.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageResult ask(const MessageRequest& request) = 0;
};

// Shows a box through the installed implementation (the Qt one unless a
// test installed another). Safe from any thread: a box asked for from a
// worker thread is shown on the GUI thread while the worker waits.
MessageResult message_box(const std::string& text, const std::string& caption,
                          MessageIcon icon = MessageIcon::none,
                          MessageButtons buttons = MessageButtons::ok);

// Installs `boxes` (not owned; null restores the default) and returns the
// one installed before.
MessageBoxes* install_message_boxes(MessageBoxes* boxes);

// The implementation used while none is installed (not owned; null restores
// the terminal one).
void set_default_message_boxes(MessageBoxes* boxes);

// Records requests and answers them from `answers` in order; when the
// script runs out, each box answers with its default button.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    MessageResult ask(const MessageRequest& request) override;

    void script(MessageResult answer);
    std::vector<MessageRequest> asked() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<MessageRequest> asked_;
    std::deque<MessageResult> answers_;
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
