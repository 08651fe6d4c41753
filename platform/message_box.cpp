#include "platform/message_box.h"

#include <atomic>
#include <cstdio>

namespace TD::platform {

namespace {

// Without a GUI the box is said on the terminal and answers its default.
class TerminalMessageBoxes : public MessageBoxes {
public:
    MessageResult ask(const MessageRequest& request) override
    {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return default_answer(request.buttons);
    }
};

TerminalMessageBoxes terminal_boxes;
std::atomic<MessageBoxes*> default_boxes{&terminal_boxes};
std::atomic<MessageBoxes*> installed{nullptr};

} // namespace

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
    return MessageResult::ok;
}

MessageResult message_box(const std::string& text, const std::string& caption,
                          MessageIcon icon, MessageButtons buttons)
{
    MessageBoxes* boxes = installed.load();
    if (!boxes)
        boxes = default_boxes.load();
    return boxes->ask(MessageRequest{text, caption, icon, buttons});
}

MessageBoxes* install_message_boxes(MessageBoxes* boxes)
{
    return installed.exchange(boxes);
}

void set_default_message_boxes(MessageBoxes* boxes)
{
    default_boxes.store(boxes ? boxes : &terminal_boxes);
}

MessageResult ScriptedMessageBoxes::ask(const MessageRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back(request);
    if (answers_.empty())
        return default_answer(request.buttons);
    MessageResult answer = answers_.front();
    answers_.pop_front();
    return answer;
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
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.clear();
    answers_.clear();
}

} // namespace TD::platform
