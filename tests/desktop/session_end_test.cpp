// The X server goes while a program holds an unsaved change (a display manager's restart, a
// compositor's crash): Qt ends the program, and what its close would write is on disk (kettridge,
// whose close asks, also keeps the files' previous bytes). The programs are the probe of
// tests/session_end_probe.cpp: their own windows and start, with a change made as a user would make
// it.
#include <gtest/gtest.h>

#include "../session_end_cases.h"
#include "desktop.h"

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

} // namespace
