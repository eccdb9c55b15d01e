// Errors of handlers that run inside a paint: shown after it, once however often the paint fails.
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

#include "forms/guard.h"
#include "forms/testing.h"

using forms::testing::recorder;

namespace {

// The same failure is shown again only after the user has done something (a handler run through the
// guard), not after a timer's tick, nor at the next repaint; a failure without a text too.
TEST(DeferredErrors, TheSameFailureIsShownAgainAfterTheUsersNextAction) {
    std::size_t boxes = 0;
    for (const char *text : {"the paint failed", ""}) {
        auto paint = [text] { return forms::deferred_guard([text] { throw std::runtime_error(text); }); };
        auto more = [&boxes] {
            forms::testing::process_events();
            const std::size_t before = std::exchange(boxes, recorder().texts().size());
            return boxes - before;
        };
        EXPECT_FALSE(paint());
        EXPECT_EQ(more(), 1u) << text;
        paint(); // the next repaint
        EXPECT_EQ(more(), 0u) << text;
        forms::guard_not_user([] {}); // a timer's tick
        paint();
        EXPECT_EQ(more(), 0u) << text;
        forms::guard([] {}); // the user's click
        paint();
        EXPECT_EQ(more(), 1u) << text;
    }
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"the paint failed", "the paint failed", "", ""}));
}

} // namespace
