/*
 * Drives the replay without a window: inputs are counted and built into a Replay, which is then
 * stepped by hand or by calling tick directly in place of a timer. The tests follow the balance,
 * the step count, the target, the intervals a tick asks for and the state. Calculation and Replay
 * are kept side by side because each step reads the risk and end value from the Calculation, while
 * balance and target belong to the Replay. Several tests use that split by counting again in the
 * middle of a run.
 */
#include "fennick/replay.h"

#include <gtest/gtest.h>

using namespace fennick;

namespace {

using State = ReplayState;

// A replay built from the typed inputs, as Build does it.
struct Built {
    // The count has to come first, since it fills calc, whose initialBalance is the balance the
    // replay starts from. Inputs without a result would leave the replay not built.
    explicit Built(Inputs in) {
        replay.formShow();
        Count c = countSteps(in, calc);
        replay.build(c.steps, calc.initialBalance);
    }
    Calculation calc;
    Replay replay;
};

// One noteworthy tick, with the step count after it; the defaulted comparison lets whole logs be
// checked at once.
struct TickLog {
    std::int32_t step;
    std::optional<int> interval;
    bool finished;
    bool operator==(const TickLog &) const = default;
};

// Lets a failed comparison print readable entries; -1 stands for a tick that set no interval.
std::ostream &operator<<(std::ostream &os, const TickLog &t) {
    return os << "{step " << t.step << ", interval " << (t.interval ? *t.interval : -1) << ", finished "
              << t.finished << "}";
}

// Ticks until the run stops; the ticks that changed the interval or ended the run.
std::vector<TickLog> run_to_end(Built &b) {
    std::vector<TickLog> log;
    b.replay.start();
    // The guard keeps a run that fails to stop from hanging the test.
    for (int guard = 0; guard < 100000 && b.replay.visualRunning; ++guard) {
        Replay::Tick t = b.replay.tick(b.calc);
        EXPECT_TRUE(t.ran);
        // A run started before its target ends on the tick that takes the last trade, so Done is
        // not expected here.
        EXPECT_EQ(t.step, Replay::Step::Taken);
        if (t.interval || t.finished)
            log.push_back({b.replay.stepCount, t.interval, t.finished});
    }
    return log;
}

} // namespace

TEST(Speed, IntervalsByTrackBarPosition) {
    for (auto [position, ms] :
         std::vector<std::pair<int, int>>{{0, 240}, {1, 232}, {20, 80}, {29, 8}, {30, 2}})
        EXPECT_EQ(interval_for_position(position), ms) << position;
}

TEST(Replay, SixStepsBringTheBalanceDownAndTheSeventhFindsTheEnd) {
    Built b({"1000", "10", "500"});
    EXPECT_EQ(b.replay.targetSteps, 6);
    EXPECT_EQ(b.replay.stepBalance, 1000);
    EXPECT_EQ(b.replay.stepCount, 0);
    const double expected[] = {900, 810, 729, 656.1, 590.49, 531.441};
    for (double balance : expected) {
        ASSERT_EQ(b.replay.doStep(b.calc), Replay::Step::Taken);
        EXPECT_NEAR(b.replay.stepBalance, balance, 1e-9);
    }
    EXPECT_EQ(b.replay.stepCount, 6);
    EXPECT_EQ(b.replay.state(), State::Idle);
    const double last = b.replay.stepBalance;
    // The seventh trade would give 478.2969, not above 500. It is dropped, so the count and
    // balance of the sixth remain.
    EXPECT_EQ(b.replay.doStep(b.calc), Replay::Step::Done);
    EXPECT_EQ(b.replay.stepCount, 6);
    EXPECT_EQ(b.replay.stepBalance, last);
    EXPECT_FALSE(b.replay.buttonsEnabled);
    EXPECT_EQ(b.replay.state(), State::Ended);
}

TEST(Replay, ATimedRunSlowsDownBeforeItsEndAndStopsThere) {
    struct Case {
        Inputs in;
        std::vector<TickLog> log;
    };
    // The slow-downs depend on the target: 34 trades give 300 at step 14 and 800 at step 32. With
    // 6 trades the first point would be step -14, so only 800 at step 4 appears. With 2 trades the
    // second point is step 0, already past at the first tick, so neither appears.
    for (const auto &c : std::vector<Case>{
             {{"1000", "10", "500"}, {{4, 800, false}, {6, std::nullopt, true}}},
             {{"10000", "2", "5000"}, {{14, 300, false}, {32, 800, false}, {34, std::nullopt, true}}},
             {{"1000", "50", "100"}, {{1, 800, false}, {3, std::nullopt, true}}},
             {{"1000", "10", "800"}, {{2, std::nullopt, true}}}}) {
        Built b(c.in);
        EXPECT_EQ(run_to_end(b), c.log) << c.in.balance << " / " << c.in.risk << " / " << c.in.stop;
        EXPECT_EQ(b.replay.stepCount, b.replay.targetSteps);
        EXPECT_EQ(b.replay.state(), State::Ended);
        EXPECT_FALSE(b.replay.tick(b.calc).ran) << "ticks after the end do nothing";
    }
}

