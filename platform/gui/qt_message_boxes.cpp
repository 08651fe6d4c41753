#include "platform/gui/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <cstdio>

#include "platform/message_box.h"

namespace TD::platform {

namespace {

QMessageBox::StandardButtons qt_buttons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::ok: return QMessageBox::Ok;
    case MessageButtons::ok_cancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::yes_no: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::yes_no_cancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::retry_cancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::abort_retry_ignore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qt_icon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::none: return QMessageBox::NoIcon;
    case MessageIcon::error: return QMessageBox::Critical;
    case MessageIcon::warning: return QMessageBox::Warning;
    case MessageIcon::information: return QMessageBox::Information;
    case MessageIcon::question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MessageResult from_qt(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MessageResult::ok;
    case QMessageBox::Cancel: return MessageResult::cancel;
    case QMessageBox::Yes: return MessageResult::yes;
    case QMessageBox::No: return MessageResult::no;
    case QMessageBox::Retry: return MessageResult::retry;
    case QMessageBox::Abort: return MessageResult::abort;
    case QMessageBox::Ignore: return MessageResult::ignore;
    default: break;
    }
    // Closed without a button: the answer of the escape key.
    switch (buttons) {
    case MessageButtons::ok: return MessageResult::ok;
    case MessageButtons::yes_no: return MessageResult::no;
    case MessageButtons::abort_retry_ignore: return MessageResult::abort;
    default: return MessageResult::cancel;
    }
}

class QtMessageBoxes : public MessageBoxes {
public:
    MessageResult ask(const MessageRequest& request) override
    {
        auto* app = QCoreApplication::instance();
        if (!qobject_cast<QApplication*>(app)) {
            // No widgets to show a box with: say it on the terminal.
            std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
            return default_answer(request.buttons);
        }
        MessageResult result = default_answer(request.buttons);
        auto show = [&] {
            QMessageBox box(qt_icon(request.icon), QString::fromStdString(request.caption),
                            QString::fromStdString(request.text), qt_buttons(request.buttons));
            result = from_qt(box.exec(), request.buttons);
        };
        if (QThread::currentThread() == app->thread())
            show();
        else
            QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
        return result;
    }
};

QtMessageBoxes qt_boxes;

} // namespace

void use_qt_message_boxes()
{
    set_default_message_boxes(&qt_boxes);
}

} // namespace TD::platform
