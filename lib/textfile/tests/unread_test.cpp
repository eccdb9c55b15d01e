// Files that could not be read, or that changed on disk since they were read or saved: their bytes
// are kept as a backup (<name>.bak, or the next free name) before a save replaces them.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/files.h"
#include "testing/process.h"
#include "textfile/files.h"
#include "textfile/textfile.h"
#include "textfile/unread.h"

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

// Files changed behind the program's back: before a save replaces a file, bytes other than those
// it read or saved last are kept, whatever the change (the same size too); a file rewritten with the
// same bytes, or one never read nor saved, is replaced as it is.
TEST_F(UnreadTest, AFileChangedOnDiskIsKeptBeforeTheSave) {
    struct Case {
        const char *name;
        std::function<void(const std::string &)> before; // what the program did, then the change
        std::string kept;                                // "" when nothing is to be kept
    };
    const std::vector<Case> cases = {
        {"same-size.dta",
         [](const std::string &p) {
             write_file(p, "old 1\r\n");
             textfile::read_bytes(p);
             write_file(p, "old 2\r\n");
         },
         "old 2\r\n"},
        {"longer.dta",
         [](const std::string &p) {
             write_file(p, "old\r\n");
             textfile::read_lines(p);
             write_file(p, "a longer old\r\n");
         },
         "a longer old\r\n"},
        {"saved.dta",
         [](const std::string &p) {
             textfile::save_bytes(p, "mine\r\n");
             write_file(p, "theirs\r\n");
         },
         "theirs\r\n"},
        {"made.dta",
         [](const std::string &p) {
             EXPECT_THROW(textfile::read_bytes(p), textfile::FileError);
             write_file(p, "made meanwhile\r\n");
         },
         "made meanwhile\r\n"},
        {"rewritten.dta",
         [](const std::string &p) {
             write_file(p, "same\r\n");
             textfile::read_whole_text(p);
             write_file(p, "same\r\n");
         },
         ""},
        {"unchanged.dta",
         [](const std::string &p) {
             write_file(p, "same\r\n");
             textfile::read_bytes(p);
         },
         ""},
        {"never-read.dta", [](const std::string &p) { write_file(p, "not read\r\n"); }, ""},
        {"large.dta", // read whole, checked block by block
         [](const std::string &p) {
             write_file(p, std::string(3 * 1024 * 1024 + 3, 'x'));
             textfile::read_bytes(p);
         },
         ""},
        {"large-changed.dta",
         [](const std::string &p) {
             std::string bytes(3 * 1024 * 1024 + 3, 'x');
             write_file(p, bytes);
             textfile::read_bytes(p);
             bytes[2 * 1024 * 1024 + 1] = 'y';
             write_file(p, bytes);
         },
         std::string(2 * 1024 * 1024 + 1, 'x') + "y" + std::string(1024 * 1024 + 1, 'x')},
        {"large-changed-at-end.dta", // the change in the last bytes, after the last whole block of the hash
         [](const std::string &p) {
             std::string bytes(3 * 1024 * 1024 + 3, 'x');
             write_file(p, bytes);
             textfile::read_bytes(p);
             bytes.back() = 'y';
             write_file(p, bytes);
         },
         std::string(3 * 1024 * 1024 + 2, 'x') + "y"},
    };
    for (const Case &c : cases) {
        const std::string p = path(c.name);
        c.before(p);
        textfile::write_lines(p, {"new"});
        EXPECT_EQ(read_file(p), "new\r\n") << c.name;
        EXPECT_EQ(read_file(p + ".bak"), c.kept) << c.name;
        EXPECT_EQ(fs::exists(p + ".bak"), !c.kept.empty()) << c.name;
        const std::string note = c.kept.empty()
                                     ? ""
                                     : "The file \"" + p +
                                           "\" had changed on disk since it was last read or saved, so "
                                           "those contents were kept as \"" +
                                           p + ".bak\".";
        EXPECT_EQ(textfile::take_kept_note(p), note) << c.name;
        EXPECT_EQ(textfile::take_kept_note(p), "") << c.name << ": told once";
        textfile::save_bytes(p, "newer\r\n"); // what the save wrote is known: nothing more is kept
        EXPECT_EQ(textfile::take_kept_note(p), "") << c.name;
    }
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(dir.path()))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{
                         "same-size.dta", "same-size.dta.bak", "longer.dta", "longer.dta.bak", "saved.dta",
                         "saved.dta.bak", "made.dta", "made.dta.bak", "rewritten.dta", "unchanged.dta",
                         "never-read.dta", "large.dta", "large-changed.dta", "large-changed.dta.bak",
                         "large-changed-at-end.dta", "large-changed-at-end.dta.bak"}));
}

