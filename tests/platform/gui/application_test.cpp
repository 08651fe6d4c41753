#include "platform/gui/application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/exception.h"
#include "platform/gui/timer.h"
#include "platform/message_box.h"

using namespace TD::platform;

namespace {

// A left click delivered the way the window system delivers it: through
// the application's event delivery.
void click(QWidget& widget)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QCoreApplication::sendEvent(&widget, &release);
}

// Runs the event loop until `done` or a generous limit (a safety net, not a
// timing assertion).
template <class Done>
void process_until(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A button whose click handler throws `thrown`.
template <class Thrown>
std::string box_after_click(Thrown thrown)
{
    ScopedScriptedMessageBoxes boxes;
    QPushButton button("Go");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw thrown;
    });
    button.show();
    click(button);
    click(button); // the program went on
    EXPECT_EQ(clicks, 2);
    const auto asked = boxes.asked();
    EXPECT_EQ(asked.size(), 2u);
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
    EXPECT_EQ(box_after_click(std::runtime_error("disk full")), "disk full");
    EXPECT_EQ(box_after_click(Exception("Out of system resources")), "Out of system resources");
    EXPECT_EQ(box_after_click(static_cast<const char*>("plain text")), "plain text");
    EXPECT_EQ(box_after_click(std::string("a string")), "a string");
    EXPECT_EQ(box_after_click(Opaque{}), "internal error");
    EXPECT_EQ(box_after_click(42), "internal error");
}

TEST(ExceptionBox, CaptionIsTheProgramTitle)
{
    ScopedScriptedMessageBoxes boxes;
    Application()->SetTitle("Lithoscan 2.1");
    run_guarded([] { throw std::logic_error("bad"); });
    Application()->SetTitle("");
    run_guarded([] { throw std::logic_error("worse"); });
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0].caption, "Lithoscan 2.1");
    EXPECT_EQ(boxes.asked()[1].caption, "Error");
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
    timer.fire();
    EXPECT_EQ(fired, 1);
}
