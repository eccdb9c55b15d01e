#pragma once
// A timer: ticks every interval milliseconds while enabled, each tick running OnTimer
// through the guard. A tick that comes while OnTimer is still running (a box that the handler, or the
// guard for it, opened is still open) is skipped, so a failing timed run shows one box, not a pile.
#include <QObject>
#include <QTimer>
#include <functional>

namespace forms {

class Timer : public QObject {
  public:
    explicit Timer(QObject *parent, int intervalMs = 1000, bool enabled = true);

    int interval() const { return timer_.interval(); }
    // A new interval takes effect at once: the next tick comes intervalMs from now.
    void setInterval(int intervalMs);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::function<void()> OnTimer;

    // True while OnTimer runs (its boxes included).
    bool inHandler() const { return running_; }
    // Ticks skipped so far because the handler was still running.
    int skippedTicks() const { return skipped_; }
    // Runs one tick now, as the timer would (for tests).
    void tick();

  private:
    QTimer timer_;
    bool enabled_ = true;
    bool running_ = false;
    int skipped_ = 0;
};

} // namespace forms
