#pragma once
// The step-by-step replay of a count: from the balance at Build, one losing trade per step under the
// count's own rule, with the timer intervals of a timed replay and its slow-down before the end.
// No window here: the caller plots the points, sets the labels and the timer, and shows the messages.
#include <cstdint>
#include <optional>

#include "fennick/lifespan.h"

namespace fennick {

inline constexpr const char *kDoneStep = "Done.";
inline constexpr const char *kDoneRun = "Done";
inline constexpr int kSlowInterval = 300;    // from step targetSteps - 20 on
inline constexpr int kSlowestInterval = 800; // from step targetSteps - 2 on

// The timer interval in milliseconds for a track-bar position from 0 to 30.
int interval_for_position(int position);

enum class ReplayState { NotBuilt, Idle, Running, Ended };

class Replay {
  public:
    enum class Step { Taken, Done };

    struct Tick {
        bool ran = false;            // a timed replay was on
        Step step = Step::Taken;     // what its step did
        std::optional<int> interval; // the slow-down's new interval
        bool finished = false;       // the step reached targetSteps: the run ended
    };

    // Showing the window: no timed replay.
    void formShow() { visualRunning = false; }
    // Build from a count and the balance read once more. A count of -1 only sets targetSteps; with
    // a result the replay restarts at step 0 (a timed replay goes on) and its buttons are enabled.
    bool build(std::int32_t count, double balance);
    // One trade. At the end nothing else changes, the buttons are disabled and a timed replay stops,
    // so ticks that come while its message is open step no more.
    Step doStep(const Calculation &calc);
    void start() { visualRunning = true; }
    void stop() { visualRunning = false; }
    // One timer tick. A step that finds the end ends the tick there: one end, one message.
    Tick tick(const Calculation &calc);

    ReplayState state() const;

    double stepBalance = 0;
    std::int32_t stepCount = 0;
    std::int32_t targetSteps = 0;
    bool visualRunning = false;
    bool buttonsEnabled = false; // Step, Start and STOP

  private:
    bool built_ = false;
};

} // namespace fennick