TEST(Replay, AStepThatFindsTheEndDuringARunStopsItAtOnce) {
    // targetSteps 0: the very first trade reaches the end value.
    Built zero({"1000", "10", "900"});
    zero.replay.start();
    Replay::Tick t = zero.replay.tick(zero.calc);
    EXPECT_TRUE(t.ran);
    EXPECT_EQ(t.step, Replay::Step::Done);
    EXPECT_FALSE(t.finished) << "one end, one message: no second one from the same tick";
    EXPECT_FALSE(zero.replay.visualRunning);
    EXPECT_FALSE(zero.replay.tick(zero.calc).ran);

    // Stepped by hand up to the target before Start.
    Built hand({"1000", "10", "500"});
    for (int i = 0; i < 6; ++i)
        hand.replay.doStep(hand.calc);
    hand.replay.start();
    t = hand.replay.tick(hand.calc);
    // The count already equals the target here, but tick tries a trade before comparing them, so
    // the end is found by doStep and finished stays false.
    EXPECT_EQ(t.step, Replay::Step::Done);
    EXPECT_FALSE(t.finished);
    EXPECT_FALSE(hand.replay.visualRunning);

    // A manual step that finds the end while a run is on stops the run too.
    Built manual({"1000", "10", "900"});
    manual.replay.start();
    EXPECT_EQ(manual.replay.doStep(manual.calc), Replay::Step::Done);
    EXPECT_FALSE(manual.replay.tick(manual.calc).ran);
}

TEST(Replay, ACalcDuringARunChangesTheRiskAndEndFromTheNextStep) {
    Built b({"1000", "10", "500"});
    b.replay.start();
    b.replay.tick(b.calc);
    EXPECT_EQ(b.replay.stepBalance, 900);
    // Only the shared Calculation changes, as build is not called: the balance goes on from 900
    // with the new risk of 50 %.
    countSteps({"1000", "50", "100"}, b.calc); // Calc with other inputs
    b.replay.tick(b.calc);
    EXPECT_EQ(b.replay.stepBalance, 450);
    EXPECT_EQ(b.replay.targetSteps, 6) << "the target of the last Build stays";
    b.replay.tick(b.calc);
    EXPECT_EQ(b.replay.stepBalance, 225);
    b.replay.tick(b.calc);
    EXPECT_EQ(b.replay.stepBalance, 112.5);
    EXPECT_EQ(b.replay.tick(b.calc).step, Replay::Step::Done) << "56.25 is not above 100";
}

TEST(Replay, FollowsItsStateTable) {
    Built b({"1000", "10", "500"});
    Replay fresh;
    fresh.formShow();
    EXPECT_EQ(fresh.state(), State::NotBuilt);
    EXPECT_FALSE(fresh.buttonsEnabled);
    EXPECT_FALSE(fresh.build(-1, 1000)) << "a Build without a result";
    EXPECT_EQ(fresh.state(), State::NotBuilt);
    // The target takes the -1 although the build failed, and nothing else changes.
    EXPECT_EQ(fresh.targetSteps, -1);

    EXPECT_EQ(b.replay.state(), State::Idle);
    EXPECT_TRUE(b.replay.buttonsEnabled);
    b.replay.start();
    EXPECT_EQ(b.replay.state(), State::Running);
    b.replay.tick(b.calc);
    b.replay.stop();
    EXPECT_EQ(b.replay.state(), State::Idle);
    EXPECT_FALSE(b.replay.tick(b.calc).ran) << "no steps while idle";
    EXPECT_EQ(b.replay.stepCount, 1);
    b.replay.start();
    b.replay.start();
    while (b.replay.visualRunning)
        b.replay.tick(b.calc);
    EXPECT_EQ(b.replay.state(), State::Ended);
    b.replay.stop();
    EXPECT_EQ(b.replay.state(), State::Ended) << "STOP is disabled once ended; the flag is already off";
    // Building again is the way out of Ended: it enables the buttons and sets the step count back
    // to 0.
    EXPECT_TRUE(b.replay.build(6, 1000));
    EXPECT_EQ(b.replay.state(), State::Idle);
    EXPECT_EQ(b.replay.stepCount, 0);
    EXPECT_EQ(b.replay.doStep(b.calc), Replay::Step::Taken);
}

TEST(Replay, ABuildDuringARunRestartsItAtStepZero) {
    Built b({"1000", "10", "500"});
    b.replay.start();
    for (int i = 0; i < 3; ++i)
        b.replay.tick(b.calc);
    Count c = countSteps({"2000", "10", "500"}, b.calc);
    EXPECT_TRUE(b.replay.build(c.steps, 2000));
    EXPECT_EQ(b.replay.state(), State::Running);
    EXPECT_EQ(b.replay.stepCount, 0);
    // Thirteen trades bring 2000 down to about 508.4, and a fourteenth would give about 457.5.
    EXPECT_EQ(b.replay.targetSteps, 13);
    b.replay.tick(b.calc);
    EXPECT_EQ(b.replay.stepBalance, 1800);
}

TEST(Replay, ABuildWithoutAResultDuringARunKeepsItGoingToItsEnd) {
    Built b({"1000", "10", "500"});
    b.replay.start();
    b.replay.tick(b.calc);
    Count c = countSteps({"1000", "10", "1000"}, b.calc); // balance at the end value: no result
    EXPECT_FALSE(b.replay.build(c.steps, 1000));
    // With a target of -1 the step count can no longer match it, so the run now ends only when a
    // trade reaches the end value.
    EXPECT_EQ(b.replay.targetSteps, -1);
    EXPECT_EQ(b.replay.state(), State::Running);
    EXPECT_EQ(b.replay.stepCount, 1);
    // The end value is now 1000: the next step finds the end and stops the run.
    Replay::Tick t = b.replay.tick(b.calc);
    EXPECT_EQ(t.step, Replay::Step::Done);
    EXPECT_FALSE(b.replay.visualRunning);
}
