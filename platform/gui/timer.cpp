/*
 * Each setter stores its value and calls update, which stops the parentless QTimer and restarts it
 * only while enabled, with a positive interval and a handler.
 */
#include "platform/gui/timer.h"

#include "platform/gui/application.h"

namespace TD::platform {

TTimer::TTimer(QObject* owner)
{
    QObject::connect(&timer_, &QTimer::timeout, &timer_, guarded([this] { fire(); }));
    if (owner)
        QObject::connect(owner, &QObject::destroyed, &timer_, [this] {
            enabled_ = false;
            timer_.stop();
        });
}

void TTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    update();
}

void TTimer::SetInterval(unsigned milliseconds)
{
    interval_ = milliseconds;
    update();
}

void TTimer::SetOnTimer(std::function<void()> handler)
{
    on_timer_ = std::move(handler);
    update();
}

void TTimer::fire()
{
    if (on_timer_)
        on_timer_();
}

void TTimer::update()
{
    timer_.stop();
    if (enabled_ && interval_ > 0 && on_timer_)
        timer_.start(static_cast<int>(interval_));
}

} // namespace TD::platform
