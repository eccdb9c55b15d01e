// The windows designed for a larger screen, started on a 1600 x 1200 screen at a scale of 2 (800 x 600
// to the programs, as a small laptop's screen or a 4K one at 200 % would be), under openbox: each opens
// whole on the screen, frame included, at its designed client size.
#include <gtest/gtest.h>

#include <ostream>

#include "desktop.h"

namespace desktop = ninefold::testing::desktop;

namespace {

struct Designed {
    std::string program;
    QSize client; // in the program's pixels, the menu bar left out
    bool menu;    // a main menu above the client area
};

void PrintTo(const Designed &d, std::ostream *os) {
    *os << d.program;
}

class SmallScreen : public ::testing::TestWithParam<Designed> {
  protected:
    desktop::Desktop desk{QSize(1600, 1200)};
};

TEST_P(SmallScreen, TheWindowOpensWholeOnTheScreen) {
    const Designed &d = GetParam();
    desk.set_environment("QT_SCALE_FACTOR", "2");
    desktop::Program program = desk.start(d.program);
    const desktop::Window w = program.main_window();
    const QRect client = w.client();
    const QRect outer = client.marginsAdded(w.frame());
    EXPECT_GT(w.frame().top(), 0) << "no caption bar: is the window manager running?";
    EXPECT_TRUE(QRect(0, 0, 1600, 1200).contains(outer))
        << d.program << "'s frame at " << outer.x() << ", " << outer.y() << ", " << outer.width() << " x "
        << outer.height() << " on the screen of 1600 x 1200";
    EXPECT_EQ(client.width(), 2 * d.client.width()) << d.program;
    if (d.menu)
        EXPECT_GT(client.height(), 2 * d.client.height()) << d.program << ": the menu bar above";
    else
        EXPECT_EQ(client.height(), 2 * d.client.height()) << d.program;
}

INSTANTIATE_TEST_SUITE_P(Boards, SmallScreen,
                         ::testing::Values(Designed{"oxbrind", {785, 467}, true},
                                           Designed{"dallowen", {785, 467}, true},
                                           Designed{"sorvane", {774, 485}, false},
                                           Designed{"kettridge", {641, 333}, true}),
                         [](const auto &info) { return info.param.program; });

} // namespace