// A save that fails because the file's folder is away leaves what is known of the file as it was:
// the folder put back unchanged needs no backup at the next save, a file changed meanwhile still does,
// and one that could not be read still counts as unread.
TEST_F(UnreadTest, ASaveThatFailsLeavesWhatIsKnownOfTheFile) {
    struct Case {
        const char *name;
        bool readFails;    // the first read could not take the file in
        std::string after; // what the file holds when its folder is back
        std::string kept;  // what the next save keeps, "" for nothing
    };
    const std::vector<Case> cases = {
        {"unchanged", false, "old\r\n", ""},
        {"changed", false, "theirs\r\n", "theirs\r\n"},
        {"unread", true, "\x01old\r\n", "\x01old\r\n"},
    };
    for (const Case &c : cases) {
        const std::string folder = path(c.name), away = path(std::string(c.name) + "-away");
        const std::string p = folder + "/data.ktg";
        fs::create_directory(folder);
        write_file(p, c.readFails ? "\x01old\r\n" : "old\r\n");
        textfile::read_bytes(p);
        if (c.readFails)
            textfile::read_incomplete(p);
        fs::rename(folder, away);
        EXPECT_THROW(textfile::save_bytes(p, "new\r\n"), textfile::FileError) << c.name;
        EXPECT_THROW(textfile::write_lines(p, {"new"}), textfile::FileError) << c.name;
        fs::rename(away, folder);
        write_file(p, c.after);
        EXPECT_EQ(textfile::is_unread(p), c.readFails) << c.name;

        textfile::save_bytes(p, "new\r\n");
        EXPECT_EQ(read_file(p), "new\r\n") << c.name;
        EXPECT_EQ(fs::exists(p + ".bak"), !c.kept.empty()) << c.name;
        if (!c.kept.empty()) {
            EXPECT_EQ(read_file(p + ".bak"), c.kept) << c.name;
        }
        const std::string note =
            c.kept.empty() ? ""
            : c.readFails  ? "The file \"" + p + "\" could not be read, so its old contents were kept as \"" +
                                p + ".bak\"."
                          : "The file \"" + p +
                                "\" had changed on disk since it was last read or saved, so those "
                                "contents were kept as \"" +
                                p + ".bak\".";
        EXPECT_EQ(textfile::take_kept_note(p), note) << c.name;
        EXPECT_FALSE(fs::exists(p + ".bak2")) << c.name;
    }
}

