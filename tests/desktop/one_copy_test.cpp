// One copy of a program per folder, under a window manager: a second start on a folder where a copy
// runs opens only its box, brings the running copy's window to the front (over another window, or
// out of its minimized state), and ends with the status the README gives once the box is closed; the
// same program in another folder opens its own window.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "desktop.h"
#include "forms/single_instance.h"

namespace desktop = ninefold::testing::desktop;

namespace {

using namespace std::chrono_literals;

class OneCopyPerFolder : public ::testing::Test {
  protected:
    // Whether `upper` lies above `lower` in the window manager's stack.
    bool above(const desktop::Window &upper, const desktop::Window &lower) const {
        const std::vector<xcb_window_t> stack = desk.stacking();
        const auto u = std::find(stack.begin(), stack.end(), upper.id());
        const auto l = std::find(stack.begin(), stack.end(), lower.id());
        return u != stack.end() && l != stack.end() && u > l;
    }
    bool active(const desktop::Window &w) const { return desk.active_window() == w.id(); }
    bool shown(const desktop::Window &w) const { return desk.viewable(w.id()); }
    std::string state() const {
        std::ostringstream s;
        s << "stack (bottom first):";
        for (xcb_window_t w : desk.stacking())
            s << ' ' << w;
        s << "; active " << desk.active_window() << "; the first window " << running.id();
        return s.str();
    }

    // Starts wistrel again in the first one's folder: it shows its box, not a window of its own, and
    // ends with the status for a folder that is taken once the box is closed with Return. `whileBoxShows`
    // is checked while the box is open.
    template <class F> void start_second_copy(F whileBoxShows) {
        desktop::Program second = desk.start("wistrel");
        const desktop::Window box = second.main_window();
        EXPECT_NE(box, running);
        EXPECT_TRUE(box.dialog()) << "not a box: \"" << box.title() << "\"";
        EXPECT_EQ(box.title(), "Wistrel");
        whileBoxShows();
        desk.xdotool({"windowactivate", "--sync", std::to_string(box.id()), "key", "Return"});
        EXPECT_EQ(second.exit_status(10s), forms::kAlreadyRunningStatus) << second.errors();
        // Standard error says it too, and that the running copy answered.
        EXPECT_NE(second.errors().find("Wistrel is already running in this folder"), std::string::npos)
            << second.errors();
        EXPECT_NE(second.errors().find("The running copy was asked to bring its window to the front."),
                  std::string::npos)
            << second.errors();
    }

    desktop::Desktop desk;
    desktop::Program first = desk.start("wistrel");
    desktop::Window running = first.main_window();
};

TEST_F(OneCopyPerFolder, ASecondStartRaisesTheRunningWindowOverAnother) {
    // The same program in another folder opens a window of its own; it goes over the first one.
    desktop::Program elsewhere = desk.start("wistrel", "wistrel-elsewhere");
    const desktop::Window other = elsewhere.main_window();
    ASSERT_NE(other, running);
    EXPECT_FALSE(running.dialog());
    EXPECT_FALSE(other.dialog());
    other.move_to(running.client().topLeft() - QPoint(running.frame().left(), running.frame().top()));
    ASSERT_TRUE(desktop::eventually(10s, [&] {
        return other.client().intersects(running.client()) && above(other, running) && active(other);
    })) << state();

    start_second_copy(
        [&] { EXPECT_TRUE(desktop::eventually(10s, [&] { return above(running, other); })) << state(); });
    EXPECT_TRUE(desktop::eventually(10s, [&] { return active(running) && above(running, other); }))
        << state() << "; the other " << other.id();
    EXPECT_FALSE(first.exit_status(0ms));
    EXPECT_FALSE(elsewhere.exit_status(0ms));
}

TEST_F(OneCopyPerFolder, ASecondStartShowsTheMinimizedWindowAgain) {
    desk.xdotool({"windowminimize", "--sync", std::to_string(running.id())});
    ASSERT_FALSE(shown(running)) << state();

    start_second_copy(
        [&] { EXPECT_TRUE(desktop::eventually(10s, [&] { return shown(running); })) << state(); });
    EXPECT_TRUE(desktop::eventually(10s, [&] { return shown(running) && active(running); })) << state();
    EXPECT_FALSE(first.exit_status(0ms));
}

} // namespace
