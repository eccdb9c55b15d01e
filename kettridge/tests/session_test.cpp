// kettridge's file steps: the data file loaded and saved, kept as .bak when it could not be read, refusals.
#include "kettridge/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kettridge/board.h"
#include "support.h"
#include "testing/process.h"
#include "textfile/textfile.h"

namespace kettridge {
namespace {

namespace fs = std::filesystem;
using namespace kettridge::testing;
using ninefold::testing::crlf;
using ninefold::testing::read_file;
using ninefold::testing::write_file;

// ---- Session: the data file on disk -----------------------------------------------------------

class DataFile : public ::testing::Test {
  protected:
    // kDataFile is a relative path, so each test needs a current directory of its own. Being
    // declared first, dir is destroyed after session.
    ninefold::testing::CurrentTempDir dir;
    Session session;
    void SetUp() override { fs::create_directory("data"); }
};

TEST_F(DataFile, LoadThenSaveWritesTheSameElevenLines) {
    write_file(kDataFile, kNineStates);
    EXPECT_TRUE(session.load_data().ok);
    EXPECT_FALSE(session.unsaved());
    session.set_ver();
    EXPECT_EQ(session.caption(), "Kettridge, 1.02");
    // With the file gone, the save has to produce all eleven lines from memory. The earlier read
    // succeeded, so no backup is made.
    fs::remove(kDataFile);
    EXPECT_EQ(session.save_data().note, "");
    EXPECT_EQ(read_file(kDataFile), kNineStates);
    EXPECT_FALSE(fs::exists("data/data.ktg.bak"));
}

TEST_F(DataFile, MovesAndThePreferenceCountAsUnsavedUntilSaved) {
    write_file(kDataFile, kNineStates);
    session.load_data();
    // The board moves currencies in the session's own array, so a move shows up in unsaved()
    // without any call to the session.
    Board board(session.data.states);
    canvas::Canvas unread;
    board.draw_board(unread, 700, 400);
    board.label_click(GBP);
    board.btn_shiftRightClick();
    EXPECT_TRUE(session.unsaved());
    board.btn_shiftLeftClick();
    // unsaved() compares values and is not a flag set by moves: GBP went from 2 to 3 and back to
    // 2.
    EXPECT_FALSE(session.unsaved()); // back where it was
    board.btn_shiftLeftClick();
    EXPECT_TRUE(session.unsaved());
    EXPECT_EQ(read_file(kDataFile), kNineStates); // moving writes nothing
    session.save_data();
    EXPECT_FALSE(session.unsaved());
    EXPECT_EQ(read_file(kDataFile), crlf({"x", "TRUE", "0", "1", "1", "3", "4", "5", "6", "0", "6"}));
    session.data.checkUpdates = false;
    EXPECT_TRUE(session.unsaved());
    session.save_data();
    EXPECT_EQ(read_file(kDataFile), crlf({"x", "FALSE", "0", "1", "1", "3", "4", "5", "6", "0", "6"}));
}

TEST_F(DataFile, MissingFileIsReportedAndTheFirstSaveCreatesIt) {
    const LoadResult r = session.load_data();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("data/data.ktg"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("The specified file was not found"), std::string::npos) << r.error;
    // load_data copies data to stored_ on failure as well, so the starting values do not count as
    // a change.
    EXPECT_FALSE(session.unsaved());
    // There were no old bytes to keep, so there is nothing to tell the user.
    EXPECT_EQ(session.save_data().note, "");
    // These are RateData's initial values: an empty first line, FALSE and nine zeros.
    EXPECT_EQ(read_file(kDataFile), crlf({"", "FALSE", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(DataFile, AFileReadOnlyPartWayIsKeptAsBakBeforeTheFirstSave) {
    const std::string old = crlf({"note", "TRUE", "1", "2", "3", "oops", "5", "6", "0", "1", "2"});
    write_file(kDataFile, old);
    const LoadResult r = session.load_data();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Invalid numeric input");
    // The fourth state, "oops", stops the read. The values behind it in the file are not taken,
    // and the rest keep their initial 0.
    const States partial = {1, 2, 3, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(session.data.states, partial);
    EXPECT_FALSE(session.unsaved()); // nothing changed: closing asks nothing

    const SaveResult saved = session.save_data();
    EXPECT_NE(saved.note.find("data/data.ktg.bak"), std::string::npos) << saved.note;
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);
    // The save writes the partly read data, so the 5, 6, 0, 1 and 2 from the old file now survive
    // in the backup alone.
    EXPECT_EQ(read_file(kDataFile), crlf({"note", "TRUE", "1", "2", "3", "0", "0", "0", "0", "0", "0"}));

    // Only the first save keeps the old bytes: the file now holds what the program wrote.
    session.data.states[USD] = 4;
    // saved() was reached in the first save, so this one neither backs up again nor overwrites the
    // backup with the program's own output.
    EXPECT_EQ(session.save_data().note, "");
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);
}

TEST_F(DataFile, TheBakIsToldOfByTheSaveThatFirstReplacesTheFile) {
    const std::string old = crlf({"", "TRUE", "1", "bad"});
    write_file(kDataFile, old);
    session.load_data();
    fs::permissions(kDataFile, fs::perms::owner_read | fs::perms::group_read);
    // before_save has already made the backup when the write is refused, which is why the .bak
    // exists below although the data file is unchanged.
    EXPECT_THROW(session.save_data(), textfile::Error);
    EXPECT_EQ(read_file(kDataFile), old);
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);

    fs::permissions(kDataFile, fs::perms::owner_read | fs::perms::owner_write);
    // The failed attempt threw before it could return a note, so the note has to come with this
    // save, the first to replace the file.
    const SaveResult saved = session.save_data();
    EXPECT_NE(saved.note.find("data/data.ktg.bak"), std::string::npos) << saved.note;
    EXPECT_EQ(session.save_data().note, ""); // told once
}

TEST_F(DataFile, ABadPreferenceLineIsKeptToo) {
    const std::string old = crlf({"", "maybe", "1", "2"});
    write_file(kDataFile, old);
    EXPECT_EQ(session.load_data().error, "'maybe' is not a valid boolean value");
    EXPECT_NE(session.save_data().note, "");
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);
}

TEST_F(DataFile, SavingWithoutADataFolderFailsWithTheMessageAndWritesNothing) {
    // remove takes an empty directory, which data still is at this point.
    fs::remove("data");
    session.load_data();
    session.data.states[USD] = 5;
    try {
        session.save_data();
        ADD_FAILURE() << "saved without a data folder";
    } catch (const textfile::Error &e) {
        EXPECT_STRNE(e.what(), "");
    }
    // The exception leaves save_data before stored_ is updated, so the change is still known as
    // unsaved. The folder is not created on the way either.
    EXPECT_TRUE(session.unsaved());
    EXPECT_FALSE(fs::exists("data"));
}

// The data folder away at a save and put back as it was: the save that failed changed nothing the
// program knows of the file, so the next save replaces it without a backup or a note.
TEST_F(DataFile, AFolderPutBackAfterAFailedSaveNeedsNoBackup) {
    write_file(kDataFile, kNineStates);
    // The successful read matters here: it tells unread_ to forget the file, so a later save has
    // no reason to keep the old bytes.
    ASSERT_TRUE(session.load_data().ok);
    session.data.states[USD] = 5;
    fs::rename("data", "data-away");
    // This failure comes from the write and must not be taken for a failed read, or the next save
    // would make a backup.
    EXPECT_THROW(session.save_data(), textfile::Error);
    fs::rename("data-away", "data");
    EXPECT_EQ(session.save_data().note, "");
    EXPECT_EQ(read_file(kDataFile), crlf({"x", "TRUE", "5", "1", "2", "3", "4", "5", "6", "0", "6"}));
    for (const char *bak : {"data/data.ktg.bak", "data/data.ktg.bak2"})
        EXPECT_FALSE(fs::exists(bak)) << bak;
}

TEST_F(DataFile, ReadOnlyDataFileRefusesTheSaveAndStaysAsItWas) {
    write_file(kDataFile, kNineStates);
    session.load_data();
    // The file can still be read, but the save must respect its missing write permission and not
    // replace it.
    fs::permissions(kDataFile, fs::perms::owner_read | fs::perms::group_read);
    session.data.states[USD] = 5;
    EXPECT_THROW(session.save_data(), textfile::Error);
    EXPECT_TRUE(session.unsaved());
    EXPECT_EQ(read_file(kDataFile), kNineStates);
}

// The file may be written, its folder may not. Saved by a user the folder's rights hold for (as root,
// the user nobody).
TEST_F(DataFile, ReadOnlyDataFolderRefusesTheSaveAndKeepsTheFile) {
    write_file(kDataFile, kNineStates);
    session.load_data();
    // The file is writable for everyone, so a refusal can come from the folder alone. Mode 0555
    // lets the folder be entered and listed but no entry be created or renamed in it, and 0755
    // lets the other user reach it through the current directory.
    fs::permissions(kDataFile, fs::perms(0666));
    fs::permissions("data", fs::perms(0555));
    fs::permissions(".", fs::perms(0755));
    session.data.states[USD] = 5;
    // The result is handed back as text, with "(saved)" marking a save that was not refused, so
    // the checks can be made out here.
    const std::string outcome = ninefold::testing::as_user(ninefold::testing::plain_user(), [&] {
        try {
            session.save_data();
        } catch (const textfile::Error &e) {
            return std::string(e.what());
        }
        return std::string("(saved)");
    });
    EXPECT_NE(outcome.find("File access denied"), std::string::npos) << outcome;
    EXPECT_EQ(read_file(kDataFile), kNineStates);
    // The one entry left is data.ktg itself.
    EXPECT_EQ(std::distance(fs::directory_iterator("data"), fs::directory_iterator()), 1)
        << "no temporary left";
}

} // namespace
} // namespace kettridge
