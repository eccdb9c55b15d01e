// Each program's command line, the program started as a process: "--version" and "--help" answered on
// standard output with exit code 0 and no display at all, any other argument refused with the usage on
// standard error and exit code 2, while Qt's own options still start the program.
#include <gtest/gtest.h>

#include "programs.h"
#include "testing/files.h"
#include "testing/process.h"

namespace nt = ninefold::testing;

namespace ninefold::testing {
void PrintTo(const Program &p, std::ostream *os) {
    *os << p.name;
}
} // namespace ninefold::testing

namespace {

class CommandLine : public ::testing::TestWithParam<ninefold::testing::Program> {
  protected:
    std::string name() const { return GetParam().name; }
    // The program run in an empty folder of its own, with the user's folders in another, and these
    // changes to the environment.
    nt::RunResult run(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> env) {
        args.insert(args.begin(), GetParam().path);
        env.insert({{"HOME", home.path().string()},
                    {"XDG_CONFIG_HOME", home.file("config")},
                    {"XDG_DATA_HOME", home.file("data")}});
        return nt::run(std::move(args), nt::environment(env), folder.path());
    }
    // No display of any kind: a program that made its window here would fail.
    static std::map<std::string, std::optional<std::string>> no_display() {
        return {{"DISPLAY", std::nullopt},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"QT_QPA_PLATFORM", std::nullopt},
                {"NINEFOLD_QUIT_AFTER_FIRST_PAINT", std::nullopt}};
    }
    nt::TempDir folder; // the program's current folder: it must make no file there
    nt::TempDir home;
};

TEST_P(CommandLine, VersionIsOneLineOnStandardOutputWithoutADisplay) {
    const nt::RunResult r = run({"--version"}, no_display());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind(name() + " ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" (Ninefold "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_P(CommandLine, HelpIsAShortUsageOnStandardOutputWithoutADisplay) {
    const nt::RunResult r = run({"--help"}, no_display());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: " + name() + " [--help | --version]\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_P(CommandLine, OtherArgumentsAreRefusedWithTheUsage) {
    for (const std::string arg : {"--bogus", "data.txt"}) {
        const nt::RunResult r =
            run({arg}, {{"QT_QPA_PLATFORM", "offscreen"}, {"NINEFOLD_QUIT_AFTER_FIRST_PAINT", "1"}});
        EXPECT_EQ(r.exitCode, 2) << arg;
        EXPECT_EQ(r.out, "") << arg << ": no window was to be painted";
        EXPECT_NE(r.err.find(name() + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(": " + arg + "\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: " + name() + " [--help | --version]\n"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Without any display, an argument of the program's own is refused with the usage, before Qt would
// need a display (and abort).
TEST_P(CommandLine, OtherArgumentsAreRefusedWithoutADisplay) {
    for (const std::string arg : {"--bogus", "data.txt"}) {
        const nt::RunResult r = run({"-style", "fusion", arg}, no_display());
        EXPECT_EQ(r.exitCode, 2) << arg << ": " << r.err;
        EXPECT_EQ(r.out, "") << arg;
        EXPECT_EQ(r.err.rfind(name() + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(": " + arg + "\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: " + name() + " [--help | --version]\n"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// "--version" gives the version that the program's caption shows ("Quillet, ver. 1.05"); a program
// whose caption shows none gives the suite's.
TEST_P(CommandLine, VersionIsTheOneTheCaptionShows) {
    static const std::map<std::string, std::string> captionVersion = {
        {"quillet", "1.05"},   {"marrowby", "1.04"},     {"fennick", "1.04"},
        {"oxbrind", "1.02"},   {"dallowen", "1.02"},     {"sorvane", "1.02"},
        {"kettridge", "1.02"}, {"pellamy", "1.18.1.12"}, {"wistrel", ""}};
    const auto it = captionVersion.find(name());
    ASSERT_NE(it, captionVersion.end()) << "a program without its caption's version in this table";
    const std::string suite = NINEFOLD_VERSION;
    const std::string version = it->second.empty() ? suite : it->second;
    EXPECT_EQ(run({"--version"}, no_display()).out, name() + " " + version + " (Ninefold " + suite + ")\n");
}

// Qt's own options are Qt's: the program starts with them and paints its window.
TEST_P(CommandLine, QtsOwnOptionsStartTheProgram) {
    const nt::RunResult r =
        run({"-platform", "offscreen", "-style", "fusion"},
            {{"QT_QPA_PLATFORM", std::nullopt}, {"NINEFOLD_QUIT_AFTER_FIRST_PAINT", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The first window painted: the main window, or a box it opened at start (a missing file here).
    EXPECT_EQ(r.out.rfind("painted ", 0), 0u) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLine, ::testing::ValuesIn(ninefold::testing::programs()),
                         [](const auto &info) { return info.param.name; });

} // namespace
