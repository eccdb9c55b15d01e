// The command line: "--help" and "--version" answered before the application is made, and what Qt
// leaves of the arguments refused with the usage.
#include <gtest/gtest.h>

#include "forms/command_line.h"

namespace {

// Two functions are checked, each taking the arguments and a program's description and returning
// an optional reply with exit code, output text and error text. The first looks at the arguments
// before the application exists and answers help or version requests; the second judges what
// remains once Qt has taken its own options. An empty reply from either means that the program
// goes on.
const forms::About kAbout{"sorvane", "1.02", "Economic-cycle board."};
// The empty version is the case in which the suite's version stands in for the program's own.
const forms::About kNoOwnVersion{"quillet", "", "Toss simulator."};

TEST(CommandLine, VersionIsOneLineWithTheNameAndVersion) {
    const auto reply = forms::answer_before_start({"--version"}, kAbout);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->exitCode, 0);
    EXPECT_EQ(reply->out, "sorvane 1.02 (Ninefold " + forms::suite_version() + ")\n");
    EXPECT_EQ(reply->err, "");
    // A program without a version of its own carries the suite's.
    EXPECT_EQ(forms::answer_before_start({"--version"}, kNoOwnVersion)->out,
              "quillet " + forms::suite_version() + " (Ninefold " + forms::suite_version() + ")\n");
}

TEST(CommandLine, HelpShowsTheUsageAndTheOptions) {
    for (const char *asked : {"--help", "-h"}) {
        const auto reply = forms::answer_before_start({asked}, kAbout);
        ASSERT_TRUE(reply) << asked;
        EXPECT_EQ(reply->exitCode, 0);
        // Searching backwards from position 0 can match at 0 alone, so this tests how the text
        // starts without scanning the rest.
        EXPECT_EQ(reply->out.rfind("Usage: sorvane [--help | --version]\nEconomic-cycle board.\n", 0), 0u)
            << reply->out;
        EXPECT_NE(reply->out.find("  --version"), std::string::npos);
        EXPECT_NE(reply->out.find("ninefold-launch sorvane"), std::string::npos);
        EXPECT_EQ(reply->err, "");
    }
}

TEST(CommandLine, WhichArgumentsAreAnsweredBeforeTheStart) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> answered; // the start of the text on standard output
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{"-style", "fusion"}, std::nullopt}, // Qt's own
        {{"--bogus"}, std::nullopt},          // refused once Qt has taken its own
        {{"-platform", "offscreen", "--version"}, "sorvane 1.02"},
        {{"--version", "--help"}, "sorvane 1.02"}, // the first counts
        {{"--help", "--version"}, "Usage: "},
        {{"--", "--help"}, std::nullopt}, // after "--" nothing is an option
    };
    for (const Case &c : cases) {
        const auto reply = forms::answer_before_start(c.args, kAbout);
        const std::string shown = ::testing::PrintToString(c.args);
        // Presence is compared first and a mismatch ends the test, so the expected text is read
        // below just where there is one.
        ASSERT_EQ(reply.has_value(), c.answered.has_value()) << shown;
        if (reply) {
            EXPECT_EQ(reply->out.rfind(*c.answered, 0), 0u) << shown << ": " << reply->out;
        }
    }
}

TEST(CommandLine, WhatQtLeavesIsRefusedWithTheUsage) {
    EXPECT_FALSE(forms::refuse_left_over({}, kAbout));
    EXPECT_FALSE(forms::refuse_left_over({"--"}, kAbout));
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "sorvane: unknown option: --bogus"},
        {{"-x", "file.txt"}, "sorvane: unknown option: -x"},
        {{"file.txt"}, "sorvane: unexpected argument: file.txt"},
        {{"-"}, "sorvane: unexpected argument: -"},
        {{"--", "--help"}, "sorvane: unexpected argument: --help"},
    };
    for (const Case &c : cases) {
        const auto reply = forms::refuse_left_over(c.args, kAbout);
        ASSERT_TRUE(reply) << c.firstLine;
        EXPECT_EQ(reply->exitCode, 2);
        EXPECT_EQ(reply->out, "");
        EXPECT_EQ(reply->err,
                  c.firstLine + "\nUsage: sorvane [--help | --version]\nTry \"sorvane --help\" for more.\n");
    }
}

// Qt's own options are left out before the application is made, so the rest is judged without a
// display; what is not Qt's stays in its place.
TEST(CommandLine, QtsOwnOptionsAreTakenOutBeforeTheStart) {
    using Args = std::vector<std::string>;
    const std::vector<std::pair<Args, Args>> cases = {
        {{}, {}},
        {{"-platform", "offscreen", "-style", "fusion"}, {}},
        {{"--platform", "xcb", "-style=fusion", "--reverse", "-display", ":1"}, {}},
        {{"-qwindowgeometry", "200x100+0+0", "-widgetcount", "-qmljsdebugger=port:1"}, {}},
        {{"--bogus"}, {"--bogus"}},
        {{"-platform", "offscreen", "data.txt"}, {"data.txt"}},
        {{"-reverse", "-x", "-style"}, {"-x", "-style"}}, // an option's value missing at the end
        {{"-platform", "--bogus"}, {}},                   // "--bogus" is the platform's name here
        {{"--", "-reverse"}, {"--", "-reverse"}},         // after "--" nothing is an option
        {{"-stylefusion", "-reversed"}, {"-stylefusion", "-reversed"}},
    };
    for (const auto &[args, left] : cases)
        EXPECT_EQ(forms::without_qt_options(args), left) << ::testing::PrintToString(args);
}

} // namespace
