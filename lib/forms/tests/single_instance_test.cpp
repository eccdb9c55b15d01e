// One copy of a program per folder, within one process: the folder's lock and the socket behave for a
// second claim as they do for a second program started there (single_instance_process_test starts the
// programs themselves).
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "forms/run.h"
#include "forms/single_instance.h"
#include "forms/testing.h"

using forms::SingleInstance;
using forms::testing::recorder;
using forms::testing::TempCurrentDir;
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
    TempCurrentDir dir;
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
    TempCurrentDir dir;
    SingleInstance running("Kettridge");
    bool created = false;
    const int code = forms::run("Kettridge", [&](forms::Program &) { created = true; });
    EXPECT_EQ(code, forms::kAlreadyRunningStatus);
    EXPECT_FALSE(created);
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Kettridge is already running in this folder."}));
}

TEST(SingleInstance, AProgramThatAllowsAnyNumberOfCopiesStartsBesideARunningCopy) {
    TempCurrentDir dir;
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
    TempCurrentDir dir;
    {
        SingleInstance first("Wistrel");
        ASSERT_FALSE(first.taken());
        SingleInstance other("Sorvane"); // another program in the same folder
        EXPECT_FALSE(other.taken());
        TempCurrentDir elsewhere;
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
    TempCurrentDir dir;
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
        {"a read-only lock file", [](const fs::path &d) {
             ninefold::testing::write_file(d / ".wistrel.lock", "");
             fs::permissions(d / ".wistrel.lock", fs::perms::owner_read);
         }},
        {"a read-only folder", [](const fs::path &d) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); }},
        {"a folder named as the lock", [](const fs::path &d) { fs::create_directory(d / ".wistrel.lock"); }},
        {"a link named as the lock", [](const fs::path &d) { fs::create_symlink(d / "elsewhere", d / ".wistrel.lock"); }},
    };
    for (const auto &c : cases) {
        TempCurrentDir dir;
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
