/*
 * Checks the settings file, in which each line is one value whose meaning comes only from its
 * position. load_settings stores values one at a time and throws at the first line it cannot read,
 * while load_settings_or_defaults returns that message and fills what was not read with reset
 * values. save_settings writes the lines back in one fixed spelling.
 */
#include "scoregrid/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support.h"
#include "textfile/textfile.h"

namespace scoregrid {
namespace {

using namespace scoregrid::testing;

class SettingsFile : public ::testing::TestWithParam<const Profile *> {
  protected:
    const Profile &p = *GetParam();
    TempDir dir;
    std::string path = dir.file(p.settingsFile);

    // A file in this profile's line order; textOffset only where the profile has it.
    std::vector<std::string> lines(std::vector<std::string> eight) const {
        // Entry 6 is textOffset; without it the entry after it moves up, as in dallowen's
        // seven-line file.
        if (!p.hasTextOffset)
            eight.erase(eight.begin() + 6);
        return eight;
    }
};

TEST_P(SettingsFile, ReadsAndWritesBackTheSameLines) {
    const std::string bytes = crlf(lines({"FALSE", "TRUE", "50", "22", "2", "200", "1", "FALSE"}));
    write_file(path, bytes);
    Settings s;
    load_settings(p, s, path);
    EXPECT_FALSE(s.saveOnAppClose);
    EXPECT_TRUE(s.loadOnStartup);
    EXPECT_EQ(s.pairColWidth, 50);
    EXPECT_EQ(s.rowHeight, 22);
    EXPECT_EQ(s.col0Width, 2);
    EXPECT_EQ(s.col1Width, 200);
    EXPECT_EQ(s.textOffset, p.hasTextOffset ? 1 : 0);
    EXPECT_FALSE(s.checkForUpdates);

    std::filesystem::remove(path);
    save_settings(p, s, path);
    EXPECT_EQ(read_file(path), bytes);
}

TEST_P(SettingsFile, BooleansInAnyCaseOrAsNumbersAreWrittenBackAsTrueFalse) {
    // The 7 is read as true and comes back as TRUE, and a 0 as FALSE, so the spelling in the file
    // is not kept. Negative widths such as -5 are accepted.
    write_file(path, crlf(lines({"true", "fAlSe", "-5", "0", "0", "0", "-1", "7"})));
    Settings s;
    load_settings(p, s, path);
    save_settings(p, s, path);
    EXPECT_EQ(read_file(path), crlf(lines({"TRUE", "FALSE", "-5", "0", "0", "0", "-1", "TRUE"})));

    write_file(path, crlf(lines({"True", "0", "1", "1", "1", "1", "1", "FALSE"})));
    load_settings(p, s, path);
    EXPECT_TRUE(s.saveOnAppClose);
    EXPECT_FALSE(s.loadOnStartup);
}

TEST_P(SettingsFile, GeometryValuesAreKeptWithinTenThousandPixels) {
    // Two of these numbers are the limits of a 32-bit int: they can still be read and are then
    // brought to the nearer end of the range. 10000 is the end itself and passes unchanged. In
    // dallowen -20000 is dropped, so its textOffset stays 0.
    write_file(
        path, crlf(lines({"TRUE", "TRUE", "2147483647", "99999", "-2147483648", "10000", "-20000", "TRUE"})));
    Settings s;
    load_settings(p, s, path);
    EXPECT_EQ(s.pairColWidth, 10000);
    EXPECT_EQ(s.rowHeight, 10000);
    EXPECT_EQ(s.col0Width, -10000);
    EXPECT_EQ(s.col1Width, 10000);
    EXPECT_EQ(s.textOffset, p.hasTextOffset ? -10000 : 0);
    save_settings(p, s, path);
    EXPECT_EQ(read_file(path),
              crlf(lines({"TRUE", "TRUE", "10000", "10000", "-10000", "10000", "-10000", "TRUE"})));
}

TEST_P(SettingsFile, NothingAfterTheLastSettingIsRead) {
    auto l = lines({"TRUE", "TRUE", "45", "20", "2", "180", "0", "TRUE"});
    // Becomes the ninth line in oxbrind and the eighth in dallowen, just past checkForUpdates.
    l.push_back("garbage");
    write_file(path, crlf(l));
    Settings s;
    EXPECT_NO_THROW(load_settings(p, s, path));
    EXPECT_TRUE(s.checkForUpdates);
}

// A bad line stops the reading there: earlier lines keep their new values, later ones what they had.
struct BadCase {
    const char *name;
    std::vector<std::string> eight; // in oxbrind's order
    std::string message;
    int storedBeforeFailure; // how many of saveOnAppClose, loadOnStartup, pairColWidth were stored
};

class BadSettings : public ::testing::TestWithParam<std::tuple<const Profile *, BadCase>> {};

TEST_P(BadSettings, ReportTheLineAndKeepEarlierValues) {
    const Profile &p = *std::get<0>(GetParam());
    const BadCase &k = std::get<1>(GetParam());
    TempDir dir;
    const std::string path = dir.file(p.settingsFile);
    std::vector<std::string> l = k.eight;
    // A case with six lines or fewer ends before textOffset, so nothing is taken out and the erase
    // stays in range.
    if (!p.hasTextOffset && l.size() > 6)
        l.erase(l.begin() + 6);
    write_file(path, crlf(l));

    Settings s;
    // A value that none of the cases holds, so 99 afterwards means the third line was not stored.
    // With "abc" on line three, two values are stored and 99 stays; with "2x" on line four, three
    // are stored and it becomes 45.
    s.pairColWidth = 99;
    try {
        load_settings(p, s, path);
        FAIL() << "no error";
    } catch (const textfile::Error &e) {
        EXPECT_EQ(std::string(e.what()), k.message);
    }
    // saveOnAppClose starts as false and the first line is TRUE wherever it is good, so true here
    // means it was stored.
    EXPECT_EQ(s.saveOnAppClose, k.storedBeforeFailure >= 1);
    EXPECT_EQ(s.pairColWidth, k.storedBeforeFailure >= 3 ? 45 : 99);
}

// Runs the six cases with both profiles, twelve tests. A line past the end of the file reads as
// empty text, so a short file fails with '' at its next line: as an integer for the fifth line, as
// a boolean for the first. In BinaryLine the byte FF is not valid UTF-8 and is shown as its
// Windows-1252 letter, while the control byte is shown as an escape.
INSTANTIATE_TEST_SUITE_P(
    Both, BadSettings,
    ::testing::Combine(
        ::testing::ValuesIn(both_profiles()),
        ::testing::Values(
            BadCase{"BadBoolean", {"yes", "TRUE", "45"}, "'yes' is not a valid boolean value", 0},
            BadCase{"BadInteger", {"TRUE", "TRUE", "abc"}, "'abc' is not a valid integer value", 2},
            BadCase{"BadIntegerAfterAGoodOne",
                    {"TRUE", "TRUE", "45", "2x"},
                    "'2x' is not a valid integer value",
                    3},
            BadCase{"ShortFile", {"TRUE", "TRUE", "45", "20"}, "'' is not a valid integer value", 3},
            BadCase{"EmptyFile", {}, "'' is not a valid boolean value", 0},
            BadCase{"BinaryLine", {"TRUE", "\x01\xFF"}, "'\\x01\xC3\xBF' is not a valid boolean value", 1})),
    [](const auto &info) {
        return std::get<0>(info.param)->title + std::string(std::get<1>(info.param).name);
    });

TEST_P(SettingsFile, MissingFileIsNotFound) {
    Settings s;
    try {
        load_settings(p, s, path);
        FAIL() << "no error";
    } catch (const textfile::FileError &e) {
        EXPECT_STREQ(e.what(), "The specified file was not found");
    }
    // A file that cannot be opened changes no value.
    EXPECT_EQ(s, Settings{});
}

TEST_P(SettingsFile, SaveToReadOnlyFileIsDenied) {
    write_file(path, "old");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    Settings s;
    reset_settings(p, s);
    try {
        save_settings(p, s, path);
        FAIL() << "no error";
    } catch (const textfile::FileError &e) {
        EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_EQ(read_file(path), "old");
}

// ---- Start-up reading with a fallback ------------------------------------------------------

TEST_P(SettingsFile, StartupReadOfAGoodFileReportsNothing) {
    write_file(path, crlf(lines({"FALSE", "FALSE", "50", "22", "3", "200", "1", "FALSE"})));
    Settings s;
    EXPECT_EQ(load_settings_or_defaults(p, s, path), "");
    EXPECT_EQ(s.col0Width, 3);
    EXPECT_FALSE(s.checkForUpdates);
}

TEST_P(SettingsFile, StartupReadOfAMissingFileTakesTheResetValuesWithChecksOn) {
    Settings s;
    EXPECT_EQ(load_settings_or_defaults(p, s, path), "The specified file was not found");
    Settings expected;
    reset_settings(p, expected);
    expected.checkForUpdates = true;
    EXPECT_EQ(s, expected);
}

TEST_P(SettingsFile, StartupReadOfABadLineKeepsWhatWasReadAndResetsTheRest) {
    // Three values are read and the fourth fails. rowHeight and the geometry after it take reset
    // values, and checkForUpdates comes out on.
    write_file(path, crlf({"FALSE", "FALSE", "60", "bad"}));
    Settings s;
    EXPECT_EQ(load_settings_or_defaults(p, s, path), "'bad' is not a valid integer value");
    EXPECT_FALSE(s.saveOnAppClose);
    EXPECT_FALSE(s.loadOnStartup);
    EXPECT_EQ(s.pairColWidth, 60);
    EXPECT_EQ(s.rowHeight, 20);
    EXPECT_EQ(s.col0Width, p.reset.col0Width);
    EXPECT_EQ(s.col1Width, p.reset.col1Width);
    EXPECT_EQ(s.textOffset, 0);
    EXPECT_TRUE(s.checkForUpdates);
}

INSTANTIATE_TEST_SUITE_P(Both, SettingsFile, ::testing::ValuesIn(both_profiles()), profile_name);

TEST(SettingsLines, OxbrindHasEightAndDallowenSeven) {
    Settings s;
    reset_settings(oxbrind::profile(), s);
    // Set after the reset, which puts textOffset back to 0. checkForUpdates is not touched by a
    // reset, so the TRUE set here is still there for dallowen below.
    s.textOffset = 3;
    s.checkForUpdates = true;
    EXPECT_THAT(settings_lines(oxbrind::profile(), s),
                ::testing::ElementsAre("TRUE", "TRUE", "45", "20", "2", "180", "3", "TRUE"));
    reset_settings(dallowen::profile(), s);
    EXPECT_THAT(settings_lines(dallowen::profile(), s),
                ::testing::ElementsAre("TRUE", "TRUE", "45", "20", "85", "170", "TRUE"));
}

} // namespace
} // namespace scoregrid
