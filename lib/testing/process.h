#pragma once
// Programs started by the tests as processes: an environment made from the test's own, a started
// process that is ended with its object, and a run to the end with its output and exit code; and a
// piece of the test run in a forked child (as another user, say), the text it gives collected.
// Header only, with no test framework in it.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "testing/files.h"

extern char **environ;

namespace ninefold::testing {

// The test's environment with some variables set and others (those mapped to nothing) removed.
inline std::vector<std::string>
environment(const std::map<std::string, std::optional<std::string>> &changes) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!changes.contains(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto &[name, value] : changes)
        if (value)
            env.push_back(name + "=" + *value);
    return env;
}

struct ProcessOptions {
    std::vector<std::string> argv;  // argv[0] is the program's path (or a name looked up on PATH)
    std::vector<std::string> env;   // the whole environment
    std::filesystem::path folder;   // the current folder; empty for the test's own
    std::filesystem::path out, err; // where standard output and standard error go; empty for /dev/null
    std::vector<std::pair<int, int>> passFds; // a test's descriptor, and the number the process gets it as
};

// A process, ended (SIGTERM, then SIGKILL) when the object goes if it has not ended by then.
class Process {
  public:
    explicit Process(const ProcessOptions &o) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = o.out.empty() ? "/dev/null" : o.out.string();
        const std::string err = o.err.empty() ? "/dev/null" : o.err.string();
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (const auto &[from, to] : o.passFds)
            posix_spawn_file_actions_adddup2(&actions, from, to);
        if (!o.folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, o.folder.c_str());
        // Its own process group, so that what it starts ends with it.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        std::vector<char *> argv, env;
        for (const auto &a : o.argv)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto &e : o.env)
            env.push_back(const_cast<char *>(e.c_str()));
        env.push_back(nullptr);
        const int rc = posix_spawnp(&pid_, argv[0], &actions, &attr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (rc != 0)
            throw std::system_error(rc, std::generic_category(), "cannot start " + o.argv.at(0));
    }
    ~Process() { stop(); }
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    pid_t pid() const { return pid_; }

    // The exit code (128 + the signal for a process ended by one) once it has ended, waiting at most
    // `timeout`; nothing while it runs.
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        if (status_)
            return status_;
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                if (WIFSIGNALED(status))
                    signal_ = WTERMSIG(status);
                return status_;
            }
            if (r < 0 && errno != EINTR)
                throw std::system_error(errno, std::generic_category(), "waitpid");
            if (std::chrono::steady_clock::now() >= until)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The signal that ended the process (WIFSIGNALED), once wait has seen it end; 0 for an exit.
    int end_signal() const { return signal_; }

    // Ends the process and its group: SIGTERM, and SIGKILL when it has not ended within a second.
    void stop() {
        if (status_)
            return;
        ::kill(-pid_, SIGTERM);
        if (!wait(std::chrono::seconds(1))) {
            ::kill(-pid_, SIGKILL);
            wait(std::chrono::seconds(5));
        }
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    int signal_ = 0;
};

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs the program to its end, at most `timeout` (then it is ended, and the run throws).
inline RunResult run(std::vector<std::string> argv, std::vector<std::string> env,
                     const std::filesystem::path &folder = {},
                     std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    TempDir logs;
    ProcessOptions o{std::move(argv), std::move(env), folder, logs.path() / "out", logs.path() / "err", {}};
    Process p(o);
    const std::optional<int> code = p.wait(timeout);
    if (!code)
        throw std::runtime_error(o.argv.at(0) + " did not end within " + std::to_string(timeout.count()) +
                                 " ms");
    return {*code, read_file(o.out), read_file(o.err)};
}

// What a function run in a child process gave: the text it returned, and the signal that ended the
// child (0 when it ended by itself).
struct ChildRun {
    std::string out;
    int signal = 0;
};

// Runs fn in a forked child of the test and collects the text it returns (nothing for a fn that returns
// nothing) through a pipe; the child then ends at once, so nothing of the test runs twice. fn must not
// throw. The child has only the calling thread: fn must not wait on the test's other threads.
template <class Fn> ChildRun in_child(Fn fn) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {"(no pipe)", 0};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {"(no fork)", 0};
    }
    if (child == 0) {
        ::close(fds[0]);
        if constexpr (std::is_void_v<std::invoke_result_t<Fn &>>) {
            fn();
        } else {
            const std::string out = fn();
            for (std::size_t done = 0; done < out.size();) {
                const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += std::size_t(n);
            }
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildRun run;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n > 0)
            run.out.append(buf, std::size_t(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

// Runs fn in a child process under the user id uid (and the group id of that number, no other
// groups) and returns the text fn gives, or "(no user change)" when the switch is refused. fn must
// not throw. With uid the test's own user, the child runs as that user.
template <class Fn> std::string as_user(uid_t uid, Fn fn) {
    return in_child([&]() -> std::string {
               const bool switched = uid == ::geteuid() || (::setgroups(0, nullptr) == 0 &&
                                                            ::setgid(uid) == 0 && ::setuid(uid) == 0);
               return switched ? fn() : "(no user change)";
           })
        .out;
}

} // namespace ninefold::testing
