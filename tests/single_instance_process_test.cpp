// One copy of a program per folder, with the programs themselves started as processes (offscreen): a
// second start on a folder where a copy runs opens a box instead of its main window and the running
// copy is asked to come forward; once that copy is killed the folder is free at once; another program,
// or the same one in another folder, starts beside a running copy. Each program that is built and keeps
// files takes part; the simulators, which keep none, start beside a copy of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <ostream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCryptographicHash>

#include "forms/single_instance.h"
#include "testing/files.h"
#include "testing/foreign_socket.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Generous: the sanitizer builds start slowly on a loaded machine. Nothing waits this long when it works.
constexpr auto kTimeout = 60s;

struct Built {
    std::string name, path;
    std::string title() const { return char(std::toupper(name[0])) + name.substr(1); }
};

void PrintTo(const Built &program, std::ostream *os) {
    *os << program.name;
}

// "quillet=/…/quillet,marrowby=/…/marrowby,…" from the build.
std::vector<Built> built_programs() {
    std::vector<Built> programs;
    const std::string all = NINEFOLD_PROGRAM_FILES;
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find(',', at);
        if (end == std::string::npos)
            end = all.size();
        const std::string entry = all.substr(at, end - at);
        const std::size_t eq = entry.find('=');
        programs.push_back({entry.substr(0, eq), entry.substr(eq + 1)});
        at = end + 1;
    }
    return programs;
}

// The simulators keep no files: any number of copies may run in one folder.
bool keeps_files(const Built &program) {
    return program.name != "quillet" && program.name != "marrowby" && program.name != "fennick";
}

std::vector<Built> programs_with_files() {
    std::vector<Built> programs;
    for (const Built &p : built_programs())
        if (keeps_files(p))
            programs.push_back(p);
    return programs;
}

std::vector<Built> simulators() {
    std::vector<Built> programs;
    for (const Built &p : built_programs())
        if (!keeps_files(p))
            programs.push_back(p);
    return programs;
}

const Built &program(const std::string &name) {
    static const std::vector<Built> programs = built_programs();
    for (const auto &p : programs)
        if (p.name == name)
            return p;
    throw std::runtime_error(name + " is not built");
}

// A program's folder with its shipped files, as ninefold-launch seeds it.
fs::path seeded_folder(const ninefold::testing::TempDir &root, const std::string &folder,
                       const std::string &name) {
    const fs::path dir = root.path() / folder;
    fs::create_directories(dir);
    const fs::path shipped = fs::path(NINEFOLD_DIST_DIR) / name;
    if (fs::exists(shipped))
        for (const auto &e : fs::recursive_directory_iterator(shipped)) {
            const fs::path to = dir / fs::relative(e.path(), shipped);
            if (e.is_directory())
                fs::create_directories(to);
            else if (e.path().extension() != ".desktop")
                fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
        }
    return fs::canonical(dir);
}

// One program started in a folder, its output kept in files; killed when the test is done with it.
class Process {
  public:
    Process(const Built &program, const fs::path &folder, const fs::path &logs, bool quitAfterFirstPaint)
        : out_(logs.string() + ".out"), err_(logs.string() + ".err") {
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0 &&
                std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 &&
                std::strncmp(*e, "NINEFOLD_QUIT_AFTER_FIRST_PAINT=", 32) != 0)
                env.emplace_back(*e);
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("XDG_CONFIG_HOME=" + (logs.parent_path() / "config").string()); // no update site
        if (quitAfterFirstPaint)
            env.push_back("NINEFOLD_QUIT_AFTER_FIRST_PAINT=1");
        std::vector<char *> envp;
        for (auto &e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::string path = program.path;
        char *argv[] = {path.data(), nullptr};
        const int r = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (r != 0)
            throw std::runtime_error("cannot start " + program.path + ": " + std::strerror(r));
    }
    ~Process() { kill(); }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    bool running() {
        if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_)
            pid_ = 0;
        return pid_ > 0;
    }
    // The exit status once the program has ended by itself; nothing when it was still running at the
    // time-out, or when a signal ended it.
    std::optional<int> exit_status() {
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        if (running() || !WIFEXITED(status_))
            return std::nullopt;
        return WEXITSTATUS(status_);
    }
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            pid_ = 0;
        }
    }
    std::string out() const { return ninefold::testing::read_file(out_); }
    std::string err() const { return ninefold::testing::read_file(err_); }

  private:
    std::string out_, err_;
    pid_t pid_ = 0;
    int status_ = 0;
};

// Waits until the copy in `folder` answers a request to come forward (its message loop runs).
::testing::AssertionResult answers(const Built &program, const fs::path &folder, Process &copy) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!copy.running())
            return ::testing::AssertionFailure() << program.name << " ended; its errors: " << copy.err();
        if (forms::SingleInstance::ask_to_come_forward(QString::fromStdString(program.title()),
                                                       QString::fromStdString(folder.string()), 200ms))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << program.name << " did not answer; its errors: " << copy.err();
}

// A start that went ahead: it painted its own window, not a box, and did not say it was running already.
void expect_started(Process &copy, const std::string &what) {
    EXPECT_EQ(copy.exit_status(), 0) << what;
    EXPECT_THAT(copy.out(), StartsWith("painted ")) << what;
    EXPECT_THAT(copy.out(), Not(HasSubstr("QMessageBox"))) << what;
    EXPECT_THAT(copy.err(), Not(HasSubstr("already running"))) << what;
}