// A backup never overwrites an older one with other bytes: it takes the next free name
// (<name>.bak, <name>.bak2, <name>.bak3 ...), or the name of one that holds the same bytes already.
TEST_F(UnreadTest, BackupsTakeTheNextFreeName) {
    const std::string p = path("state.dta");
    write_file(p + ".bak", "first backup");
    write_file(p + ".bak2", "second backup");
    write_file(p, "v1");
    textfile::read_bytes(p);
    write_file(p, "v2");
    EXPECT_EQ(textfile::backup_name(p), p + ".bak3");
    textfile::save_bytes(p, "mine");
    EXPECT_EQ(read_file(p + ".bak3"), "v2");
    EXPECT_EQ(textfile::take_kept_note(p),
              "The file \"" + p +
                  "\" had changed on disk since it was last read or saved, so those "
                  "contents were kept as \"" +
                  p + ".bak3\".");

    write_file(p, "first backup"); // what an older backup holds already
    EXPECT_EQ(textfile::backup_name(p), p + ".bak");
    textfile::save_bytes(p, "mine again");
    EXPECT_EQ(textfile::take_kept_note(p),
              "The file \"" + p +
                  "\" had changed on disk since it was last read or saved, so those "
                  "contents were kept as \"" +
                  p + ".bak\".");
    EXPECT_FALSE(fs::exists(p + ".bak4"));

    // A file that could not be read takes the next free name the same way.
    const std::string q = path("data.ktg");
    write_file(q + ".bak", "an older backup");
    write_file(q, "\x01unreadable");
    textfile::KeepUnread keep;
    keep.read_failed(q);
    EXPECT_EQ(keep.before_save(q), "The file \"" + q +
                                       "\" could not be read, so its old contents were kept as \"" + q +
                                       ".bak2\".");
    EXPECT_EQ(read_file(q + ".bak"), "an older backup");
    EXPECT_EQ(read_file(q + ".bak2"), "\x01unreadable");
    EXPECT_EQ(read_file(p + ".bak"), "first backup");
    EXPECT_EQ(read_file(p + ".bak2"), "second backup");
}

namespace {
int failing_sync(int) {
    errno = EIO;
    return -1;
}
} // namespace

// When the backup cannot be made, the save is refused and the changed file stays as it is, with no
// temporary beside it; once a backup can be made, the next save keeps it and replaces the file.
TEST_F(UnreadTest, AChangedFileWhoseBackupFailsIsNotReplaced) {
    const std::string p = path("notes.dta");
    write_file(p, "read");
    textfile::read_bytes(p);
    write_file(p, "changed elsewhere");
    const textfile::SaveSeam saved = textfile::save_seam();
    textfile::save_seam().sync = failing_sync;
    try {
        textfile::save_bytes(p, "mine");
        ADD_FAILURE() << "no error";
    } catch (const textfile::FileError &e) {
        EXPECT_EQ(std::string(e.what()),
                  "The file \"" + p +
                      "\" had changed on disk since it was last read or saved, and those "
                      "contents could not be kept as \"" +
                      p + ".bak\" (Input/output error), so it has not been replaced.");
        EXPECT_EQ(e.path(), p);
    }
    textfile::save_seam() = saved;
    EXPECT_EQ(read_file(p), "changed elsewhere");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    textfile::save_bytes(p, "mine");
    EXPECT_EQ(read_file(p), "mine");
    EXPECT_EQ(read_file(p + ".bak"), "changed elsewhere");
}

