// One copy of a program per folder, within one process: the folder's lock and the socket behave for a
// second claim as they do for a second program started there (single_instance_process_test starts the
// programs themselves).
#include <QCryptographicHash>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "forms/run.h"
#include "forms/single_instance.h"
#include "forms/testing.h"
#include "testing/foreign_socket.h"

using forms::SingleInstance;
using forms::testing::recorder;
using ninefold::testing::CurrentTempDir;
using ninefold::testing::ForeignSockets;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> folder_entries(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SingleInstance, ASecondStartInTheFolderBringsTheFirstForwardAndSaysSo) {
    CurrentTempDir dir;
    QWidget running, other;
    running.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    SingleInstance first("Wistrel");
    ASSERT_FALSE(first.taken());
    first.set_window(&running);
    SingleInstance second("Wistrel");
    ASSERT_TRUE(second.taken());
    EXPECT_EQ(second.hand_over(), forms::kAlreadyRunningStatus);
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Wistrel is already running in this folder."}));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&running)) << "the running copy's window was not brought forward";

    // The lock is an empty file of its own, apart from the program's files.
    EXPECT_EQ(SingleInstance::lock_file_name("Wistrel"), ".wistrel.lock");
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{".wistrel.lock"}));
    EXPECT_EQ(fs::file_size(fs::path(dir.path()) / ".wistrel.lock"), 0u);
}

TEST(SingleInstance, TheProgramStartOpensNoWindowWhereACopyRuns) {
    CurrentTempDir dir;
    SingleInstance running("Kettridge");
    bool created = false;
    const int code = forms::run("Kettridge", [&](forms::Program &) { created = true; });
    EXPECT_EQ(code, forms::kAlreadyRunningStatus);
    EXPECT_FALSE(created);
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Kettridge is already running in this folder."}));
}

