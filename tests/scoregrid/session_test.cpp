/*
 * Runs whole start-ups and closings of a Session over real files and checks which files get
 * written, which are left alone and what is reported. Tests write the settings and data files
 * under the names the profile gives, take the start-up steps in order, and read the files back
 * after close(). The Session carries state from one step to the next: settings lines that were not
 * read, a data file that could not be read, and whether a close has already been held up. A second
 * close() on the same Session may therefore answer differently from the first.
 */
#include "scoregrid/session.h"

#include <gtest/gtest.h>

#include "support.h"
#include "textfile/textfile.h"

namespace scoregrid {
namespace {

using namespace scoregrid::testing;
namespace fs = std::filesystem;

class Lifecycle : public ::testing::TestWithParam<const Profile *> {
  protected:
    const Profile &p = *GetParam();
    CurrentTempDir dir;
    Session session{p};

    // What an untouched table saves: nine lines, one for each column from 2 to 10, holding one
    // comma for each indicator row and no text.
    std::string emptyData() const {
        return crlf(std::vector<std::string>(9, std::string(p.indicator_rows(), ',')));
    }
    std::string settings(bool saveOnClose, bool loadOnStartup) const {
        std::vector<std::string> l = {
            saveOnClose ? "TRUE" : "FALSE", loadOnStartup ? "TRUE" : "FALSE", "45", "20", "2", "180"};
        if (p.hasTextOffset)
            l.push_back("0");
        l.push_back("FALSE");
        return crlf(l);
    }
    // The start-up steps in their order.
    void start() {
        // Widths and heights come from the settings, so these are read before the table is set up.
        // The swallowed FileError is not lost: tests ask data_file_kept() or the result of close()
        // afterwards.
        session.init_titles();
        session.load_settings();
        session.setup_table();
        if (session.vars.settings.loadOnStartup) {
            try {
                session.load_startup_data();
            } catch (const textfile::FileError &) {
            }
        }
    }
    // Column 3 is used because the data files here put their text in column 2 or 5, so a loaded
    // cell is not overwritten. After this the table holds a judgement that closing could lose.
    void judge() { session.table.set_cell(3, 1, p.plusWords[0]); }
};

TEST_P(Lifecycle, TitlesAndCaptions) {
    session.init_titles();
    EXPECT_EQ(session.vars.s_ver, "1.02");
    EXPECT_EQ(session.caption(), p.title + ", version 1.02");
    EXPECT_EQ(session.settings_caption(), p.title + ", settings:");
}

TEST_P(Lifecycle, ClosingRewritesTheSettingsAndNotTheDataWhenSoSet) {
    const std::string s =
        crlf(p.hasTextOffset ? std::vector<std::string>{"FALSE", "TRUE", "50", "22", "2", "200", "1", "FALSE"}
                             : std::vector<std::string>{"FALSE", "TRUE", "50", "22", "2", "200", "FALSE"});
    write_file(p.settingsFile, s);
    write_file(p.dataFile, "in,\r\n");
    start();
    EXPECT_EQ(session.table.cell(2, 1), "in");
    // With the file gone, the comparison below can pass only if close() writes it anew.
    fs::remove(p.settingsFile);
    const CloseResult r = session.close();
    EXPECT_EQ(r.settingsError, "");
    EXPECT_FALSE(r.keepOpen);
    EXPECT_EQ(read_file(p.settingsFile), s);
    EXPECT_EQ(read_file(p.dataFile), "in,\r\n");
}

TEST_P(Lifecycle, WithoutStartupLoadClosingOverwritesTheDataWithTheEmptyTable) {
    write_file(p.settingsFile, settings(true, false));
    write_file(p.dataFile, "in,\r\n");
    start();
    EXPECT_EQ(session.table.cell(2, 1), "");
    EXPECT_FALSE(session.close().keepOpen);
    EXPECT_EQ(read_file(p.dataFile), emptyData());
}

TEST_P(Lifecycle, FirstRunWithoutADataFileCreatesItAtClosing) {
    write_file(p.settingsFile, settings(true, true));
    session.init_titles();
    EXPECT_EQ(session.load_settings(), "");
    session.setup_table();
    try {
        session.load_startup_data();
        FAIL() << "no error";
    } catch (const textfile::FileError &e) {
        EXPECT_STREQ(e.what(), "The specified file was not found");
    }
    // A file that is not there has nothing to protect, so it does not count as kept and closing
    // may create it.
    EXPECT_FALSE(session.data_file_kept());
    judge();
    const CloseResult r = session.close();
    EXPECT_EQ(r.dataError, "");
    EXPECT_FALSE(r.dataFileKept);
    EXPECT_TRUE(fs::exists(p.dataFile));
}

TEST_P(Lifecycle, MissingSettingsAreReportedAndTheResetValuesUsed) {
    session.init_titles();
    EXPECT_EQ(session.load_settings(), "The specified file was not found");
    session.setup_table();
    EXPECT_EQ(session.table.colWidths[1], p.reset.col1Width);
    session.close();
    // reset_settings leaves checkForUpdates as it was, hence the separate line for it. The reset
    // values have saveOnAppClose on, which is why the data file is written as well.
    Settings expected;
    reset_settings(p, expected);
    expected.checkForUpdates = true;
    EXPECT_EQ(read_file(p.settingsFile), crlf(settings_lines(p, expected)));
    EXPECT_EQ(read_file(p.dataFile), emptyData());
}

TEST_P(Lifecycle, ABadSettingsLineKeepsTheLinesAfterItAtClosingUntilTheyAreChanged) {
    // A file in this profile's order; textOffset only where the profile has it.
    auto file = [&](std::vector<std::string> eight) {
        if (!p.hasTextOffset)
            eight.erase(eight.begin() + 6);
        return crlf(eight);
    };
    // The third line is a number past what an int holds, so reading stops there after two values.
    // The first line turns saving the data off, which keeps the data file out of this test.
    write_file(p.settingsFile, file({"FALSE", "TRUE", "99999999999", "22", "3", "201", "1", "FALSE"}));
    session.init_titles();
    EXPECT_EQ(session.load_settings(), "'99999999999' is not a valid integer value");
    EXPECT_TRUE(session.vars.settings.checkForUpdates) << "not read: its start-up value";
    session.setup_table();
    session.close();
    const std::string pair = std::to_string(p.reset.pairColWidth);
    EXPECT_EQ(read_file(p.settingsFile), file({"FALSE", "TRUE", pair, "22", "3", "201", "1", "FALSE"}))
        << "the bad line takes its reset value, the lines after it stay as they were";

    // Changed in the settings window: those values are written, the rest still kept.
    write_file(p.settingsFile, file({"FALSE", "TRUE", "wide", "22", "3", "201", "1", "FALSE"}));
    Session again{p};
    again.init_titles();
    again.load_settings();
    again.setup_table();
    // Both settings are named because a height press sets the text offset too. The press starts
    // from the reset height, not from the unread 22: 20 + 1 gives 21, and the offset for a height
    // of 20 is 0, which replaces the 1 in the file.
    again.settings_changed({Setting::RowHeight, Setting::TextOffset});
    change_row_heights(again.table, again.vars.settings, p, +1);
    again.settings_changed({Setting::CheckForUpdates});
    again.vars.settings.checkForUpdates = true;
    again.close();
    const std::string row = std::to_string(p.reset.rowHeight + 1);
    EXPECT_EQ(read_file(p.settingsFile), file({"FALSE", "TRUE", pair, row, "3", "201", "0", "TRUE"}));

    // A file that reads well keeps nothing from an earlier read.
    write_file(p.settingsFile, file({"TRUE", "TRUE", "45", "20", "2", "180", "0", "TRUE"}));
    EXPECT_EQ(again.load_settings(), "");
    // No settings_changed() call goes with this. After a clean read there are no kept lines to
    // stand in for the values, so 190 is written as it is.
    again.vars.settings.col1Width = 190;
    again.close();
    EXPECT_EQ(read_file(p.settingsFile), file({"TRUE", "TRUE", "45", "20", "2", "190", "0", "TRUE"}));
}

TEST_P(Lifecycle, ATableNeverSetUpIsNeverWritten) {
    write_file(p.settingsFile, settings(true, true));
    write_file(p.dataFile, "in,\r\n");
    session.init_titles();
    session.load_settings();
    // Saving is on here, yet without setup_table() there are no cells that could stand for the
    // user's data, so close() reports no error and leaves the file.
    const CloseResult r = session.close();
    EXPECT_EQ(r.dataError, "");
    EXPECT_EQ(read_file(p.dataFile), "in,\r\n");
}

TEST_P(Lifecycle, ADataFileThatCouldNotBeReadIsLeftAlone) {
    write_file(p.settingsFile, settings(true, true));
    fs::create_symlink(p.dataFile, p.dataFile); // there, but cannot be opened
    start();
    EXPECT_TRUE(session.data_file_kept());
    judge();
    CloseResult r = session.close();
    EXPECT_TRUE(r.dataFileKept);
    EXPECT_TRUE(r.keepOpen) << "the judgements are nowhere else";
    r = session.close();
    EXPECT_TRUE(r.dataFileKept);
    EXPECT_FALSE(r.keepOpen) << "the second close ends the program";
    EXPECT_TRUE(fs::is_symlink(p.dataFile));
    EXPECT_TRUE(fs::exists(p.settingsFile));
}

// A data file from the Windows version goes back in Windows-1252, so that it still reads there.
TEST_P(Lifecycle, ADataFileFromWindowsKeepsItsEncoding) {
    write_file(p.settingsFile, settings(true, true));
    // The byte E9 followed by a comma is not valid UTF-8, so the file is taken as Windows-1252,
    // where E9 is an accented e and 80 is the euro sign. Lines map to columns from 2 on, so the
    // fourth line fills column 5.
    write_file(p.dataFile, "caf\xE9,\r\n\r\n\r\n\x80uro,\r\n");
    start();
    EXPECT_EQ(session.table.cell(2, 1), "caf\xC3\xA9");
    EXPECT_EQ(session.table.cell(5, 1), "\xE2\x82\xACuro");
    judge();
    EXPECT_EQ(session.close().dataError, "");
    const std::string bytes = read_file(p.dataFile);
    EXPECT_EQ(bytes.substr(0, 5), "caf\xE9,");
    EXPECT_NE(bytes.find("\r\n\x80uro,"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(p.plusWords[0]), std::string::npos);
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << "no UTF-8 in the file";
}

// Data and settings in UTF-16 with its byte-order mark are read and go back in UTF-16; UTF-16 data
// cut in the middle of a character is not read, and is left alone at closing.
TEST_P(Lifecycle, Utf16FilesKeepTheirEncodingAndACutOneIsLeftAlone) {
    const auto utf16 = [](const std::string &ascii) {
        // The result starts with the two-byte mark, so three characters make 2 + 6 = 8 bytes.
        return textfile::encode_whole({ascii, textfile::Encoding::Utf16LE});
    };
    write_file(p.settingsFile, utf16(settings(true, true)));
    write_file(p.dataFile, utf16("in,\r\n"));
    start();
    EXPECT_TRUE(session.vars.settings.loadOnStartup);
    EXPECT_EQ(session.table.cell(2, 1), "in");
    judge();
    const CloseResult r = session.close();
    EXPECT_EQ(r.settingsError, "");
    EXPECT_EQ(r.dataError, "");
    EXPECT_EQ(read_file(p.settingsFile), utf16(settings(true, true)));
    const std::string data = read_file(p.dataFile);
    EXPECT_EQ(data.substr(0, 8), utf16("in,")) << "UTF-16 kept";
    // The mark stands only at the start of the file, so it is cut from the word before searching
    // for it further in.
    EXPECT_NE(data.find(utf16(p.plusWords[0]).substr(2)), std::string::npos);

    // The whole text takes 2 + 10 = 12 bytes. The first nine hold the mark, the three characters
    // of "in," and one byte of the next character.
    const std::string cut = utf16("in,\r\n").substr(0, 9);
    write_file(p.dataFile, cut);
    Session next{p}; // the next start
    std::string message;
    next.init_titles();
    next.load_settings();
    next.setup_table();
    try {
        next.load_startup_data();
    } catch (const textfile::FileError &e) {
        message = e.what();
    }
    EXPECT_EQ(message,
              "The file \"" + p.dataFile +
                  "\" is UTF-16 text that cannot be read whole: it ends in the middle of a character (an odd "
                  "byte at its end)");
    EXPECT_TRUE(next.data_file_kept());
    next.table.set_cell(3, 1, p.plusWords[0]);
    EXPECT_TRUE(next.close().dataFileKept);
    EXPECT_EQ(read_file(p.dataFile), cut);
}

TEST_P(Lifecycle, AnOversizedDataFileIsRefusedAndLeftAlone) {
    write_file(p.settingsFile, settings(true, true));
    write_file(p.dataFile, "");
    // Makes the file one byte longer than the limit without writing its content. The message says
    // 65 MB because the size is rounded up to whole megabytes.
    fs::resize_file(p.dataFile, textfile::kMaxFileBytes + 1);
    session.init_titles();
    session.load_settings();
    session.setup_table();
    try {
        session.load_startup_data();
        ADD_FAILURE() << "the file was read";
    } catch (const textfile::Error &e) {
        EXPECT_EQ(std::string(e.what()),
                  "The file \"" + p.dataFile + "\" is too large to read (65 MB; at most 64 MB)");
    }
    EXPECT_TRUE(session.data_file_kept());
    judge();
    EXPECT_TRUE(session.close().dataFileKept);
    EXPECT_EQ(fs::file_size(p.dataFile), textfile::kMaxFileBytes + 1);
}

TEST_P(Lifecycle, AFailedDataSaveKeepsTheWindowOpenOnceAndTheOldFileWhole) {
    write_file(p.settingsFile, settings(true, true));
    write_file(p.dataFile, "in,\r\n");
    // Without the write bit the save fails while reading still works. This holds for an ordinary
    // user; root may write all the same.
    fs::permissions(p.dataFile, fs::perms::owner_read);
    start();
    judge();
    CloseResult r = session.close();
    EXPECT_EQ(r.dataError, "File access denied");
    EXPECT_TRUE(r.keepOpen);
    r = session.close();
    EXPECT_EQ(r.dataError, "File access denied");
    EXPECT_FALSE(r.keepOpen);
    EXPECT_EQ(read_file(p.dataFile), "in,\r\n");
}

TEST_P(Lifecycle, AFailedSaveOfAnEmptyTableLosesNothingAndCloses) {
    write_file(p.settingsFile, settings(true, false));
    write_file(p.dataFile, "in,\r\n");
    fs::permissions(p.dataFile, fs::perms::owner_read);
    start();
    const CloseResult r = session.close();
    EXPECT_EQ(r.dataError, "File access denied");
    // With loading off and no judgement made, the table has nothing to lose, so even the first
    // close goes through.
    EXPECT_FALSE(r.keepOpen);
}

TEST_P(Lifecycle, AFailedSettingsSaveStillWritesTheData) {
    write_file(p.settingsFile, settings(true, false));
    fs::permissions(p.settingsFile, fs::perms::owner_read);
    start();
    judge();
    const CloseResult r = session.close();
    EXPECT_EQ(r.settingsError, "File access denied");
    EXPECT_EQ(r.dataError, "");
    // A settings error is reported, but it neither stops the data save nor holds the window open.
    EXPECT_FALSE(r.keepOpen);
    EXPECT_EQ(read_file(p.settingsFile), settings(true, false));
    EXPECT_NE(read_file(p.dataFile).find(p.plusWords[0]), std::string::npos);
}

TEST_P(Lifecycle, ShippedFilesHoldTheResetValuesAndAnEmptyTable) {
    const fs::path dist = shipped_folder(p);
    // The shipped files must match, byte for byte, what a first start without files writes when
    // closed.
    Settings expected;
    reset_settings(p, expected);
    expected.checkForUpdates = true;
    EXPECT_EQ(read_file((dist / p.settingsFile).string()), crlf(settings_lines(p, expected)));
    EXPECT_EQ(read_file((dist / p.dataFile).string()), emptyData());
}

INSTANTIATE_TEST_SUITE_P(Both, Lifecycle, ::testing::ValuesIn(both_profiles()), profile_name);

} // namespace
} // namespace scoregrid
