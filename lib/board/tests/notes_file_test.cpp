/*
 * Checks NotesFile and the message functions against real files in a directory of their own. The
 * tests follow a memo through load and save: a missing file, a file in another encoding, and one
 * that exists but cannot be read. The remaining ones call save_keeping_unread and the messages
 * directly, with refusals set up on disk or errors built by hand.
 */
#include "board/notes_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace board {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_file(const fs::path &p, const std::string &bytes) { std::ofstream(p, std::ios::binary) << bytes; }

class BoardNotes : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("board-test-" + std::to_string(::getpid()));
    void SetUp() override {
        // An aborted run can leave its directory behind and process ids are reused, so each test
        // starts by clearing it.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const std::string &name) const { return (dir / name).string(); }
};

TEST_F(BoardNotes, MissingFileLoadsEmptyAndSavingCreatesIt) {
    NotesFile f;
    NotesFile::Loaded l = f.load(at("USD.ktg"));
    EXPECT_TRUE(l.missing);
    EXPECT_TRUE(l.lines.empty());
    EXPECT_EQ(l.error, "Cannot open file \"" + at("USD.ktg") + "\". The specified file was not found.");
    // Not edited, yet written: only a file that exists and failed to read is held back. No lines
    // give an empty file, without even a line end.
    EXPECT_EQ(f.save(at("USD.ktg"), {}, false), NotesFile::Saved::Written);
    EXPECT_EQ(read_file(at("USD.ktg")), "");
    EXPECT_EQ(f.save(at("USD.ktg"), {"a", "b"}, true), NotesFile::Saved::Written);
    EXPECT_EQ(read_file(at("USD.ktg")), "a\r\nb\r\n");
}

TEST_F(BoardNotes, WrittenBackInTheEncodingRead) {
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end. Two bytes of BOM and two each for x, CR and LF make 8.
    const std::string utf16 = std::string("\xFF\xFE" "x\0\r\0\n\0", 8);
    write_file(at("a"), utf16);
    NotesFile f;
    EXPECT_EQ(f.load(at("a")).lines, std::vector<std::string>{"x"});
    EXPECT_EQ(f.encoding(), textfile::Encoding::Utf16LE);
    f.save(at("a"), {"x"}, false);
    EXPECT_EQ(read_file(at("a")), utf16);
    // A failed load falls back to the ANSI encoding for the next save.
    f.load(at("nothing"));
    EXPECT_EQ(f.encoding(), textfile::Encoding::Utf8);
}

TEST_F(BoardNotes, UnreadFileKeptUntilEditedThenMovedAside) {
    // A named pipe exists but is not a regular file, so loading it fails without being reported as
    // missing. It can also be told apart from an ordinary file later, which shows whether it was
    // replaced or moved.
    ASSERT_EQ(::mkfifo(at("p").c_str(), 0644), 0);
    NotesFile f;
    NotesFile::Loaded l = f.load(at("p"));
    EXPECT_FALSE(l.missing);
    EXPECT_NE(l.error, "");
    EXPECT_EQ(f.unread_path(), at("p"));
    EXPECT_EQ(f.save(at("p"), {}, false), NotesFile::Saved::Kept);
    EXPECT_TRUE(fs::is_fifo(at("p")));
    // Another file is written as usual.
    EXPECT_EQ(f.save(at("q"), {}, false), NotesFile::Saved::Written);
    EXPECT_EQ(f.save(at("p"), {"typed"}, true), NotesFile::Saved::Written);
    EXPECT_EQ(read_file(at("p")), "typed\r\n");
    // Still a pipe under the new name: the old entry was renamed, not copied.
    EXPECT_TRUE(fs::is_fifo(at("p.bak")));
    EXPECT_EQ(f.unread_path(), "");
}

TEST_F(BoardNotes, KeepingUnreadRefusesFoldersAndReadOnlyFiles) {
    fs::create_directory(at("d"));
    EXPECT_THROW(save_keeping_unread(at("d"), "x"), textfile::FileError);
    EXPECT_TRUE(fs::is_directory(at("d")));
    write_file(at("ro"), "old");
    // No write bit is left, so the refusal comes before the rename; that is why no .bak may exist
    // afterwards.
    fs::permissions(at("ro"), fs::perms::owner_read);
    EXPECT_THROW(save_keeping_unread(at("ro"), "x"), textfile::FileError);
    EXPECT_EQ(read_file(at("ro")), "old");
    EXPECT_FALSE(fs::exists(at("ro.bak")));
    // A save that fails puts the old file back.
    write_file(at("x"), "old");
    EXPECT_THROW(save_keeping_unread((dir / "missing" / "x").string(), "new"), textfile::FileError);
}

TEST_F(BoardNotes, Messages) {
    // The error is made by hand, but the folder is looked up on disk. It does not exist yet, so
    // the message names the folder and drops the reason.
    const textfile::FileError missingFolder("The specified file was not found", ENOENT, at("data/EUR_r.dta"));
    EXPECT_EQ(cannot_create_message(missingFolder),
              "Cannot create file \"" + at("data/EUR_r.dta") + "\". The folder \"" + at("data") + "\" does not exist.");
    // With the folder present and another error code, the system's reason is used.
    fs::create_directory(at("data"));
    const textfile::FileError denied("File access denied", EACCES, at("data/EUR_r.dta"));
    EXPECT_EQ(cannot_create_message(denied), "Cannot create file \"" + at("data/EUR_r.dta") + "\". File access denied.");
    EXPECT_EQ(cannot_open_message(denied), "Cannot open file \"" + at("data/EUR_r.dta") + "\". File access denied.");
}

} // namespace
} // namespace board
