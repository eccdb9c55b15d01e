// Programs ended another way than their close box, as processes: a signal (SIGTERM at logout,
// SIGHUP when the terminal closes, SIGINT), a second signal while the saves run, and the session
// manager's request to save and quit. Each writes what its close would write (sorvane: what its
// open notes and settings windows write when closed) and ends with the
// signal's own status; kettridge, whose close asks, keeps the files' previous bytes and says so at
// its next start. The programs are the probe of session_end_probe.cpp: their own windows and start,
// with a change made as a user would make it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <ostream>
#include <string>

#include "session_end_cases.h"
#include "testing/files.h"
#include "testing/process.h"

namespace {

using namespace std::chrono_literals;
using ninefold::testing::Process;
using ninefold::testing::read_file;
using ninefold::testing::TempDir;
using ninefold::testing::session_end::expect_written;
using ninefold::testing::session_end::kCrlf;
namespace fs = std::filesystem;

fs::path prepared(const std::string &program, const TempDir &dir) {
    return ninefold::testing::session_end::prepared(program, dir.path());
}

struct Probe {
    TempDir logs;
    std::unique_ptr<Process> process;

    Probe(const std::string &program, const fs::path &folder,
          std::map<std::string, std::optional<std::string>> more = {}) {
        more["NINEFOLD_END_PROBE"] = program;
        process =
            std::make_unique<Process>(ninefold::testing::ProcessOptions{{NINEFOLD_END_PROBE_PATH},
                                                                        ninefold::testing::environment(more),
                                                                        folder,
                                                                        logs.path() / "out",
                                                                        logs.path() / "err",
                                                                        {}});
    }
    std::string out() const { return read_file(logs.path() / "out"); }
    bool waits_for(const std::string &line) const {
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            if (out().find(line + "\n") != std::string::npos)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Ended by these signals, sent one after the other at once: the signal that ended it.
    int end_by(std::initializer_list<int> signals) {
        for (int sig : signals)
            ::kill(process->pid(), sig);
        if (!process->wait(20s))
            return -1;
        return process->end_signal();
    }
};

struct Case {
    std::string program;
    int sig;
    friend void PrintTo(const Case &c, std::ostream *os) { *os << c.program << " " << strsignal(c.sig); }
};

class EndedBySignal : public ::testing::TestWithParam<Case> {};

TEST_P(EndedBySignal, WritesWhatTheCloseWouldAndEndsWithTheSignal) {
    const Case c = GetParam();
    TempDir dir;
    const fs::path folder = prepared(c.program, dir);
    Probe probe(c.program, folder);
    ASSERT_TRUE(probe.waits_for("changed")) << probe.out();
    EXPECT_EQ(probe.end_by({c.sig}), c.sig) << probe.out();
    expect_written(c.program, folder);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, EndedBySignal,
    ::testing::Values(Case{"wistrel", SIGTERM}, Case{"wistrel", SIGHUP}, Case{"wistrel", SIGINT},
                      Case{"oxbrind", SIGTERM}, Case{"oxbrind", SIGHUP}, Case{"oxbrind", SIGINT},
                      Case{"kettridge", SIGTERM}, Case{"kettridge", SIGHUP}, Case{"kettridge", SIGINT},
                      Case{"sorvane", SIGTERM}, Case{"sorvane", SIGHUP}),
    [](const auto &info) { return info.param.program + "_" + std::to_string(info.param.sig); });

// A second signal, sent back to back with the first, and a third raised from inside the saves cut
// nothing short: every file is written, and the first signal the process took gives the status (of
// two pending at once, the kernel hands over the lower number first).
TEST(EndedBySignal, ASecondSignalDuringTheSavesCutsNothingShort) {
    for (const std::string program : {"wistrel", "oxbrind", "kettridge"}) {
        SCOPED_TRACE(program);
        TempDir dir;
        const fs::path folder = prepared(program, dir);
        Probe probe(program, folder, {{"NINEFOLD_END_PROBE_SIGNAL", std::to_string(SIGINT)}});
        ASSERT_TRUE(probe.waits_for("changed")) << probe.out();
        const int status = probe.end_by({SIGTERM, SIGHUP});
        EXPECT_TRUE(status == SIGTERM || status == SIGHUP) << status;
        expect_written(program, folder);
    }
}

// A write to a display that has gone raises SIGPIPE: it must not end the program before the loss of
// the display is seen and the files are written.
TEST(EndedBySignal, SigpipeDoesNotEndTheProgram) {
    TempDir dir;
    const fs::path folder = prepared("wistrel", dir);
    Probe probe("wistrel", folder);
    ASSERT_TRUE(probe.waits_for("changed")) << probe.out();
    ::kill(probe.process->pid(), SIGPIPE);
    EXPECT_FALSE(probe.process->wait(300ms)) << "ended by SIGPIPE";
    EXPECT_EQ(probe.end_by({SIGTERM}), SIGTERM);
    expect_written("wistrel", folder);
}

TEST(EndedBySessionManager, SavesAndQuits) {
    for (const std::string program : {"wistrel", "oxbrind", "kettridge", "sorvane"}) {
        SCOPED_TRACE(program);
        TempDir dir;
        const fs::path folder = prepared(program, dir);
        Probe probe(program, folder, {{"NINEFOLD_END_PROBE_COMMIT", "1"}});
        EXPECT_EQ(probe.process->wait(20s), std::optional<int>(0)) << probe.out();
        expect_written(program, folder);
    }
}

// Kettridge's close asks before it writes: at the next start it says which backups the end kept.
TEST(EndedBySignal, KettridgeSaysAtItsNextStartWhatWasKept) {
    TempDir dir;
    const fs::path folder = prepared("kettridge", dir);
    {
        Probe probe("kettridge", folder);
        ASSERT_TRUE(probe.waits_for("changed")) << probe.out();
        EXPECT_EQ(probe.end_by({SIGTERM}), SIGTERM);
    }
    Probe next("kettridge", folder, {{"NINEFOLD_END_PROBE_CHANGE", "0"}});
    const std::string told = "message: Kettridge was ended before its window was closed";
    EXPECT_TRUE(next.waits_for("\"data/data.ktg.bak\".")) << next.out();
    const std::string out = next.out();
    EXPECT_NE(out.find(told), std::string::npos) << out;
    EXPECT_NE(out.find("\"data/USD.ktg\" was saved without the question its program asks at closing"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(folder / "kettridge.ended.txt")); // told once
    EXPECT_EQ(read_file(folder / "data/USD.ktg"), "new notes" + kCrlf);
}

} // namespace
