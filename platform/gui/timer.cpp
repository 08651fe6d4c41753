#include "platform/gui/timer.h"

namespace TD::platform {

TTimer::TTimer(QObject* owner) : timer_(owner)
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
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