// An environment variable set (or removed) for one test, as it was again afterwards.
class SetEnv {
  public:
    SetEnv(const char *name, std::optional<std::string> value) : name_(name) {
        if (const char *old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~SetEnv() { set(old_); }

  private:
    void set(const std::optional<std::string> &v) {
        if (v)
            ::setenv(name_, v->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char *name_;
    std::optional<std::string> old_;
};

// The hash of the folder in the socket's name.
std::string hash_of(const QString &folder) {
    return QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256)
        .toHex()
        .left(32)
        .toStdString();
}

// The name another user could take in the abstract namespace, where every name is open to anyone.
std::string abstract_name(const std::string &program, const QString &folder) {
    return "@ninefold/" + std::to_string(::getuid()) + "/" + program + "/" + hash_of(folder);
}

bool private_folder(const fs::path &folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

// The socket lives where only the user may go: the runtime folder when it is the user's own, else a
// folder of the user's own in the temporary folder, and only where neither can be had a name anyone
// could take.
TEST(SingleInstance, TheSocketLivesInAFolderOnlyTheUserMayEnter) {
    const ninefold::testing::TempDir root;
    const fs::path runtime = root.path() / "runtime", temp = root.path() / "tmp";
    const std::string own = "/ninefold-" + std::to_string(::geteuid());
    struct Case {
        const char *what;
        std::function<void()> arrange;
        std::optional<std::string> runtime; // XDG_RUNTIME_DIR
        std::string folder;                 // where the socket goes; empty for an abstract name
    };
    const std::vector<Case> cases = {
        {"a runtime folder of the user's own",
         [&] { fs::create_directory(runtime), fs::permissions(runtime, fs::perms::owner_all); },
         runtime.string(), (runtime / "ninefold").string()},
        {"no runtime folder", [] {}, std::nullopt, temp.string() + own},
        {"an empty one", [] {}, "", temp.string() + own},
        {"a relative one", [] {}, "runtime", temp.string() + own},
        {"one open to others",
         [&] { fs::create_directory(runtime), fs::permissions(runtime, fs::perms::all); }, runtime.string(),
         temp.string() + own},
        {"one of another user's",
         [&] {
             fs::create_directory(runtime), fs::permissions(runtime, fs::perms::owner_all),
                 (void)::chown(runtime.c_str(), 65534, 65534);
         },
         runtime.string(), temp.string() + own},
        {"a link to one of the user's own",
         [&] {
             fs::create_directory(root.path() / "real"),
                 fs::permissions(root.path() / "real", fs::perms::owner_all);
             fs::create_directory_symlink(root.path() / "real", runtime);
         },
         runtime.string(), temp.string() + own},
        {"the temporary one made by another user",
         [&] {
             fs::create_directory(temp.string() + own),
                 (void)::chown((temp.string() + own).c_str(), 65534, 65534);
         },
         std::nullopt, ""},
        {"the temporary one open to others",
         [&] {
             fs::create_directory(temp.string() + own), fs::permissions(temp.string() + own, fs::perms::all);
         },
         std::nullopt, ""},
        {"the temporary one a link",
         [&] {
             fs::create_directory(root.path() / "real"),
                 fs::permissions(root.path() / "real", fs::perms::owner_all);
             fs::create_directory_symlink(root.path() / "real", temp.string() + own);
         },
         std::nullopt, ""},
    };
    for (const Case &c : cases) {
        fs::remove_all(runtime), fs::remove_all(temp), fs::remove_all(root.path() / "real");
        fs::create_directory(temp);
        fs::permissions(temp, fs::perms::all | fs::perms::sticky_bit);
        c.arrange();
        const SetEnv xdg("XDG_RUNTIME_DIR", c.runtime), tmp("TMPDIR", temp.string());
        const QString name = SingleInstance::socket_name("Wistrel", "/some/folder");
        if (c.folder.empty()) {
            EXPECT_EQ(name.toStdString(), abstract_name("wistrel", "/some/folder")) << c.what;
            continue;
        }
        EXPECT_EQ(name.toStdString(), c.folder + "/wistrel-" + hash_of("/some/folder")) << c.what;
        EXPECT_TRUE(private_folder(c.folder)) << c.what << ": " << c.folder << " is not closed to others";
        CurrentTempDir dir;
        {
            SingleInstance first("Wistrel");
            EXPECT_FALSE(first.taken()) << c.what;
            EXPECT_TRUE(
                fs::is_socket(SingleInstance::socket_name("Wistrel", QDir::currentPath()).toStdString()))
                << c.what;
        }
        EXPECT_FALSE(fs::exists(SingleInstance::socket_name("Wistrel", QDir::currentPath()).toStdString()))
            << c.what << ": the socket's file stayed";
    }
}

// Another user's program that took the socket's names first (the name anyone may take, and a socket
// put where the program's own goes) neither keeps the user's program from starting nor is asked or
// believed by a second start; only the user's own running copy is.
TEST(SingleInstance, AnotherUsersSocketNeitherKeepsTheFolderNorIsAsked) {
    struct Case {
        const char *what;
        bool lockWorks;
        bool privateFolder; // a sound runtime folder; without, the temporary one is taken: an abstract name
    };
    const std::vector<Case> cases = {
        {"no lock, the runtime folder", false, true},
        {"the lock, the runtime folder", true, true},
        {"no lock, no private folder", false, false},
        {"the lock, no private folder", true, false},
    };
    for (const Case &c : cases) {
        const ninefold::testing::TempDir temp;
        const fs::path taken = temp.path() / ("ninefold-" + std::to_string(::geteuid()));
        fs::create_directory(taken);
        (void)::chown(taken.c_str(), 65534, 65534);
        std::optional<SetEnv> xdg, tmp;
        if (!c.privateFolder)
            xdg.emplace("XDG_RUNTIME_DIR", std::nullopt), tmp.emplace("TMPDIR", temp.path().string());
        CurrentTempDir dir;
        if (!c.lockWorks)
            fs::create_directory(".wistrel.lock");
        const QString folder = QDir::current().canonicalPath();
        std::vector<std::string> names = {abstract_name("wistrel", folder)};
        const std::string own = SingleInstance::socket_name("Wistrel", folder).toStdString();
        if (own != names[0])
            names.push_back(own);
        ForeignSockets other(names);

        EXPECT_FALSE(SingleInstance::ask_to_come_forward("Wistrel", folder, std::chrono::milliseconds(100)))
            << c.what << ": another user's socket was believed";
        SingleInstance first("Wistrel");
        EXPECT_FALSE(first.taken()) << c.what << ": the start was refused";
        const int asked = other.connections();
        if (c.privateFolder || c.lockWorks) {
            SingleInstance second("Wistrel");
            EXPECT_TRUE(second.taken()) << c.what;
        }
        if (c.privateFolder) {
            EXPECT_TRUE(SingleInstance::ask_to_come_forward("Wistrel", folder, std::chrono::seconds(2)))
                << c.what << ": the user's own copy was not asked";
            EXPECT_EQ(other.connections(), asked) << c.what << ": another user's socket was asked";
        }
    }
}

// (Before the test below: once a program's start has quit the application, no event loop runs again
// in this process, and a copy here could not answer.)
TEST(SingleInstance, AProgramThatAllowsAnyNumberOfCopiesStartsBesideARunningCopy) {
    CurrentTempDir dir;
    SingleInstance running("Quillet");
    bool created = false;
    QTimer::singleShot(0, [] { QApplication::quit(); });
    const int code = forms::run(
        "Quillet", [&](forms::Program &p) { created = true, p.main<QWidget>(); }, forms::Copies::Any);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(created);
    EXPECT_TRUE(recorder().texts().empty());
}

TEST(SingleInstance, TheFolderIsFreeOnceItsCopyEndsAndOtherProgramsAndFoldersRunBeside) {
    CurrentTempDir dir;
    {
        SingleInstance first("Wistrel");
        ASSERT_FALSE(first.taken());
        SingleInstance other("Sorvane"); // another program in the same folder
        EXPECT_FALSE(other.taken());
        CurrentTempDir elsewhere;
        SingleInstance there("Wistrel"); // the same program in another folder
        EXPECT_FALSE(there.taken());
    }
    SingleInstance again("Wistrel");
    EXPECT_FALSE(again.taken());
    EXPECT_TRUE(recorder().messages.empty());
}

// A copy that holds the lock but does not answer (on another computer, through a shared folder):
// the second start still stays out and says so, after a short wait.
TEST(SingleInstance, ACopyThatDoesNotAnswerStillKeepsTheFolder) {
    CurrentTempDir dir;
    const int fd = ::open(".pellamy.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    SingleInstance second("Pellamy");
    EXPECT_TRUE(second.taken());
    EXPECT_EQ(second.hand_over(std::chrono::milliseconds(100)), forms::kAlreadyRunningStatus);
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Pellamy is already running in this folder."}));
    ::close(fd);
    EXPECT_FALSE(SingleInstance("Pellamy").taken());
}

// Where the lock file cannot be had, the program still starts, and a second copy on this machine is
// still kept out by the socket.
TEST(SingleInstance, AFolderWithoutAUsableLockStillKeepsASecondCopyOut) {
    struct Case {
        const char *what;
        std::function<void(const fs::path &)> arrange;
    };
    const std::vector<Case> cases = {
        {"a read-only lock file",
         [](const fs::path &d) {
             ninefold::testing::write_file(d / ".wistrel.lock", "");
             fs::permissions(d / ".wistrel.lock", fs::perms::owner_read);
         }},
        {"a read-only folder",
         [](const fs::path &d) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); }},
        {"a folder named as the lock", [](const fs::path &d) { fs::create_directory(d / ".wistrel.lock"); }},
        {"a link named as the lock",
         [](const fs::path &d) { fs::create_symlink(d / "elsewhere", d / ".wistrel.lock"); }},
    };
    for (const auto &c : cases) {
        CurrentTempDir dir;
        c.arrange(dir.path());
        {
            SingleInstance first("Wistrel");
            EXPECT_FALSE(first.taken()) << c.what;
            SingleInstance second("Wistrel");
            EXPECT_TRUE(second.taken()) << c.what;
        }
        EXPECT_FALSE(SingleInstance("Wistrel").taken()) << c.what << ": the folder is free again";
        EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "elsewhere")) << c.what << ": the link was followed";
        fs::permissions(dir.path(), fs::perms::owner_all);
    }
}

} // namespace