// A backup is no more open than its file, and stays its owner's when root makes it.
TEST_F(UnreadTest, BackupsKeepTheFilesModeAndOwner) {
    const std::string p = path("settings.oxb");
    write_file(p, "private");
    ::chmod(p.c_str(), 0600);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(p.c_str(), 4321, 5432), 0);
    }
    textfile::read_incomplete(p);
    textfile::save_bytes(p, "defaults");
    struct stat st {};
    ASSERT_EQ(::stat((p + ".bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 5432u);
    }
    EXPECT_EQ(read_file(p + ".bak"), "private");
    EXPECT_EQ(textfile::take_kept_note(p), "The file \"" + p +
                                               "\" could not be read, so its old contents were kept as \"" +
                                               p + ".bak\".");
}

// A backup has its file's mode exactly, whatever the process's umask takes from a new file, and
// whether the save's temporary is O_TMPFILE or named.
TEST_F(UnreadTest, ABackupHasItsFilesModeWhateverTheUmask) {
    const textfile::SaveSeam saved = textfile::save_seam();
    const mode_t oldMask = ::umask(022);
    for (bool tmpfile : {true, false})
        for (mode_t mode : {0664, 0666, 0644, 0640, 0600}) {
            SCOPED_TRACE(std::to_string(mode) + (tmpfile ? ", O_TMPFILE" : ", named temporary"));
            textfile::save_seam().tmpfile = tmpfile;
            const std::string p = path("m" + std::to_string(mode) + (tmpfile ? "t" : "n") + ".dta");
            write_file(p, "old");
            ASSERT_EQ(::chmod(p.c_str(), mode), 0);
            textfile::read_incomplete(p);
            textfile::save_bytes(p, "new");
            struct stat st {};
            ASSERT_EQ(::stat((p + ".bak").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, mode);
            EXPECT_EQ(read_file(p + ".bak"), "old");
            textfile::take_kept_note(p);
        }
    ::umask(oldMask);
    textfile::save_seam() = saved;
}

// The note of a backup is told once, also when a save failed after the copy and the file, still
// unread, was kept again into the same backup by the next save.
TEST_F(UnreadTest, TheNoteOfABackupIsToldOnce) {
    const textfile::SaveSeam saved = textfile::save_seam();
    const std::string p = path("state.dta");
    write_file(p, "old");
    textfile::read_incomplete(p);
    textfile::save_seam().before_rename = [] { throw std::runtime_error("the save stopped"); };
    EXPECT_THROW(textfile::save_bytes(p, "new"), std::runtime_error);
    textfile::save_seam() = saved;
    EXPECT_EQ(read_file(p), "old");
    EXPECT_EQ(read_file(p + ".bak"), "old");

    textfile::read_incomplete(p); // read again, and failed again
    textfile::save_bytes(p, "new");
    EXPECT_EQ(read_file(p), "new");
    EXPECT_EQ(textfile::take_kept_note(p), "The file \"" + p +
                                               "\" could not be read, so its old contents were kept as \"" +
                                               p + ".bak\".");
    EXPECT_FALSE(fs::exists(p + ".bak2"));
}

} // namespace

namespace {

// A save the user was not asked about keeps whatever the file held, under the backup rule: the next
// free name, or one that holds the same bytes already; an older backup is never replaced.
TEST_F(UnreadTest, ASaveWithoutItsQuestionKeepsThePreviousBytes) {
    const std::string p = path("data.ktg");
    write_file(p, "old\r\n");
    write_file(p + ".bak", "older\r\n");
    EXPECT_EQ(textfile::read_bytes(p), "old\r\n");
    textfile::keep_on_next_save(p);
    textfile::save_bytes(p, "new\r\n");
    EXPECT_EQ(read_file(p), "new\r\n");
    EXPECT_EQ(read_file(p + ".bak"), "older\r\n");
    EXPECT_EQ(read_file(p + ".bak2"), "old\r\n");
    EXPECT_EQ(
        textfile::take_all_kept_notes(),
        "The file \"" + p +
            "\" was saved without the question its program asks at closing (the program was ended another "
            "way), so its previous contents were kept as \"" +
            p + ".bak2\".");
    EXPECT_EQ(textfile::take_all_kept_notes(), "");

    // Only the next save: the one after it replaces the file as usual.
    textfile::save_bytes(p, "newer\r\n");
    EXPECT_FALSE(fs::exists(p + ".bak3"));

    // The same bytes kept already take that backup again; an empty or missing file keeps nothing.
    write_file(p, "old\r\n");
    textfile::keep_on_next_save(p);
    textfile::save_bytes(p, "x\r\n");
    EXPECT_FALSE(fs::exists(p + ".bak3"));
    EXPECT_NE(textfile::take_all_kept_notes().find(p + ".bak2"), std::string::npos);
    write_file(path("empty.ktg"), "");
    for (const std::string &name : {path("empty.ktg"), path("missing.ktg")}) {
        textfile::keep_on_next_save(name);
        textfile::save_bytes(name, "y\r\n");
        EXPECT_FALSE(fs::exists(name + ".bak")) << name;
    }
    EXPECT_EQ(textfile::take_all_kept_notes(), "");
}

} // namespace
