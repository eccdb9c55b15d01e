// Files that could not be read: their old bytes are kept as <name>.bak before the first save over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/textfile.h"
#include "textfile/unread.h"
#include "testing/files.h"

namespace fs = std::filesystem;

namespace {

using ninefold::testing::read_file;
using ninefold::testing::write_file;

class UnreadTest : public ::testing::Test {
  protected:
    ninefold::testing::TempDir dir;
    std::string path(const std::string &name) const { return dir.file(name); }
};

TEST_F(UnreadTest, OldBytesAreKeptOnceBeforeTheFirstSave) {
    const std::string p = path("data.ktg");
    write_file(p, "\x01\xFFold bytes\r\n");
    textfile::KeepUnread keep;
    keep.read_failed(p);
    ASSERT_TRUE(keep.unread(p));

    const std::string note = keep.before_save(p);
    EXPECT_EQ(note, "The file \"" + p + "\" could not be read, so its old contents were kept as \"" + p +
                        ".bak\".");
    EXPECT_EQ(read_file(p + ".bak"), "\x01\xFFold bytes\r\n");
    EXPECT_FALSE(keep.unread(p));

    textfile::save_bytes(p, "new\r\n");
    write_file(p + ".bak", "untouched");
    EXPECT_EQ(keep.before_save(p), ""); // the second save keeps nothing more
    EXPECT_EQ(read_file(p + ".bak"), "untouched");
}

TEST_F(UnreadTest, MissingFileAndReadFileNeedNoBackup) {
    textfile::KeepUnread keep;
    keep.read_failed(path("none.dta"));
    EXPECT_FALSE(keep.unread(path("none.dta")));
    EXPECT_EQ(keep.before_save(path("none.dta")), "");
    EXPECT_FALSE(fs::exists(path("none.dta.bak")));

    write_file(path("ok.dta"), "x");
    keep.read_failed(path("ok.dta"));
    keep.forget(path("ok.dta")); // read fine the second time
    EXPECT_EQ(keep.before_save(path("ok.dta")), "");
}

// A folder in the file's place, and a file the user may not read: nothing can be kept. Kept by a
// user the file's rights hold for (as root, the user nobody), in a folder where a .bak could be made.
TEST_F(UnreadTest, ACopyThatFailsRefusesTheSave) {
    fs::create_directory(path("state.dta"));
    write_file(path("locked.dta"), "secret");
    ::chmod(path("locked.dta").c_str(), 0);
    ::chmod(dir.path().c_str(), 0777);
    for (const std::string name : {"state.dta", "locked.dta"}) {
        const std::string outcome = ninefold::testing::as_user(ninefold::testing::plain_user(), [&] {
            textfile::KeepUnread keep;
            keep.read_failed(path(name));
            std::string what = "(no error)";
            try {
                keep.before_save(path(name));
            } catch (const textfile::FileError &e) {
                what = e.what();
            }
            return what + (keep.unread(path(name)) ? " (still unread)" : "");
        });
        EXPECT_NE(outcome.find("so it has not been replaced"), std::string::npos) << name << ": " << outcome;
        EXPECT_NE(outcome.find(path(name) + ".bak"), std::string::npos) << outcome;
        EXPECT_NE(outcome.find("(still unread)"), std::string::npos) << outcome;
        EXPECT_FALSE(fs::exists(path(name) + ".bak")) << name;
    }
}

TEST_F(UnreadTest, ALinkedFileIsCopiedFromItsTarget) {
    write_file(path("target.dta"), "synced");
    fs::create_symlink(path("target.dta"), path("state.dta"));
    textfile::KeepUnread keep;
    keep.read_failed(path("state.dta"));
    keep.before_save(path("state.dta"));
    EXPECT_EQ(read_file(path("state.dta.bak")), "synced");
    EXPECT_FALSE(fs::is_symlink(path("state.dta.bak")));
    EXPECT_TRUE(fs::is_symlink(path("state.dta")));
}

} // namespace
