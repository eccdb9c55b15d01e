// The X server goes while a program holds an unsaved change (a display manager's restart, a
// compositor's crash): Qt ends the program, and what its close would write is on disk (kettridge,
// whose close asks, also keeps the files' previous bytes). The programs are the probe of
// tests/session_end_probe.cpp: their own windows and start, with a change made as a user would make
// it.
#include <gtest/gtest.h>

#include "../session_end_cases.h"
#include "desktop.h"

#include <csignal>
#include <ostream>

namespace {

using namespace ninefold::testing::desktop;

class LostDisplay : public ::testing::TestWithParam<std::string> {};

TEST_P(LostDisplay, WritesWhatTheCloseWouldWhenTheXServerGoes) {
    const std::string program = GetParam();
    Desktop d;
    const std::filesystem::path folder = ninefold::testing::session_end::prepared(program, d.home());
    d.set_environment("NINEFOLD_END_PROBE", program);
    Program p = d.start_path(program, NINEFOLD_END_PROBE_PATH);
    p.main_window();
    ASSERT_TRUE(eventually(15s, [&] { return p.output().find("changed\n") != std::string::npos; }))
        << p.output();
    d.stop_server();
    ASSERT_TRUE(p.exit_status(20s)) << "still running without its display";
    EXPECT_NE(p.errors().find("The X11 connection broke"), std::string::npos) << p.errors();
    ninefold::testing::session_end::expect_written(program, folder);
}

INSTANTIATE_TEST_SUITE_P(Programs, LostDisplay,
                         ::testing::Values("wistrel", "oxbrind", "kettridge", "sorvane"));

// The programs themselves, as a user starts them: a file that their close writes is taken away while
// they run, and a signal or the loss of the display writes it back from what they hold.
struct RealCase {
    std::string program, file;
    int sig; // 0: the X server goes
    friend void PrintTo(const RealCase &c, std::ostream *os) { *os << c.program << " " << c.sig; }
};

class RealProgramEnded : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealProgramEnded, WritesWhatItsCloseWould) {
    const RealCase c = GetParam();
    Desktop d;
    const std::filesystem::path folder = d.folder(c.program);
    if (c.program == "wistrel")
        ninefold::testing::write_file(folder / "state.dta", "EURUSD,Up trend - volatile\r\n");
    const std::string before = ninefold::testing::read_file(folder / c.file);
    Program p = d.start(c.program);
    p.main_window();
    std::filesystem::remove(folder / c.file);
    if (c.sig)
        ::kill(p.pid(), c.sig);
    else
        d.stop_server();
    const std::optional<int> status = p.exit_status(20s);
    ASSERT_TRUE(status) << "still running";
    if (c.sig) {
        EXPECT_EQ(*status, 128 + c.sig) << p.errors();
    }
    ASSERT_TRUE(std::filesystem::exists(folder / c.file)) << p.errors();
    EXPECT_EQ(ninefold::testing::read_file(folder / c.file), before);
}

INSTANTIATE_TEST_SUITE_P(Programs, RealProgramEnded,
                         ::testing::Values(RealCase{"wistrel", "state.dta", SIGTERM},
                                           RealCase{"wistrel", "state.dta", SIGHUP},
                                           RealCase{"wistrel", "state.dta", 0},
                                           RealCase{"oxbrind", "settings.oxb", SIGTERM},
                                           RealCase{"oxbrind", "settings.oxb", SIGINT},
                                           RealCase{"dallowen", "settings.dlw", SIGTERM}));

} // namespace
