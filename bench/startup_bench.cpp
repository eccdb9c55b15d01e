// Start-up as a user feels it: a whole process from exec to its first painted window, each program
// against a bare Qt main window process, and against the same window showing one line of text (the
// floor for a window with text: Qt's font database through fontconfig), measured side by side. Every process starts in its own
// folder seeded with the program's shipped files, with no update site, under the platform in force
// (offscreen unless QT_QPA_PLATFORM says otherwise), and quits itself after its first paint.
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/main.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
using bench::Clock;

struct Program {
    const char *name;
    const char *path;
    const char *option = nullptr;
};

// A folder per program with its shipped files; an empty config home, so no update site is set.
fs::path folder_for(const std::string &name) {
    static const ninefold::testing::TempDir root;
    fs::create_directories(root.path() / "config");
    const fs::path dir = root.path() / name;
    if (!fs::exists(dir)) {
        fs::create_directories(dir);
        const fs::path shipped = fs::path(NINEFOLD_DIST_DIR) / name;
        if (fs::exists(shipped))
            for (const auto &f : fs::directory_iterator(shipped))
                if (f.path().extension() != ".desktop")
                    fs::copy(f.path(), dir / f.path().filename(), fs::copy_options::overwrite_existing);
    }
    return dir;
}

// Seconds from spawning the program to its "painted" line; the process is then waited for.
double time_to_first_paint(const Program &program) {
    const fs::path dir = folder_for(program.name);
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("NINEFOLD_QUIT_AFTER_FIRST_PAINT=1");
    env.push_back("XDG_CONFIG_HOME=" + (dir.parent_path() / "config").string());
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char *> envp;
    for (auto &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char *argv[] = {const_cast<char *>(program.path), const_cast<char *>(program.option), nullptr};
    pid_t pid = 0;
    const auto t0 = Clock::now();
    if (posix_spawn(&pid, program.path, &actions, nullptr, argv, envp.data()) != 0)
        std::abort();
    ::close(out[1]);
    std::string got;
    char buf[64];
    for (ssize_t n; got.find("painted") == std::string::npos && (n = ::read(out[0], buf, sizeof buf)) > 0;)
        got.append(buf, std::size_t(n));
    const double seconds = bench::seconds_since(t0);
    ::close(out[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (got.find("painted") == std::string::npos)
        std::abort(); // the program never showed a window
    return seconds;
}

const Program kBare{"bare_window", BARE_WINDOW_EXE};
const Program kBareText{"bare_window", BARE_WINDOW_EXE, "--text"};

// Each iteration starts the bare window and then the program, so both meet the same load of the
// machine; the time column is the program's, the ratio its total over the bare windows' total.
void StartUp(benchmark::State &state, Program program) {
    double total = 0, bare = 0, bareText = 0;
    for (auto _ : state) {
        bare += time_to_first_paint(kBare);
        bareText += time_to_first_paint(kBareText);
        const double s = time_to_first_paint(program);
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["x_bare_window"] = total / bare;
    state.counters["x_bare_with_text"] = total / bareText;
}

} // namespace

int main(int argc, char **argv) {
    // The suite's programs in its order, each one that is built.
    const std::vector<Program> programs = {
        kBare,
        kBareText,
#ifdef QUILLET_EXE
        {"quillet", QUILLET_EXE},
#endif
#ifdef MARROWBY_EXE
        {"marrowby", MARROWBY_EXE},
#endif
#ifdef FENNICK_EXE
        {"fennick", FENNICK_EXE},
#endif
#ifdef OXBRIND_EXE
        {"oxbrind", OXBRIND_EXE},
#endif
#ifdef DALLOWEN_EXE
        {"dallowen", DALLOWEN_EXE},
#endif
#ifdef SORVANE_EXE
        {"sorvane", SORVANE_EXE},
#endif
#ifdef KETTRIDGE_EXE
        {"kettridge", KETTRIDGE_EXE},
#endif
#ifdef PELLAMY_EXE
        {"pellamy", PELLAMY_EXE},
#endif
#ifdef WISTREL_EXE
        {"wistrel", WISTREL_EXE},
#endif
    };
    for (const Program &program : programs)
        benchmark::RegisterBenchmark(program.option ? "bare_window_with_text" : program.name, StartUp, program)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
