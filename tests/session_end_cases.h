#pragma once
// The programs the session-end tests run (through tests/session_end_probe.cpp), each in a folder of
// its own prepared here, and what each one's close would have written after the probe's change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/files.h"

namespace ninefold::testing::session_end {

namespace fs = std::filesystem;

inline const std::string kCrlf = "\r\n";

// What each program's close would have written after the probe's change, checked on disk.
inline void expect_written(const std::string &program, const fs::path &folder) {
    if (program == "wistrel") {
        EXPECT_EQ(read_file(folder / "state.dta"), "EURUSD,Up trend - volatile" + kCrlf);
    } else if (program == "oxbrind") {
        const std::string settings = read_file(folder / "settings.oxb");
        EXPECT_NE(settings, read_file(fs::path(NINEFOLD_DIST_DIR) / "oxbrind/settings.oxb"));
        EXPECT_NE(settings.find("FALSE"), std::string::npos) << settings; // "Check for updates" unticked
        EXPECT_EQ(read_file(folder / "data.oxb").rfind("in,", 0), 0u) << read_file(folder / "data.oxb");
    } else if (program == "sorvane") {
        EXPECT_EQ(read_file(folder / "settings.sorv"), "FALSE" + kCrlf);
        int notes = 0;
        for (const auto &entry : fs::directory_iterator(folder / "data"))
            notes += read_file(entry.path()) == "typed" + kCrlf;
        EXPECT_EQ(notes, 1);
    } else {
        const std::string shipped = read_file(fs::path(NINEFOLD_DIST_DIR) / "kettridge/data/data.ktg");
        EXPECT_NE(read_file(folder / "data/data.ktg"), shipped);
        EXPECT_EQ(read_file(folder / "data/data.ktg.bak"), shipped);
        EXPECT_EQ(read_file(folder / "data/USD.ktg"), "new notes" + kCrlf);
        EXPECT_EQ(read_file(folder / "data/USD.ktg.bak"), "old notes" + kCrlf);
        const std::string left = read_file(folder / "kettridge.ended.txt");
        EXPECT_NE(left.find("\"data/data.ktg.bak\""), std::string::npos) << left;
        EXPECT_NE(left.find("\"data/USD.ktg.bak\""), std::string::npos) << left;
    }
}

// The folder of a program under base, with what it finds there at its start: the shipped files
// (none for wistrel, which starts without a "state.dta"), and kettridge's notes for USD.
inline fs::path prepared(const std::string &program, const fs::path &base) {
    const fs::path folder = base / program;
    if (program != "wistrel")
        ninefold::testing::seed_shipped_files(NINEFOLD_DIST_DIR, program, folder);
    else
        fs::create_directories(folder);
    if (program == "kettridge")
        write_file(folder / "data/USD.ktg", "old notes" + kCrlf);
    return folder;
}

} // namespace ninefold::testing::session_end
