#include "textfile/textfile.h"

#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <set>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/files.h"
#include "testing/process.h"

using namespace textfile;
using ninefold::testing::as_user;
using ninefold::testing::ChildRun;
using ninefold::testing::in_child;
using ninefold::testing::plain_user;
using ninefold::testing::write_file;
namespace fs = std::filesystem;

namespace {

// Each file test runs in a fresh temporary directory made the current directory.
class TempDir : public ::testing::Test {
  protected:
    ninefold::testing::CurrentTempDir dir;
};

std::set<std::string> entries(const std::string &folder = ".") {
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

std::string message_of(auto &&fn) {
    try {
        fn();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(Lines, SplitAcceptsCrLfAndLfAndJoinEndsEveryLine) {
    EXPECT_EQ(split_lines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(split_lines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(split_lines("").empty());
    // A CR at the very end ends the last line as a CR LF would; one inside a line stays.
    EXPECT_EQ(split_lines("a\r\nb\r"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split_lines("a\r\r\nb\rc"), (std::vector<std::string>{"a\r", "b\rc"}));
    EXPECT_EQ(split_lines("\r"), (std::vector<std::string>{""}));
    LineReader reader("one\r\ntwo\nrest\r\n");
    reader.next();
    reader.next();
    EXPECT_EQ(reader.rest(), "rest\r\n");
    EXPECT_EQ(join_lines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST_F(TempDir, WriteLinesIsByteExactAndReadsBack) {
    write_lines("f.txt", {"in,,out,", ""});
    EXPECT_EQ(read_bytes("f.txt"), "in,,out,\r\n\r\n");
    EXPECT_EQ(read_lines("f.txt"), (std::vector<std::string>{"in,,out,", ""}));
}

TEST_F(TempDir, ReadLinesFallsBackToWindows1252) {
    write_file("w.txt", "caf\xE9 \x80\r\nok\r\n");
    EXPECT_EQ(read_lines("w.txt"), (std::vector<std::string>{"caf\xC3\xA9 \xE2\x82\xAC", "ok"}));
    write_file("u.txt", "\xEF\xBB\xBF"
                        "caf\xC3\xA9\n");
    EXPECT_EQ(read_lines("u.txt"), (std::vector<std::string>{"caf\xC3\xA9"}));
}

TEST_F(TempDir, FileErrorsCarryTheirTexts) {
    EXPECT_EQ(message_of([] { read_bytes("missing.txt"); }), "The specified file was not found");
    EXPECT_EQ(message_of([] { read_bytes("nodir/x.txt"); }), "The specified file was not found");
    EXPECT_EQ(message_of([] { save_bytes("nodir/x.txt", "x"); }), "The specified file was not found");
    fs::create_directory("sub");
    EXPECT_EQ(message_of([] { save_bytes("sub", "x"); }), "I/O error 21: Is a directory (\"sub\")");
    EXPECT_EQ(message_of([] { read_bytes("sub"); }), "I/O error 21: Is a directory (\"sub\")");
    ::mkfifo("pipe", 0644);
    EXPECT_EQ(message_of([] { read_bytes("pipe"); }),
              "The file \"pipe\" is not a plain file (a pipe or a device) and is not read")
        << "no hang";
    EXPECT_EQ(file_error_text(EACCES), "File access denied");
    EXPECT_EQ(file_error_text(EIO), "I/O error 5: Input/output error");
    EXPECT_EQ(file_error_text(ENOSPC), "I/O error 28: No space left on device");
    EXPECT_EQ(file_error_message(ENOSPC, "data.oxb"), "I/O error 28: No space left on device (\"data.oxb\")");
    EXPECT_EQ(file_error_message(ENOENT, "data.oxb"), "The specified file was not found");
}

// A write that the system refuses halfway (here the file size limit, as a full disk would) names
// the system's reason and the file, and leaves the old file and no temporary behind.
TEST_F(TempDir, AFailedWriteSaysWhyAndWhichFile) {
    write_file("f.txt", "old");
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string message = message_of([] { save_bytes("f.txt", std::string(100000, 'x')); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, "I/O error 27: File too large (\"f.txt\")");
    EXPECT_EQ(read_bytes("f.txt"), "old");
    EXPECT_EQ(entries(), (std::set<std::string>{"f.txt"}));
}

TEST_F(TempDir, ReadersRefuseFilesAboveTheLimit) {
    write_file("limit.oxb", "");
    fs::resize_file("limit.oxb", kMaxFileBytes); // the largest file read
    EXPECT_EQ(read_bytes("limit.oxb").size(), kMaxFileBytes);
    write_file("big.oxb", "");
    fs::resize_file("big.oxb", kMaxFileBytes + 1); // sparse: nothing is written
    const std::string expected = "The file \"big.oxb\" is too large to read (65 MB; at most 64 MB)";
    EXPECT_EQ(message_of([] { read_bytes("big.oxb"); }), expected);
    EXPECT_EQ(message_of([] { read_lines("big.oxb"); }), expected);
    EXPECT_EQ(message_of([] { read_whole_text("big.oxb"); }), expected);
    try {
        read_lines("big.oxb");
    } catch (const FileError &e) {
        EXPECT_EQ(e.code(), EFBIG);
        EXPECT_EQ(e.path(), "big.oxb");
    }
}

TEST_F(TempDir, SavingOverAReadOnlyFileIsDeniedAndKeepsIt) {
    write_file("ro.txt", "old\r\n");
    ::chmod("ro.txt", 0444);
    EXPECT_EQ(message_of([] { write_lines("ro.txt", {"new"}); }), "File access denied");
    EXPECT_EQ(read_bytes("ro.txt"), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(TempDir, SaveReplacesWholeAndKeepsMode) {
    write_file("f.txt", "a much longer old content\r\n");
    ::chmod("f.txt", 0640);
    save_bytes("f.txt", "new");
    EXPECT_EQ(read_bytes("f.txt"), "new");
    struct stat st {};
    ::stat("f.txt", &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(TempDir, SavesGoThroughSymbolicLinksToTheirTargets) {
    fs::create_directory("synced");
    write_file("synced/data.oxb", "old\r\n");
    ::chmod("synced/data.oxb", 0640);
    fs::create_symlink("synced/data.oxb", "data.oxb");
    fs::create_symlink("data.oxb", "again.oxb"); // a link to a link
    write_lines("data.oxb", {"new"});
    EXPECT_TRUE(fs::is_symlink("data.oxb"));
    EXPECT_EQ(read_bytes("synced/data.oxb"), "new\r\n");
    write_lines("again.oxb", {"newer"});
    EXPECT_TRUE(fs::is_symlink("again.oxb"));
    EXPECT_EQ(read_bytes("synced/data.oxb"), "newer\r\n");
    struct stat st {};
    ::stat("synced/data.oxb", &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), (std::set<std::string>{"again.oxb", "data.oxb", "synced"}));
    EXPECT_EQ(entries("synced"), (std::set<std::string>{"data.oxb"}));
}

TEST_F(TempDir, ADanglingLinkGivesAClearErrorAndStaysALink) {
    fs::create_symlink("gone/data.oxb", "data.oxb");
    EXPECT_EQ(message_of([] { write_lines("data.oxb", {"new"}); }),
              "\"data.oxb\" is a link to \"gone/data.oxb\", which does not exist");
    EXPECT_TRUE(fs::is_symlink("data.oxb"));
    EXPECT_EQ(entries(), (std::set<std::string>{"data.oxb"}));
}

// The folder being writable is not enough: a file the user may not write is not replaced.
TEST_F(TempDir, AFileTheUserMayNotWriteIsNotReplaced) {
    write_file("f.txt", "old\r\n");
    std::string message;
    if (::geteuid() == 0) {
        // As another user, in a folder anyone may write, on root's file with mode 0644.
        ::chmod(".", 0777);
        ::chmod("f.txt", 0644);
        message = as_user(65534, [] { return message_of([] { write_lines("f.txt", {"new"}); }); });
    } else {
        ::chmod("f.txt", 0464); // group and others may write, the owner may not
        message = message_of([] { write_lines("f.txt", {"new"}); });
    }
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(read_bytes("f.txt"), "old\r\n");
    struct stat st {};
    ::stat("f.txt", &st);
    EXPECT_EQ(st.st_uid, ::geteuid()) << "the file keeps its owner";
    EXPECT_EQ(entries(), (std::set<std::string>{"f.txt"}));
}

// A save killed while writing leaves the old file whole, and no temporary file stays: the next
// save removes any that an earlier program left, but not one that a running save holds.
TEST_F(TempDir, KilledSavesLeaveNoTemporaries) {
    write_file("f.txt", "old");
    for (int i = 0; i < 3; ++i) {
        const ChildRun child = in_child([] {
            struct rlimit small {
                4096, 4096
            };
            ::setrlimit(RLIMIT_FSIZE, &small); // SIGXFSZ kills the save halfway
            save_bytes("f.txt", std::string(1 << 20, 'x'));
        });
        ASSERT_NE(child.signal, 0) << "the save was to be killed";
    }
    EXPECT_EQ(read_bytes("f.txt"), "old");
    write_file(".f.txt.save-a1B2c3", "left by a killed save");
    write_file(".f.txt.save-held01", "a save in progress");
    write_file(".f.txt.backup", "the user's own");
    write_file(".g.txt.save-a1B2c3", "another file's");
    const int held = ::open(".f.txt.save-held01", O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    save_bytes("f.txt", "new");
    ::close(held);
    EXPECT_EQ(read_bytes("f.txt"), "new");
    EXPECT_EQ(entries(),
              (std::set<std::string>{"f.txt", ".f.txt.save-held01", ".f.txt.backup", ".g.txt.save-a1B2c3"}));
}

TEST_F(TempDir, LineFilesKeepTheirEncoding) {
    struct Case {
        const char *name;
        std::string before;
        std::vector<std::string> lines;
        std::string after;
    };
    const std::string cafe = "caf\xC3\xA9", euro = "\xE2\x82\xACuro", snowman = "\xE2\x98\x83";
    for (const auto &c : std::vector<Case>{
             {"ansi.oxb", "caf\xE9\r\n\x80uro\r\n", {cafe, euro + " 2"}, "caf\xE9\r\n\x80uro 2\r\n"},
             {"ansi-wide.oxb", "caf\xE9\r\n", {cafe, snowman}, cafe + "\r\n" + snowman + "\r\n"},
             {"bom.oxb", "\xEF\xBB\xBF" + cafe + "\r\n", {euro}, "\xEF\xBB\xBF" + euro + "\r\n"},
             {"utf8.oxb", cafe + "\r\n", {euro}, euro + "\r\n"},
             {"ascii.oxb", "plain\r\n", {cafe}, cafe + "\r\n"},
             {"utf16le.oxb",
              encode_whole({cafe + "\r\n", Encoding::Utf16LE}),
              {euro},
              encode_whole({euro + "\r\n", Encoding::Utf16LE})},
             {"utf16be.oxb",
              encode_whole({cafe + "\r\n", Encoding::Utf16BE}),
              {euro},
              encode_whole({euro + "\r\n", Encoding::Utf16BE})},
             {"new.oxb", "", {cafe}, cafe + "\r\n"}}) {
        if (!c.before.empty())
            write_file(c.name, c.before);
        write_lines(c.name, c.lines);
        EXPECT_EQ(read_bytes(c.name), c.after) << c.name;
        EXPECT_EQ(read_lines(c.name), c.lines) << c.name;
    }
    // Texts that would not read back the same in that encoding: "ï»¿" first in Windows-1252 (a BOM's
    // bytes) before a text that is valid UTF-8, a U+FEFF first in UTF-8.
    const std::string bomLook = "\xC3\xAF\xC2\xBB\xC2\xBF"
                                "cafe",
                      zwnbsp = "\xEF\xBB\xBFx";
    EXPECT_EQ(encode_lines({bomLook}, Encoding::Windows1252), bomLook + "\r\n");
    EXPECT_EQ(split_lines(decode_ansi(encode_lines({zwnbsp}, Encoding::Utf8))),
              (std::vector<std::string>{zwnbsp}));

    write_file("w.txt", "\x93q\x94\r\n");
    LineFile f = read_line_file("w.txt");
    EXPECT_EQ(f.encoding, Encoding::Windows1252);
    EXPECT_EQ(f.lines, (std::vector<std::string>{"\xE2\x80\x9Cq\xE2\x80\x9D"}));
    f.lines.push_back(cafe);
    write_line_file("other.txt", f);
    EXPECT_EQ(read_bytes("other.txt"), "\x93q\x94\r\ncaf\xE9\r\n");
}

// Every reader of a file's text, line files and whole texts alike, on each encoding and on UTF-16 that
// cannot be taken in whole: a good file reads with its encoding; a damaged one is refused with a
// message naming it and why (no byte dropped or replaced without a word), counts as unread, and its
// old bytes are kept before a save replaces it.
TEST_F(TempDir, FilesReadInTheirEncodingOrRefusedWhenTheyCannotBeReadWhole) {
    const std::string le16 = std::string("\xFF\xFE"
                                         "A\0,\0B\0\r\0\n\0C\0,\0D\0\r\0\n\0",
                                         22);
    const std::string be16 = std::string("\xFE\xFF"
                                         "\0A\0,\0B\0\r\0\n",
                                         12);
    const std::string grin = std::string("\xFF\xFE"
                                         "\x3D\xD8\x00\xDE",
                                         6); // U+1F600 as two units
    struct Case {
        const char *name;
        std::string bytes;
        Encoding encoding; // when read
        std::string text;  // read, or "" when refused
        std::string why;   // what the refusal says, "" when read
    };
    const std::vector<Case> cases = {
        {"utf16le", le16, Encoding::Utf16LE, "A,B\r\nC,D\r\n", ""},
        {"utf16be", be16, Encoding::Utf16BE, "A,B\r\n", ""},
        {"utf16-pair", grin, Encoding::Utf16LE, "\xF0\x9F\x98\x80", ""},
        {"utf16-bom-only", "\xFF\xFE", Encoding::Utf16LE, "", ""},
        {"utf8-bom",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n",
         Encoding::Utf8Bom, "caf\xC3\xA9\r\n", ""},
        {"utf8", "caf\xC3\xA9\r\n", Encoding::Utf8, "caf\xC3\xA9\r\n", ""},
        {"ansi", "caf\xE9\r\n", Encoding::Windows1252, "caf\xC3\xA9\r\n", ""},
        {"ansi-one-byte", "\xFF", Encoding::Windows1252, "\xC3\xBF", ""},
        {"odd-last-byte",
         le16.substr(0, 21),
         {},
         "",
         "it ends in the middle of a character (an odd byte at its end)"},
        {"odd-last-byte-be",
         be16.substr(0, 11),
         {},
         "",
         "it ends in the middle of a character (an odd byte at its end)"},
        {"cut-in-a-pair", grin.substr(0, 4), {}, "", "it ends in the middle of a character"},
        {"cut-in-a-pair-odd", grin.substr(0, 5), {}, "", "it ends in the middle of a character"},
        {"lone-low-surrogate",
         std::string("\xFF\xFE"
                     "A\0\x00\xDC"
                     "B\0",
                     8),
         {},
         "",
         "it holds half a character (a lone surrogate) at byte 4"},
        {"lone-high-surrogate",
         std::string("\xFF\xFE"
                     "\x3D\xD8"
                     "B\0",
                     6),
         {},
         "",
         "it holds half a character (a lone surrogate) at byte 2"},
    };
    // Each reader's lines, as the callers split them, and the encoding it reports.
    using Reader = std::function<std::pair<std::vector<std::string>, Encoding>(const std::string &)>;
    const std::vector<std::pair<const char *, Reader>> readers = {
        {"read_line_text",
         [](const std::string &p) {
             LineText t = read_line_text(p);
             return std::pair(split_lines(t.text), t.encoding);
         }},
        {"read_lines",
         [](const std::string &p) { return std::pair(read_lines(p), line_encoding(read_bytes(p))); }},
        {"read_line_file",
         [](const std::string &p) {
             LineFile f = read_line_file(p);
             return std::pair(f.lines, f.encoding);
         }},
        {"read_whole_text",
         [](const std::string &p) {
             WholeText w = read_whole_text(p);
             return std::pair(split_lines(w.text), w.encoding);
         }},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(text_damage(c.bytes), c.why) << c.name;
        if (c.why.empty()) {
            EXPECT_EQ(decode_text(c.bytes), c.text) << c.name;
            EXPECT_EQ(encode_whole({c.text, c.encoding}), c.bytes) << c.name << ": written back as it was";
        }
        for (const auto &[reader, read] : readers) {
            const std::string p = std::string(c.name) + "." + reader;
            write_file(p, c.bytes);
            if (c.why.empty()) {
                const auto [lines, encoding] = read(p);
                EXPECT_EQ(lines, split_lines(c.text)) << p;
                EXPECT_EQ(encoding, c.encoding) << p;
                EXPECT_FALSE(is_unread(p)) << p;
                continue;
            }
            try {
                read(p);
                ADD_FAILURE() << p << ": read although it cannot be read whole";
            } catch (const FileError &e) {
                EXPECT_EQ(std::string(e.what()),
                          "The file \"" + p + "\" is UTF-16 text that cannot be read whole: " + c.why)
                    << p;
                EXPECT_EQ(e.code(), EILSEQ) << p;
            }
            EXPECT_TRUE(is_unread(p)) << p;
            write_lines(p, {"new"});
            EXPECT_EQ(ninefold::testing::read_file(p + ".bak"), c.bytes) << p;
            EXPECT_EQ(take_kept_note(p), "The file \"" + p +
                                             "\" could not be read, so its old contents were kept as \"" + p +
                                             ".bak\".")
                << p;
        }
    }
}

// A BOM before text that is not UTF-8 (a Windows-1252 file that gained a BOM): the file is read as
// Windows-1252 whole, the BOM's bytes as "ï»¿", so that a save gives back every byte.
TEST_F(TempDir, ABomBeforeWindows1252IsKeptBySaves) {
    const std::string bytes = "\xEF\xBB\xBF"
                              "A,caf\xE9\r\nB,\x80\r\n";
    const std::string bomLook = "\xC3\xAF\xC2\xBB\xC2\xBF";
    const std::vector<std::string> lines = {bomLook + "A,caf\xC3\xA9", "B,\xE2\x82\xAC"};
    EXPECT_EQ(line_encoding(bytes), Encoding::Windows1252);
    EXPECT_EQ(split_lines(decode_ansi(bytes)), lines);

    write_file("state.dta", bytes);
    EXPECT_EQ(read_lines("state.dta"), lines);
    write_lines("state.dta", read_lines("state.dta"));
    EXPECT_EQ(read_bytes("state.dta"), bytes);

    LineFile f = read_line_file("state.dta");
    EXPECT_EQ(f.encoding, Encoding::Windows1252);
    EXPECT_EQ(f.lines, lines);
    write_line_file("state.dta", f);
    EXPECT_EQ(read_bytes("state.dta"), bytes);

    WholeText whole = read_whole_text("state.dta");
    EXPECT_EQ(whole.encoding, Encoding::Windows1252);
    EXPECT_EQ(whole.text, bomLook + "A,caf\xC3\xA9\r\nB,\xE2\x82\xAC\r\n");
    write_whole_text("state.dta", whole);
    EXPECT_EQ(read_bytes("state.dta"), bytes);
}

// The file itself may be written, its folder may not: no temporary can be made beside it. Saved by
// a user the folder's rights hold for (as root, the user nobody).
TEST_F(TempDir, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    fs::create_directory("ro");
    write_file("ro/f.txt", "old");
    ::chmod("ro/f.txt", 0666);
    ::chmod("ro", 0555);
    ::chmod(".", 0755);
    EXPECT_EQ(as_user(plain_user(), [] { return message_of([] { save_bytes("ro/f.txt", "new"); }); }),
              "File access denied");
    EXPECT_EQ(read_bytes("ro/f.txt"), "old");
    EXPECT_EQ(entries("ro"), (std::set<std::string>{"f.txt"}));
}

// Only plain files are replaced: a pipe, a device, a socket, a folder, or a link to one is refused
// before anything is written, with a message naming it, and stays what it was.
TEST_F(TempDir, SavesReplaceNothingButPlainFiles) {
    ::mkfifo("pipe.dta", 0644);
    fs::create_directory("folder.dta");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, "socket.dta");
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    const bool devices = ::mknod("null.dta", S_IFCHR | 0666, ::makedev(1, 3)) == 0; // needs root
    fs::create_symlink("pipe.dta", "to-pipe.dta");
    fs::create_symlink("folder.dta", "to-folder.dta");
    const std::string cwd = fs::current_path().string();
    struct Case {
        std::string name, message;
        fs::file_type type;
    };
    std::vector<Case> cases = {
        {"pipe.dta", "The file \"pipe.dta\" is not a plain file (a named pipe), so it has not been replaced",
         fs::file_type::fifo},
        {"socket.dta", "The file \"socket.dta\" is not a plain file (a socket), so it has not been replaced",
         fs::file_type::socket},
        {"folder.dta", "I/O error 21: Is a directory (\"folder.dta\")", fs::file_type::directory},
        {"to-pipe.dta",
         "The file \"to-pipe.dta\" leads to \"" + cwd +
             "/pipe.dta\", which is not a plain file (a named pipe), so "
             "it has not been replaced",
         fs::file_type::symlink},
        {"to-folder.dta", "I/O error 21: Is a directory (\"to-folder.dta\")", fs::file_type::symlink},
    };
    if (devices) {
        fs::create_symlink("null.dta", "to-null.dta");
        cases.push_back({"null.dta",
                         "The file \"null.dta\" is not a plain file (a device), so it has not been replaced",
                         fs::file_type::character});
        cases.push_back({"to-null.dta",
                         "The file \"to-null.dta\" leads to \"" + cwd +
                             "/null.dta\", which is not a plain file (a device), so it has not been replaced",
                         fs::file_type::symlink});
    }
    const std::set<std::string> before = entries();
    for (const Case &c : cases) {
        EXPECT_EQ(message_of([&] { save_bytes(c.name, "new\r\n"); }), c.message);
        EXPECT_EQ(message_of([&] { write_lines(c.name, {"new"}); }), c.message);
        EXPECT_EQ(fs::symlink_status(c.name).type(), c.type) << c.name;
    }
    EXPECT_EQ(fs::status("to-pipe.dta").type(), fs::file_type::fifo);
    EXPECT_EQ(entries(), before) << "nothing written beside them";
    EXPECT_TRUE(fs::is_empty("folder.dta"));
    ::close(sock);
}

// A read-only file system is named as such, for a file that is there and for a new one.
TEST_F(TempDir, AReadOnlyFileSystemSaysSo) {
    EXPECT_EQ(file_error_text(EROFS), "I/O error 30: Read-only file system");
    fs::create_directory("ro");
    write_file("ro/f.txt", "old");
    // A mount of its own, in a mount namespace of a child process, so nothing outside sees it.
    const ChildRun child = in_child([] {
        std::string out = "skip";
        if (::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("ro", "ro", nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(nullptr, "ro", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
            out = message_of([] { save_bytes("ro/f.txt", "new"); }) + "|" +
                  message_of([] { save_bytes("ro/new.txt", "new"); });
        return out;
    });
    const std::string &out = child.out;
    if (out == "skip")
        GTEST_SKIP() << "no mount namespace to be had here";
    EXPECT_EQ(out, "I/O error 30: Read-only file system (\"ro/f.txt\")|"
                   "I/O error 30: Read-only file system (\"ro/new.txt\")");
    EXPECT_EQ(read_bytes("ro/f.txt"), "old");
}

// No save writes what the readers would refuse: a file over the limit (here a 64 MB file of LF
// lines that CR LF would make larger) is refused before anything is written.
TEST_F(TempDir, SavesNeverWriteMoreThanTheReadersTake) {
    write_file("f.txt", "old");
    EXPECT_EQ(message_of([] { save_bytes("f.txt", std::string(kMaxFileBytes + 1, 'x')); }),
              "The file \"f.txt\" would be too large to read back (65 MB; at most 64 MB), so it has not been "
              "saved");
    std::string lf;
    lf.reserve(kMaxFileBytes);
    while (lf.size() < kMaxFileBytes)
        lf += std::string(1023, 'x') + "\n";
    write_file("lf.txt", lf);
    lf.clear();
    lf.shrink_to_fit();
    std::vector<std::string> lines = read_lines("lf.txt");
    EXPECT_EQ(message_of([&] { write_lines("lf.txt", lines); }),
              "The file \"lf.txt\" would be too large to read back (65 MB; at most 64 MB), so it has not "
              "been saved");
    EXPECT_EQ(read_bytes("f.txt"), "old");
    EXPECT_EQ(fs::file_size("lf.txt"), kMaxFileBytes);
    EXPECT_EQ(entries(), (std::set<std::string>{"f.txt", "lf.txt"}));
}

// Root saving over another user's file leaves it theirs, so that they can still write it.
TEST_F(TempDir, ASaveByRootKeepsTheOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may save over another user's file";
    write_file("f.txt", "old");
    ASSERT_EQ(::chown("f.txt", 4321, 5432), 0);
    ::chmod("f.txt", 0640);
    save_bytes("f.txt", "new");
    struct stat st {};
    ::stat("f.txt", &st);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 5432u);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(read_bytes("f.txt"), "new");
}

namespace {

// The save seam, put back as it was when the test ends.
struct SeamScope {
    SaveSeam saved = save_seam();
    ~SeamScope() { save_seam() = saved; }
};

// What each sync saw: which descriptor kind it was, and what "f.txt" held at that moment.
std::vector<std::string> syncs;
int counting_sync(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    syncs.push_back(std::string(S_ISDIR(st.st_mode) ? "folder" : "file") + ":" +
                    ninefold::testing::read_file("f.txt"));
    return ::fsync(fd);
}
int failing_sync(int) {
    errno = EIO;
    return -1;
}

} // namespace

// A save syncs its temporary file before the rename and the folder after it, with or without
// O_TMPFILE; a save that fails on the way leaves the old file and no temporary behind. A background
// save does the same, its failure thrown by finish().
TEST_F(TempDir, SavesSyncTwiceAndLeaveNoTemporaryWhenTheyFail) {
    SeamScope scope;
    using Save = void (*)(const std::string &, const std::string &);
    const std::pair<const char *, Save> saves[] = {
        {"save_bytes", [](const std::string &path, const std::string &bytes) { save_bytes(path, bytes); }},
        {"background", [](const std::string &path, const std::string &bytes) {
             BackgroundSave save(path, bytes);
             EXPECT_EQ(save.bytes(), bytes);
             save.finish();
         }}};
    for (const auto &[how, save] : saves)
        for (bool tmpfile : {true, false}) {
            SCOPED_TRACE(std::string(how) + (tmpfile ? ", O_TMPFILE" : ", named temporary"));
            ninefold::testing::CurrentTempDir here;
            save_seam().tmpfile = tmpfile;
            write_file("f.txt", "old");
            save_seam().sync = counting_sync;
            syncs.clear();
            save("f.txt", "new");
            EXPECT_EQ(syncs, (std::vector<std::string>{"file:old", "folder:new"}));

            save_seam().sync = failing_sync;
            EXPECT_EQ(message_of([&] { save("f.txt", "newer"); }),
                      "I/O error 5: Input/output error (\"f.txt\")");
            EXPECT_EQ(read_bytes("f.txt"), "new");
            EXPECT_EQ(message_of([&] { save("g.txt", "new file"); }),
                      "I/O error 5: Input/output error (\"g.txt\")");
            EXPECT_EQ(entries(), (std::set<std::string>{"f.txt"}));
            save_seam().sync = nullptr;
        }
}

// A folder whose file system cannot sync folders (EINVAL, EROFS, ENOTSUP) takes the save as done once
// the file is renamed into place; any other failure of the folder's sync is the save's.
int folder_sync_errno = 0;
int folder_failing_sync(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = folder_sync_errno;
        return -1;
    }
    return ::fsync(fd);
}

TEST_F(TempDir, AFolderThatCannotBeSyncedDoesNotFailTheSave) {
    SeamScope scope;
    save_seam().sync = folder_failing_sync;
    const std::pair<int, const char *> cases[] = {{EINVAL, "(no error)"},
                                                  {EROFS, "(no error)"},
                                                  {ENOTSUP, "(no error)"},
                                                  {EIO, "I/O error 5: Input/output error (\"f.txt\")"}};
    write_file("f.txt", "old");
    for (const auto &[err, message] : cases) {
        SCOPED_TRACE(std::strerror(err));
        folder_sync_errno = err;
        const std::string bytes = std::string("new, ") + std::strerror(err);
        EXPECT_EQ(message_of([&] { save_bytes("f.txt", bytes); }), message);
        EXPECT_EQ(ninefold::testing::read_file("f.txt"), bytes) << "replaced in any case";
        EXPECT_EQ(entries(), (std::set<std::string>{"f.txt"}));
    }
}

// A background save refuses what save_bytes refuses when it is made, is done by the time it is
// gone when nobody asked for its end, and tells its failure once.
TEST_F(TempDir, ABackgroundSaveIsDoneWhenItIsGone) {
    SeamScope scope;
    ninefold::testing::CurrentTempDir here;
    { BackgroundSave dropped("f.txt", "dropped"); }
    EXPECT_EQ(ninefold::testing::read_file("f.txt"), "dropped");

    save_seam().sync = failing_sync;
    BackgroundSave failing("f.txt", "newer");
    EXPECT_THROW(failing.finish(), FileError);
    EXPECT_NO_THROW(failing.finish());
    save_seam().sync = nullptr;

    ::mkdir("folder", 0755);
    EXPECT_THROW(BackgroundSave("folder", "x"), FileError);
    EXPECT_EQ(entries(), (std::set<std::string>{"f.txt", "folder"}));
}

// The line file's background save keeps the encoding of the file it replaces, and its bytes read
// back as the text read_text gives.
TEST_F(TempDir, ABackgroundLineSaveKeepsTheEncodingAndReadsBackAsItsText) {
    ninefold::testing::CurrentTempDir here;
    struct Case {
        const char *name;
        std::string old; // "" for no file
        std::vector<std::string> lines;
        std::string bytes;
    };
    const Case cases[] = {
        {"new file", "", {"caf\xC3\xA9", ""}, "caf\xC3\xA9\r\n\r\n"},
        {"Windows-1252", "\xE9t\xE9\r\n", {"caf\xC3\xA9"}, "caf\xE9\r\n"},
        {"UTF-8 with BOM",
         "\xEF\xBB\xBFold\r\n",
         {"caf\xC3\xA9"},
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".txt";
        if (!c.old.empty()) {
            write_file(name, c.old);
            read_bytes(name);
        }
        BackgroundSave save = BackgroundSave::lines(name, c.lines);
        save.finish();
        EXPECT_EQ(ninefold::testing::read_file(name), c.bytes);
        EXPECT_EQ(save.bytes(), c.bytes);
        std::string decoded;
        EXPECT_EQ(std::string(line_text_of(save.bytes(), decoded)), read_text(name));
        EXPECT_EQ(textfile::take_kept_note(name), "") << "nothing changed behind the program's back";
    }
}

// A save killed between naming its temporary and the rename leaves it behind; the program's next
// start (its first read of the file) removes it, but not a temporary that a running save holds
// locked, nor one of another user's.
TEST_F(TempDir, AKilledSavesTemporaryIsRemovedAtTheNextStart) {
    for (bool tmpfile : {true, false}) {
        SCOPED_TRACE(tmpfile ? "O_TMPFILE" : "named temporary");
        ninefold::testing::CurrentTempDir here; // a folder of its own: a file is new to the process once
        write_file("f.txt", "old");
        const ChildRun child = in_child([tmpfile] {
            save_seam().tmpfile = tmpfile;
            save_seam().before_rename = [] { ::raise(SIGKILL); };
            save_bytes("f.txt", "new");
        });
        ASSERT_NE(child.signal, 0) << "the save was to be killed";
        ASSERT_EQ(entries().size(), 2u) << "a temporary left beside the file";

        write_file(".f.txt.save-held01", "a save in progress");
        const int held = ::open(".f.txt.save-held01", O_RDONLY);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        std::set<std::string> kept = {"f.txt", ".f.txt.save-held01"};
        if (::geteuid() == 0) {
            write_file(".f.txt.save-other1", "another user's"); // a temporary's name, not locked
            ASSERT_EQ(::chown(".f.txt.save-other1", 4321, 4321), 0);
            kept.insert(".f.txt.save-other1");
        }
        EXPECT_EQ(read_bytes("f.txt"), "old");
        ::close(held);
        EXPECT_EQ(entries(), kept);
    }
}

TEST(WholeText, EveryEncodingRoundTrips) {
    // U+10000 and U+10FFFF, the first and last characters written in UTF-16 as two units
    const std::string text =
        "Notes: caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF\r\nline 2";
    struct Case {
        std::string bytes;
        Encoding encoding;
    };
    std::vector<Case> cases = {
        {text, Encoding::Utf8},
        {"\xEF\xBB\xBF" + text, Encoding::Utf8Bom},
        {encode_whole({text, Encoding::Utf16LE}), Encoding::Utf16LE},
        {encode_whole({text, Encoding::Utf16BE}), Encoding::Utf16BE},
    };
    for (const auto &c : cases) {
        WholeText w = decode_whole(c.bytes);
        EXPECT_EQ(w.encoding, c.encoding);
        EXPECT_EQ(w.text, text);
        EXPECT_EQ(encode_whole(w), c.bytes);
    }
    EXPECT_EQ(encode_whole({"A", Encoding::Utf16LE}), std::string("\xFF\xFE"
                                                                  "A\0",
                                                                  4));
    EXPECT_EQ(encode_whole({"A", Encoding::Utf16BE}), std::string("\xFE\xFF\0A", 4));
    WholeText ansi = decode_whole("caf\xE9 \x93q\x94");
    EXPECT_EQ(ansi.encoding, Encoding::Windows1252);
    EXPECT_EQ(ansi.text, "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(encode_whole(ansi), "caf\xE9 \x93q\x94");
}

// Every byte of the code page reads as its character and is written back as that byte; the five bytes
// it leaves undefined (0x81 among them) are kept as the C1 controls of their number.
TEST(Windows1252, EveryByteComesBack) {
    const struct {
        std::string byte, utf8;
    } cases[] = {
        {"\x80", "\xE2\x82\xAC"}, // the euro sign, first of the block that differs from Latin-1
        {"\x81", "\xC2\x81"},     {"\x9F", "\xC5\xB8"}, // Y with diaeresis, the last of that block
        {"\xA0", "\xC2\xA0"}, // the no-break space, the first byte that is its own number
        {"\xFF", "\xC3\xBF"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(windows1252_to_utf8(c.byte), c.utf8) << c.utf8;
        EXPECT_EQ(utf8_to_windows1252(c.utf8), c.byte) << c.utf8;
        EXPECT_TRUE(fits_windows1252(c.utf8)) << c.utf8;
    }
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, char(b));
        EXPECT_EQ(utf8_to_windows1252(windows1252_to_utf8(one)), one) << b;
    }
    EXPECT_FALSE(fits_windows1252("\xE2\x98\x83"));
    EXPECT_EQ(utf8_to_windows1252("a\xE2\x98\x83"), "a?");
}

TEST(Utf8, ValidityRejectsOverlongsSurrogatesAndTruncation) {
    EXPECT_TRUE(is_valid_utf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
    // Overlongs ("/" in two, three and four bytes; U+07FF in three, U+FFFF in four, the largest such),
    // a surrogate, a cut sequence, a byte never used, past U+10FFFF.
    for (const char *bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xE0\x9F\xBF", "\xF0\x80\x80\xAF",
                            "\xF0\x8F\xBF\xBF", "\xED\xA0\x80", "\xE2\x82", "\xFF", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

// The one rule of a UTF-8 sequence's length, at a position inside a text: the first and last
// sequences of each length and the bounds just outside them.
TEST(Utf8, SequenceLengthAtAPosition) {
    struct Case {
        const char *text;
        std::size_t length;
    };
    for (auto c : std::vector<Case>{{"a", 1},
                                    {"\xC2\x80", 2},
                                    {"\xDF\xBF", 2},
                                    {"\xE0\xA0\x80", 3},
                                    {"\xED\x9F\xBF", 3},
                                    {"\xEF\xBF\xBF", 3},
                                    {"\xF0\x90\x80\x80", 4},
                                    {"\xF4\x8F\xBF\xBF", 4},
                                    {"\xC1\xBF", 0},
                                    {"\xE0\x9F\xBF", 0},
                                    {"\xED\xA0\x80", 0},
                                    {"\xF0\x8F\xBF\xBF", 0},
                                    {"\xF4\x90\x80\x80", 0},
                                    {"\xF5\x80\x80\x80", 0},
                                    {"\x80", 0},
                                    {"\xE2\x82", 0},
                                    {"\xE2\x82x", 0}}) {
        const std::string text = std::string("x") + c.text;
        EXPECT_EQ(utf8_sequence_length(text, 1), c.length) << c.text;
    }
}

TEST(Utf8, C1ControlsAtAPosition) {
    const std::string text = "a\xC2\x80\xC2\x9F\xC2\xA0\xC3\x80\xC2";
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(is_c1_control_at(text, i), i == 1 || i == 3) << i;
}

TEST(Conversions, FloatsUseTheGivenSeparator) {
    struct Case {
        const char *text;
        char sep;
        double value;
    };
    for (auto c : std::vector<Case>{{"2", '.', 2},
                                    {"-1", '.', -1},
                                    {"0.5", '.', 0.5},
                                    {"0,5", ',', 0.5},
                                    {" 7 ", '.', 7},
                                    {"1e3", '.', 1000},
                                    {"+.5", '.', 0.5},
                                    {"5.", '.', 5}})
        EXPECT_DOUBLE_EQ(str_to_float(c.text, c.sep), c.value) << c.text;
    for (auto [text, sep] : std::vector<std::pair<const char *, char>>{{"", '.'},
                                                                       {"abc", '.'},
                                                                       {"0,5", '.'},
                                                                       {"0.5", ','},
                                                                       {"1e", '.'},
                                                                       {"-", '.'},
                                                                       {"1 2", '.'},
                                                                       {"1e999", '.'},
                                                                       {"-1e999", '.'},
                                                                       {"1e9999999999999999999", '.'},
                                                                       {"+-1", '.'},
                                                                       {"0x10", '.'},
                                                                       {"inf", '.'},
                                                                       {"nan", '.'},
                                                                       {"1,5", '.'}})
        EXPECT_EQ(message_of([&] { str_to_float(text, sep); }),
                  std::string("'") + text + "' is not a valid floating point value");
    EXPECT_EQ(str_to_float("1e-400", '.'), 0.0) << "too small for a double reads as zero";
    EXPECT_EQ(str_to_float("1e-9999999999999999999", '.'), 0.0) << "an exponent past a long's range too";
    EXPECT_DOUBLE_EQ(str_to_float("-2.5E-3", '.'), -0.0025);
    EXPECT_DOUBLE_EQ(str_to_float("0,000001e6", ','), 1.0);
}

// Beyond a double's range: the order of the first significant digit with the exponent tells a value
// too large from one too small.
TEST(Conversions, OutOfRangeTellsOverflowFromUnderflow) {
    for (const char *large : {"1e309", "-1e309", "0.001e312", "000123e307", ".5e310", "1E+400", "10e308"})
        EXPECT_TRUE(out_of_range_is_overflow(large)) << large;
    for (const char *small :
         {"1e-400", "-1e-400", "123e-330", "0.0012e-322", "1000e-400", "0e999", "-0.0e999"})
        EXPECT_FALSE(out_of_range_is_overflow(small)) << small;
}

// The program sets the C library's locale from LANG; under a decimal-comma locale the conversions
// and number texts must not change (CTest provides a compiled de_DE.UTF-8 through LOCPATH).
TEST(Conversions, IgnoreTheCLibraryLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "needs the de_DE.UTF-8 locale (LOCPATH)";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    EXPECT_EQ(str_to_float("2.5", '.'), 2.5);
    EXPECT_EQ(str_to_float("2,5", ','), 2.5);
    EXPECT_EQ(str_to_float("-1.25e2", '.'), -125);
    EXPECT_TRUE(str_to_bool("0.5"));
    EXPECT_FALSE(str_to_bool("0.0"));
    EXPECT_EQ(format_general(2.5, '.'), "2.5");
    EXPECT_EQ(format_general(-1.5e20, ','), "-1,5E20");
    EXPECT_EQ(format_fixed2(1234.565, {',', "."}), "1.234,57");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Conversions, MessagesShowControlBytesEscaped) {
    EXPECT_EQ(message_of([] {
                  str_to_int(std::string("1\0"
                                         "2",
                                         3));
              }),
              "'1\\x002' is not a valid integer value");
    EXPECT_EQ(message_of([] { str_to_bool(std::string("\0", 1)); }), "'\\x00' is not a valid boolean value");
    EXPECT_EQ(message_of([] { str_to_float("a\tb\x1B\x7F", '.'); }),
              "'a\\x09b\\x1B\\x7F' is not a valid floating point value");
    EXPECT_EQ(shown_text("caf\xC3\xA9 \xC2\x81"), "caf\xC3\xA9 \\u0081");
    EXPECT_EQ(shown_text("\xC2\x9F\xC2\xA0"), "\\u009F\xC2\xA0") << "U+009F the last C1 control, U+00A0 none";
}

TEST(Conversions, IntegersAndBooleans) {
    EXPECT_EQ(str_to_int("45"), 45);
    EXPECT_EQ(str_to_int("-5"), -5);
    EXPECT_EQ(str_to_int(" 3"), 3);
    EXPECT_EQ(str_to_int("-2147483648"), INT32_MIN);
    EXPECT_EQ(str_to_int("2147483647"), INT32_MAX);
    for (const char *bad : {"", "x", "1.5", "3 ", "99999999999", "--1", "-2147483649", "2147483648"})
        EXPECT_EQ(message_of([&] { str_to_int(bad); }),
                  std::string("'") + bad + "' is not a valid integer value");
    for (const char *t :
         {"TRUE", "true", "True", "1", "-2", "0.5", "1e400", "-1e400"}) // too large for a double: not 0
        EXPECT_TRUE(str_to_bool(t)) << t;
    for (const char *f : {"FALSE", "false", "fAlSe", "0", "0.0"})
        EXPECT_FALSE(str_to_bool(f)) << f;
    for (const char *bad : {"", "yes", "TRUE "})
        EXPECT_EQ(message_of([&] { str_to_bool(bad); }),
                  std::string("'") + bad + "' is not a valid boolean value");
    EXPECT_EQ(bool_to_str(true), "TRUE");
    EXPECT_EQ(bool_to_str(false), "FALSE");
}

TEST(Conversions, IntTokensSkipBlanksAndReadZeroAtTheEnd) {
    IntTokenReader r(" 3\r\n\t-2 \r\n 7");
    EXPECT_EQ(r.next(), 3);
    EXPECT_EQ(r.next(), -2);
    EXPECT_EQ(r.next(), 7);
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(r.next(), 0);
    IntTokenReader bad("4 x");
    EXPECT_EQ(bad.next(), 4);
    EXPECT_EQ(message_of([&] { bad.next(); }), "Invalid numeric input");
}

TEST(NumberTexts, RoundHalfEven) {
    for (auto [in, out] : std::vector<std::pair<double, double>>{
             {49.5, 50}, {50.5, 50}, {51.5, 52}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {0.5, 0}, {1.5, 2}}) {
        EXPECT_EQ(round_half_even(in), out) << in;
        EXPECT_EQ(round_even(in), int(out)) << in;
    }
}

TEST(NumberTexts, GeneralForm) {
    struct Case {
        double value;
        char sep;
        const char *text;
    };
    for (auto c : std::vector<Case>{{0, '.', "0"},
                                    {1, '.', "1"},
                                    {-1, '.', "-1"},
                                    {148, '.', "148"},
                                    {0.1 + 0.2, '.', "0.3"},
                                    {0.3 - 0.2, '.', "0.1"},
                                    {0.5, ',', "0,5"},
                                    {-2.25, ',', "-2,25"},
                                    {1.0 / 3, '.', "0.333333333333333"},
                                    {123456789012345.0, '.', "123456789012345"},
                                    {1e15, '.', "1E15"},
                                    {1.5e20, '.', "1.5E20"},
                                    {0.00001, '.', "0.00001"},
                                    {0.000001, '.', "1E-6"},
                                    {-2.5e-7, ',', "-2,5E-7"},
                                    {999999999999999.9, '.', "1E15"},
                                    {1e100, '.', "1E100"}})
        EXPECT_EQ(format_general(c.value, c.sep), c.text) << c.text;
}

// The edges of the 15-digit rounding and of the switch between the two notations.
TEST(NumberTexts, GeneralFormEdges) {
    struct Case {
        double value;
        const char *text;
    };
    for (auto c : std::vector<Case>{
             // 15 significant digits, the 16th rounding them
             {123456789012345.6, "123456789012346"},
             {0.123456789012345, "0.123456789012345"},
             {1.23456789012345e-5, "0.0000123456789012345"},
             {1234567890.12345, "1234567890.12345"},
             {999999999999999.4, "999999999999999"},
             {99999999999999.95, "100000000000000"},
             {0.1000000000000005, "0.100000000000001"},
             {2.0000000000000005, "2"},
             // 1E-5 and 1E15, where the notation switches, also when the rounding reaches them
             {0.00001, "0.00001"},
             {0.0000099999999999999995, "0.00001"},
             {9.99999999999999e-6, "9.99999999999999E-6"},
             {1e15, "1E15"},
             {999999999999999.0, "999999999999999"},
             {999999999999999.5, "1E15"},
             // negative zero, and halves: exactly half way at the 16th digit goes to the even digit
             {-0.0, "0"},
             {-0.5, "-0.5"},
             {100000000000000.5, "100000000000000"},
             {100000000000001.5, "100000000000002"},
             // far out: beyond every power of ten a double holds exactly, and below the normal range
             {1e-8, "1E-8"},
             {1.5e36, "1.5E36"},
             {1.7976931348623157e308, "1.79769313486232E308"},
             // past 1e36 the shortest text decides: its 16th and 17th digits, 62, are the least that round up
             {1.2232272184602162e40, "1.22322721846022E40"},
             {5e-324, "4.94065645841247E-324"}})
        EXPECT_EQ(format_general(c.value, '.'), c.text) << c.text;
    EXPECT_EQ(format_general(-123.45, ','), "-123,45");
}

TEST(NumberTexts, TwoDecimalForm) {
    const Separators en{'.', ","}, de{',', "."}, fr{',', "\u202F"};
    struct Case {
        double value;
        Separators seps;
        const char *text;
    };
    for (auto c : std::vector<Case>{{0, en, "0.00"},
                                    {0.1, en, "0.10"},
                                    {0.125, en, "0.13"},
                                    {-0.125, en, "-0.13"},
                                    {1000, en, "1,000.00"},
                                    {1234567.891, en, "1,234,567.89"},
                                    {1234567.891, de, "1.234.567,89"},
                                    {-0.05, en, "-0.05"},
                                    {0.3 - 0.2, en, "0.10"},
                                    {1.005, en, "1.01"},
                                    {0.004, en, "0.00"},
                                    {-0.004, en, "0.00"},
                                    {0.005, en, "0.01"},
                                    {999.995, en, "1,000.00"},
                                    {99.999, de, "100,00"},
                                    {-1234.5, fr, "-1\u202F234,50"}})
        EXPECT_EQ(format_fixed2(c.value, c.seps), c.text) << c.text;
}

// Only the names a save gives its temporaries (".<name>.save-" and six letters or digits) are taken
// for those of a killed save: the user's files that merely begin so stay.
TEST_F(TempDir, FilesThatOnlyLookLikeTemporariesStay) {
    write_file("f.txt", "old");
    const std::set<std::string> own = {".f.txt.save-mine", ".f.txt.save-a1B2c3d", ".f.txt.save-a1B2c!"};
    for (const std::string &name : own)
        write_file(name, "the user's own");
    save_bytes("f.txt", "new");
    std::set<std::string> expected = own;
    expected.insert("f.txt");
    EXPECT_EQ(entries(), expected);
}
