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
#include <type_traits>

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
// true when it returned normally.
bool run_guarded(const std::function<void()>& handler);

// `handler` wrapped for a Qt signal: exceptions are shown in the exception
// box right at the handler. Qt's own code is not exception-safe, so an
// exception that travels up to notify() through Qt's widget code may leak
// what Qt held on the way; handlers connected through guarded(), the paint
// box's handlers and timers never let one travel. notify() stays the net
// for the rest.
namespace detail {

// Qt hands over every signal argument; a handler that takes none gets none.
// The choice is made here, where both the handler's and the arguments' types
// are parameters: inside guarded()'s lambda the handler's type is already
// fixed, and a compiler may then check the call not taken as well.
template <class Handler, class... Args>
void call_with_what_it_takes(const Handler& handler, Args&... args)
{
    if constexpr (std::is_invocable_v<const Handler&, Args&...>)
        handler(args...);
    else
        handler();
}

} // namespace detail

template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        run_guarded([&] { detail::call_with_what_it_takes(handler, args...); });
    };
}

} // namespace TD::platform
