/*
 * Tests that exceptions from event handlers, widget callbacks, guarded slots and timer handlers
 * become an error box while the program goes on, and when TTimer runs. Boxes are captured by
 * ScopedScriptedMessageBoxes, so none waits for a user. Events are delivered synchronously with
 * sendEvent, and timer ticks come from spinning the event loop with process_until.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

#include "platform/exception.h"
#include "platform/gui/application.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/timer.h"
#include "platform/message_box.h"

using namespace TD::platform;

namespace {

// Runs the event loop until `done` or a generous limit (a safety net, not a
// timing assertion).
template <class Done>
void process_until(Done done)
{
    QElapsedTimer clock;
    clock.start();
    // Events are processed in slices of at most 10 ms until done() holds or 10 seconds pass.
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// An object whose event handler throws whatever `thrower` throws, so the
// exception reaches the application's event delivery directly.
class Throwing : public QObject {
public:
    explicit Throwing(std::function<void()> thrower) : thrower_(std::move(thrower)) {}
    int events = 0;

protected:
    bool event(QEvent* event) override
    {
        // Only User events throw; everything else gets the base handling.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the throw, so a delivery counts even though it ends in an exception.
        ++events;
        thrower_();
        return true;
    }

private:
    std::function<void()> thrower_;
};

// The box text shown for a handler that throws, delivered twice: the
// second delivery shows that the program went on.
std::string box_for(std::function<void()> thrower)
{
    ScopedScriptedMessageBoxes boxes;
    Throwing receiver(std::move(thrower));
    QEvent first(QEvent::User), second(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &first);
    // If the first exception ended the program or broke the receiver, the counts of two below
    // would not both hold.
    QCoreApplication::sendEvent(&receiver, &second);
    EXPECT_EQ(receiver.events, 2);
    const auto asked = boxes.asked();
    EXPECT_EQ(asked.size(), 2u);
    // A missing box has already failed the EXPECT above; the empty string keeps the caller's
    // comparison from indexing an empty list.
    if (asked.empty())
        return {};
    EXPECT_EQ(asked[0].icon, MessageIcon::error);
    EXPECT_EQ(asked[0].buttons, MessageButtons::ok);
    return asked[0].text;
}

struct Opaque {};

} // namespace

TEST(ExceptionBox, HandlerExceptionsAreShownAndTheProgramGoesOn)
{
    ASSERT_NE(Application(), nullptr);
    // The box shows what() for standard exceptions, the Exception message, or a thrown C string or
    // std::string; any other type gives "internal error".
    EXPECT_EQ(box_for([] { throw std::runtime_error("disk full"); }), "disk full");
    EXPECT_EQ(box_for([] { throw Exception("Out of system resources"); }), "Out of system resources");
    EXPECT_EQ(box_for([] { throw "plain text"; }), "plain text");
    EXPECT_EQ(box_for([] { throw std::string("a string"); }), "a string");
    EXPECT_EQ(box_for([] { throw Opaque{}; }), "internal error");
    EXPECT_EQ(box_for([] { throw 42; }), "internal error");
}

TEST(ExceptionBox, WidgetHandlersShowTheBoxAndTheWidgetStaysUsable)
{
    ScopedScriptedMessageBoxes boxes;
    TPaintBox box;
    box.resize(20, 20);
    int presses = 0;
    // It throws on every press; two presses and two boxes show the widget still receives events
    // after a failure.
    box.OnMouseDown = [&](TMouseButton, TShiftState, int, int) {
        ++presses;
        throw std::runtime_error("no layout loaded");
    };
    QPushButton button("Go");
    // guarded wraps the slot, so the throw becomes a box instead of leaving the click handler.
    QObject::connect(&button, &QPushButton::clicked, guarded([] { throw std::string("clicked"); }));
    for (int i = 0; i < 2; ++i) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &press);
    }
    button.click();
    EXPECT_EQ(presses, 2);
    const auto asked = boxes.asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "no layout loaded");
    EXPECT_EQ(asked[1].text, "no layout loaded");
    EXPECT_EQ(asked[2].text, "clicked");
}

TEST(ExceptionBox, CaptionIsTheProgramTitle)
{
    ScopedScriptedMessageBoxes boxes;
    Application()->SetTitle("Lithoscan 2.1");
    // The caption is taken when the box is shown: the set title, or "Error" once the title is
    // empty.
    run_guarded([] { throw std::logic_error("bad"); });
    Application()->SetTitle("");
    run_guarded([] { throw std::logic_error("worse"); });
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0].caption, "Lithoscan 2.1");
    EXPECT_EQ(boxes.asked()[1].caption, "Error");
    // A callable that does not throw returns true and shows no box.
    EXPECT_TRUE(run_guarded([] {}));
    EXPECT_EQ(boxes.asked().size(), 2u);
}

TEST(ExceptionBox, TimerHandlerExceptionsKeepTheTimerRunning)
{
    ScopedScriptedMessageBoxes boxes;
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(1);
    timer.SetOnTimer([&] {
        ++ticks;
        // Every tick throws, so reaching three ticks means the timer kept running after each
        // failure.
        throw std::runtime_error("tick failed");
    });
    EXPECT_TRUE(timer.running());
    process_until([&] { return ticks >= 3; });
    timer.SetEnabled(false);
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(timer.running());
    ASSERT_GE(boxes.asked().size(), 3u);
    EXPECT_EQ(boxes.asked()[2].text, "tick failed");
}

TEST(Timer, RunsOnlyWhenEnabledWithIntervalAndHandler)
{
    TTimer timer;
    // Defaults are enabled with a 1000 ms interval; running needs enabled, a nonzero interval and
    // a handler.
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_FALSE(timer.running()); // no handler yet
    int fired = 0;
    timer.SetOnTimer([&] { ++fired; });
    EXPECT_TRUE(timer.running());
    timer.SetInterval(0);
    EXPECT_FALSE(timer.running());
    timer.SetInterval(100);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.running());
    // fire calls the handler directly even while the timer is disabled.
    timer.fire();
    EXPECT_EQ(fired, 1);
}

TEST(Timer, StopsWhenItsOwnerGoes)
{
    auto* owner = new QObject;
    TTimer timer(owner);
    timer.SetOnTimer([] {});
    EXPECT_TRUE(timer.running());
    // Deleting the owner both stops and disables the timer.
    delete owner;
    EXPECT_FALSE(timer.running());
    EXPECT_FALSE(timer.Enabled());
}
