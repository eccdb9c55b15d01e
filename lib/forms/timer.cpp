#include "forms/timer.h"

#include "forms/guard.h"

namespace forms {

Timer::Timer(QObject *parent, int intervalMs, bool enabled) : QObject(parent), enabled_(enabled) {
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    if (enabled_)
        timer_.start();
}

void Timer::setInterval(int intervalMs) {
    timer_.setInterval(intervalMs < 0 ? 0 : intervalMs);
    if (enabled_)
        timer_.start(); // restarts: the next tick is a whole interval away
}

void Timer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled_)
        timer_.start();
    else
        timer_.stop();
}

void Timer::tick() {
    if (running_) {
        ++skipped_; // a box opened by this handler is still open
        return;
    }
    if (!OnTimer)
        return;
    running_ = true;
    guard_not_user([this] { OnTimer(); });
    running_ = false;
}

} // namespace forms
