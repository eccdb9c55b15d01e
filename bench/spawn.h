#pragma once
// A program started as a whole process for a benchmark, its standard output read through a pipe:
// the time from the spawn to the output's first `mark` (what the quit-after-first-paint probe
// writes), all it wrote, and its exit status and CPU time once it has ended.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/main.h"

namespace bench {

struct Spawned {
    double seconds = 0; // from the spawn to the first `mark` in its output (to its end when none)
    double cpu = 0;     // user and system time, to its end
    std::string out;    // all it wrote to its standard output
    int status = 0;     // as waitpid gives it
};

// Runs argv[0] in `folder` with the environment `env`, standard error to /dev/null. Aborts the
// benchmark when the program cannot be started at all.
inline Spawned spawn_and_wait(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                              const std::filesystem::path &folder, std::string_view mark) {
    std::vector<char *> args, envp;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const auto t0 = Clock::now();
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        std::abort();
    ::close(out[1]);
    posix_spawn_file_actions_destroy(&actions);
    Spawned s;
    char buf[64];
    for (ssize_t n; s.out.find(mark) == std::string::npos && (n = ::read(out[0], buf, sizeof buf)) > 0;)
        s.out.append(buf, std::size_t(n));
    s.seconds = seconds_since(t0);
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) // the rest, once it has ended
        s.out.append(buf, std::size_t(n));
    ::close(out[0]);
    rusage usage{};
    ::wait4(pid, &s.status, 0, &usage);
    s.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return s;
}

} // namespace bench
