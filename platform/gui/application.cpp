/*
 * Installs Qt message boxes for the application's lifetime and turns any exception that escapes
 * event delivery into a box or an OnException call, so the event loop carries on; run_guarded
 * gives code outside notify() the same handling.
 */
#include "platform/gui/application.h"

#include "platform/exception.h"
#include "platform/gui/qt_message_boxes.h"
#include "platform/message_box.h"

namespace TD::platform {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    use_qt_message_boxes();
}

TApplication::~TApplication()
{
    // Boxes asked for after the widgets are gone are said on the terminal.
    set_default_message_boxes(nullptr);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            // A set OnException replaces the box entirely and runs inside the catch block, so it
            // can still reach the current exception.
            if (OnException)
                OnException();
            else
                show_exception_box();
        } catch (...) {
            // A failing box must not end the program either.
        }
        // False reports the event as not handled; the exception travels no further.
        return false;
    }
}

std::string TApplication::Title() const
{
    return application_title();
}

void TApplication::SetTitle(const std::string& title)
{
    set_application_title(title);
}

TApplication* Application()
{
    return dynamic_cast<TApplication*>(QCoreApplication::instance());
}

void show_exception_box()
{
    const std::string text = current_exception_text();
    const std::string title = application_title();
    message_box(text, title.empty() ? "Error" : title, MessageIcon::error);
}

bool run_guarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        show_exception_box();
        return false;
    }
}

} // namespace TD::platform
