#pragma once
// The program's application object: a QApplication whose event delivery
// catches every exception a handler lets escape and shows it in the
// exception box (the exception's text, captioned with the program's title,
// error icon, OK), after which the program goes on with the next event.
// Boxes go through the dialog interface (platform/message_box.h), so tests
// see them in their scripted boxes.
#include <QApplication>
#include <functional>
#include <string>

namespace TD::platform {

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The caption of plain messages and of the exception box.
    std::string Title() const;
    void SetTitle(const std::string& title);

    // Replaces the exception box: called inside the catch block instead.
    std::function<void()> OnException;
};

// The one TApplication, or null when the running application is another
// (or none).
TApplication* Application();

// Call inside a catch block: shows the exception being handled in the
// exception box (text by current_exception_text(), caption the program's
// title or "Error" when it has none).
void show_exception_box();

// Runs `handler`, showing any exception it throws in the exception box;
// true when it returned normally. For handlers called from outside Qt's
// event delivery.
bool run_guarded(const std::function<void()>& handler);

} // namespace TD::platform
