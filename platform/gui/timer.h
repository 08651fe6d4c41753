#pragma once
// The component library's timer: calls OnTimer every Interval milliseconds
// on the GUI thread while Enabled. It runs only while enabled, with a
// positive interval and a handler; changing any of them restarts the count.
// A window's timers are its members, so they stop when the window goes;
// a window that closes sets Enabled false. An exception of the handler is
// shown in the application's exception box and the timer goes on.
#include <QObject>
#include <QTimer>
#include <functional>

namespace TD::platform {

class TTimer {
public:
    // The timer stops for good when `owner` (if any) is destroyed, even
    // before the timer itself goes.
    explicit TTimer(QObject* owner = nullptr);
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);
    void SetOnTimer(std::function<void()> handler);

    // True while the timer is counting.
    bool running() const { return timer_.isActive(); }
    // Calls the handler as a tick would (tests).
    void fire();

private:
    void update();

    QTimer timer_; // no Qt parent: the TTimer alone owns it
    bool enabled_ = true;
    unsigned interval_ = 1000;
    std::function<void()> on_timer_;
};

} // namespace TD::platform
