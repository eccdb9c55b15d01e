// The X server goes while a program holds an unsaved change (a display manager's restart, a
// compositor's crash): Qt ends the program, and what its close would write is on disk. The program is
// the probe of tests/session_end_probe.cpp: its own windows and start, with a change made as a user
// would make it.
#include <gtest/gtest.h>

#include "desktop.h"

namespace {

using namespace desktop;
namespace fs = std::filesystem;
using ninefold::testing::read_file;

TEST(LostDisplay, WistrelWritesItsRecordsWhenTheXServerGoes) {
    Desktop d;
    d.set_environment("NINEFOLD_END_PROBE", "wistrel");
    Program p = d.start_path("wistrel", NINEFOLD_END_PROBE_PATH);
    p.main_window();
    ASSERT_TRUE(eventually(15s, [&] { return p.output().find("changed\n") != std::string::npos; }))
        << p.output();
    EXPECT_FALSE(fs::exists(p.folder() / "state.dta"));
    d.stop_server();
    const std::optional<int> status = p.exit_status(20s);
    ASSERT_TRUE(status) << "still running without its display";
    EXPECT_NE(p.errors().find("X11 connection broke"), std::string::npos) << p.errors();
    EXPECT_EQ(read_file(p.folder() / "state.dta"), "EURUSD,Up trend - volatile\r\n") << p.errors();
}

TEST(LostDisplay, KettridgeWritesWhatYesWritesAndKeepsTheOldBytes) {
    Desktop d;
    const fs::path folder = d.home() / "kettridge";
    ninefold::testing::seed_shipped_files(NINEFOLD_DIST_DIR, "kettridge", folder);
    ninefold::testing::write_file(folder / "data/USD.ktg", "old notes\r\n");
    const std::string shipped = read_file(folder / "data/data.ktg");
    d.set_environment("NINEFOLD_END_PROBE", "kettridge");
    Program p = d.start_path("kettridge", NINEFOLD_END_PROBE_PATH);
    p.main_window();
    ASSERT_TRUE(eventually(15s, [&] { return p.output().find("changed\n") != std::string::npos; }))
        << p.output();
    d.stop_server();
    ASSERT_TRUE(p.exit_status(20s)) << "still running without its display";
    EXPECT_EQ(read_file(folder / "data/USD.ktg"), "new notes\r\n") << p.errors();
    EXPECT_EQ(read_file(folder / "data/USD.ktg.bak"), "old notes\r\n");
    EXPECT_NE(read_file(folder / "data/data.ktg"), shipped);
    EXPECT_EQ(read_file(folder / "data/data.ktg.bak"), shipped);
    EXPECT_TRUE(fs::exists(folder / "kettridge.ended.txt"));
}

} // namespace
