// Errors of handlers that run inside a paint: shown after it, once however often the paint fails.
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/deferred.h"
#include "forms/forms.h"
#include "forms/testing.h"

using forms::testing::recorder;

namespace {

// The same failure is shown again only after the user has done something (a handler run through the
// guard), not after a timer's tick, nor at the next repaint.
TEST(DeferredErrors, TheSameFailureIsShownAgainAfterTheUsersNextAction) {
    auto paint = [] { return forms::deferred_guard([] { throw std::runtime_error("the paint failed"); }); };
    auto shown = [] {
        forms::testing::process_events();
        return recorder().texts().size();
    };
    EXPECT_FALSE(paint());
    EXPECT_EQ(shown(), 1u);
    paint(); // the next repaint
    EXPECT_EQ(shown(), 1u);
    forms::guard_not_user([] {}); // a timer's tick
    paint();
    EXPECT_EQ(shown(), 1u);
    forms::guard([] {}); // the user's click
    paint();
    EXPECT_EQ(shown(), 2u);
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"the paint failed", "the paint failed"}));
}

} // namespace