class OneCopyPerFolder : public ::testing::TestWithParam<Built> {};

TEST_P(OneCopyPerFolder, ASecondStartHandsOverAndACrashedCopysFolderIsTakenOver) {
    const Built &p = GetParam();
    const ninefold::testing::TempDir root;
    const fs::path folder = seeded_folder(root, "folder", p.name);

    Process first(p, folder, root.path() / "first", false);
    ASSERT_TRUE(answers(p, folder, first));

    Process second(p, folder, root.path() / "second", true);
    EXPECT_EQ(second.exit_status(), 0); // the probe ends it once its box is on the screen
    EXPECT_EQ(second.out(), "painted QMessageBox\n") << "the second start showed a window of its own";
    EXPECT_THAT(second.err(), HasSubstr(p.title() + " is already running in this folder (" + folder.string() +
                                        "). The running copy was asked to bring its window to the front."));
    EXPECT_TRUE(first.running());

    first.kill(); // SIGKILL: its lock file stays behind, its lock does not
    EXPECT_TRUE(fs::exists(folder / ("." + p.name + ".lock")));
    Process third(p, folder, root.path() / "third", true);
    expect_started(third, "after the running copy was killed");
}

TEST(OneCopyPerFolderSideBySide, AnotherProgramOrAnotherFolderStartsBesideARunningCopy) {
    const ninefold::testing::TempDir root;
    const fs::path folder = seeded_folder(root, "folder", "wistrel");
    const fs::path other = seeded_folder(root, "other", "wistrel");
    Process wistrel(program("wistrel"), folder, root.path() / "wistrel", false);
    ASSERT_TRUE(answers(program("wistrel"), folder, wistrel));

    Process sorvane(program("sorvane"), seeded_folder(root, "folder", "sorvane"), root.path() / "sorvane",
                    true);
    expect_started(sorvane, "another program in the same folder");
    Process elsewhere(program("wistrel"), other, root.path() / "elsewhere", true);
    expect_started(elsewhere, "the same program in another folder");
    EXPECT_TRUE(wistrel.running());
}

// Another user who took the folder's socket names first (a name in the abstract namespace, which anyone
// may bind, and a socket at the place of the program's own) neither refuses the user's start where
// the lock cannot be had, nor answers the user's second start where it can: the running copy does.
TEST(OneCopyPerFolderOtherUsers, AnotherUsersSocketNeitherRefusesNorAnswersTheStart) {
    const Built &p = program("wistrel");
    for (const bool lockWorks : {false, true}) {
        const ninefold::testing::TempDir root;
        const fs::path folder = seeded_folder(root, "folder", p.name);
        if (!lockWorks)
            fs::create_directory(folder / ".wistrel.lock");
        const QString where = QString::fromStdString(folder.string());
        const std::string abstract = "@ninefold/" + std::to_string(::getuid()) + "/wistrel/" +
                                     QCryptographicHash::hash(where.toUtf8(), QCryptographicHash::Sha256)
                                         .toHex()
                                         .left(32)
                                         .toStdString();
        std::vector<std::string> names = {abstract};
        if (const std::string own =
                forms::SingleInstance::socket_name(p.title().c_str(), where).toStdString();
            own != abstract)
            names.push_back(own);
        ninefold::testing::ForeignSockets other(names);
        const std::string what = lockWorks ? "with the lock" : "without the lock";

        Process first(p, folder, root.path() / "first", !lockWorks);
        if (!lockWorks) {
            expect_started(first, what);
            continue;
        }
        ASSERT_TRUE(answers(p, folder, first)) << what;
        const int asked = other.connections();
        Process second(p, folder, root.path() / "second", true);
        EXPECT_EQ(second.exit_status(), 0) << what;
        EXPECT_THAT(second.err(), HasSubstr("The running copy was asked to bring its window to the front."))
            << what;
        EXPECT_EQ(other.connections(), asked) << what << ": the other user's socket was asked";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, OneCopyPerFolder, ::testing::ValuesIn(programs_with_files()),
                         [](const ::testing::TestParamInfo<Built> &info) { return info.param.name; });

class TwoCopiesInOneFolder : public ::testing::TestWithParam<Built> {};

// A simulator takes no lock: its start leaves no lock file and opens its own window, so a second copy
// beside it does the same (in-process: SingleInstance.AProgramThatAllowsAnyNumberOfCopies...).
TEST_P(TwoCopiesInOneFolder, ASimulatorTakesNoLockOnItsFolder) {
    const Built &p = GetParam();
    const ninefold::testing::TempDir root;
    const fs::path folder = seeded_folder(root, "folder", p.name);
    Process copy(p, folder, root.path() / "copy", true);
    expect_started(copy, "a simulator");
    EXPECT_FALSE(fs::exists(folder / ("." + p.name + ".lock")));
}

INSTANTIATE_TEST_SUITE_P(Simulators, TwoCopiesInOneFolder, ::testing::ValuesIn(simulators()),
                         [](const ::testing::TestParamInfo<Built> &info) { return info.param.name; });

} // namespace
