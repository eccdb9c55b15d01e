// The guarded timer: ticks skip while its handler's box is open.
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/testing.h"
#include "forms/timer.h"

using forms::testing::recorder;

namespace {

// Runs the event loop for about ms milliseconds.
void run_loop(int ms) {
    QElapsedTimer t;
    t.start();
    // Time is checked only between rounds, so a handler that runs long, such as one with an open
    // box, makes the call outlast ms.
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

TEST(Timer, TicksRunTheHandlerWhileEnabled) {
    QObject owner;
    forms::Timer timer(&owner, 5);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    run_loop(80);
    EXPECT_GE(ticks, 3);
    timer.setEnabled(false);
    const int stopped = ticks;
    run_loop(40);
    EXPECT_EQ(ticks, stopped);
    timer.setInterval(240);
    EXPECT_EQ(timer.interval(), 240);
    EXPECT_FALSE(timer.enabled());
    timer.setInterval(-5); // no interval below 0
    EXPECT_EQ(timer.interval(), 0);
}

TEST(Timer, ATimedRunThatFailsShowsOneBoxNotAPile) {
    QObject owner;
    forms::Timer timer(&owner, 2);
    int open = 0, mostOpen = 0;
    recorder().whileOpen = [&](const forms::testing::Message &) {
        // Counts the boxes open at the same moment: a tick that got through during the nested loop
        // would open a second box and raise this to 2.
        mostOpen = std::max(mostOpen, ++open);
        run_loop(30); // the box stays open while ticks keep arriving
        timer.tick(); // one that comes in anyway
        --open;
    };
    timer.OnTimer = [&] { throw std::runtime_error("'' is not a valid floating point value"); };
    run_loop(40);
    timer.setEnabled(false);
    // The callback holds references to this test's locals, so it is removed before they go.
    recorder().whileOpen = nullptr;
    // Boxes may follow one another once each is closed, so only a lower bound is fixed here.
    EXPECT_GE(recorder().messages.size(), 1u);
    EXPECT_EQ(mostOpen, 1);
    EXPECT_GE(timer.skippedTicks(), 1);
}

TEST(Timer, AHandlerThatOpensItsOwnBoxIsNotEnteredAgain) {
    QObject owner;
    forms::Timer timer(&owner, 1000, false);
    int depth = 0, deepest = 0;
    timer.OnTimer = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        forms::show_message(QString("Done"));
        --depth;
    };
    recorder().whileOpen = [&](const forms::testing::Message &) {
        // Called while the handler is still inside show_message at depth 1. Both calls must be
        // skipped, which gives the exact count of 2 below; entering the handler would make deepest
        // 2 and record another "Done".
        timer.tick();
        timer.tick();
    };
    timer.tick();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Done"}));
    EXPECT_EQ(timer.skippedTicks(), 2);
}

} // namespace
