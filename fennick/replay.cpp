/*
 * Moves a replay from its built balance towards the end value. doStep works out one losing trade
 * and keeps it if it stays above the end; tick does the same for a timed run, adding the slow-down
 * and the stop at the target.
 */
#include "fennick/replay.h"

namespace fennick {

int interval_for_position(int position) {
    // The formula would give 0 at position 30, hence the fixed 2; position 20 gives 80.
    return position == 30 ? 2 : (30 - position) * 8;
}

bool Replay::build(std::int32_t count, double balance) {
    targetSteps = count;
    if (count == -1)
        return false;
    stepCount = 0;
    buttonsEnabled = true;
    stepBalance = balance;
    built_ = true;
    return true;
}

Replay::Step Replay::doStep(const Calculation &calc) {
    const double nb = after_trade(stepBalance, calc.riskRatio);
    if (nb > calc.endBalance) {
        stepBalance = nb;
        ++stepCount;
        return Step::Taken;
    }
    visualRunning = false;
    buttonsEnabled = false;
    return Step::Done;
}

Replay::Tick Replay::tick(const Calculation &calc) {
    Tick t;
    if (!visualRunning)
        return t;
    t.ran = true;
    t.step = doStep(calc);
    if (t.step == Step::Done)
        return t;
    // Equality makes this fire once; with fewer than 21 trades no step matches.
    if (stepCount == targetSteps - 20)
        t.interval = kSlowInterval;
    if (stepCount == targetSteps - 2)
        t.interval = kSlowestInterval;
    if (stepCount == targetSteps) {
        visualRunning = false;
        buttonsEnabled = false;
        t.finished = true;
    }
    return t;
}

ReplayState Replay::state() const {
    if (!built_)
        return ReplayState::NotBuilt;
    if (!buttonsEnabled)
        return ReplayState::Ended;
    return visualRunning ? ReplayState::Running : ReplayState::Idle;
}

} // namespace fennick
