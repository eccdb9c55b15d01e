// Start-up as a user feels it: a whole process from exec to its first window on the screen, each
// program beside a bare Qt main window process and the same window showing one line of text (the
// floor for a window with text: Qt's font database through fontconfig). The three start in turn in
// every iteration, in a rotating order, so that they meet the same load of the machine; each figure is
// the median of the iterations' ratios. Every process starts in its own folder seeded with the
// program's shipped files, with no update site, and quits itself once its first paint has reached the
// screen (forms/first_paint.h).
//
// The programs run on an X server of their own under a window manager (Xvfb with openbox, as the
// desktop tests run them) where those are installed, otherwise on Qt's offscreen platform; the output
// says which. `--offscreen` asks for the offscreen platform in any case; `--rounds=N` sets the number
// of iterations (30), more of them for a steadier median on a busy machine.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/main.h"
#include "bench/spawn.h"
#include "testing/process.h"
#ifdef NINEFOLD_STARTUP_DESKTOP
#include "desktop/desktop.h"
namespace desktop = ninefold::testing::desktop;
#endif

namespace {

namespace fs = std::filesystem;
using bench::Clock;

// Every program at most this many times the bare window with one label (median).
constexpr double kGoal = 1.15;

struct Program {
    const char *name;
    const char *path;
    const char *option = nullptr;
    std::string label() const { return option ? std::string(name) + " " + option : std::string(name); }
};

// Where the programs start: an X server under a window manager, or the offscreen platform.
class Screen {
  public:
    explicit Screen(bool offscreen) {
        if (offscreen) {
            what_ = "the offscreen platform (asked for)";
            return;
        }
#ifdef NINEFOLD_STARTUP_DESKTOP
        try {
            desktop_ = std::make_unique<desktop::Desktop>();
            what_ = "Xvfb (display " + desktop_->display() + ") under openbox";
        } catch (const std::exception &e) {
            what_ =
                std::string("the offscreen platform (no X server with a window manager: ") + e.what() + ")";
        }
#else
        what_ = "the offscreen platform (built without the desktop tests' X server)";
#endif
    }
    const std::string &what() const {
        return what_;
    }

    // A program's environment: no update site, and the probe that ends it after its first paint.
    std::vector<std::string> environment(const fs::path &config) const {
        std::vector<std::string> env;
#ifdef NINEFOLD_STARTUP_DESKTOP
        if (desktop_) {
            env = desktop_->environment(); // its own display, home and empty XDG folders
            env.push_back("NINEFOLD_QUIT_AFTER_FIRST_PAINT=1");
            return env;
        }
#endif
        return ninefold::testing::environment({{"QT_QPA_PLATFORM", "offscreen"},
                                               {"XDG_CONFIG_HOME", config.string()},
                                               {"NINEFOLD_QUIT_AFTER_FIRST_PAINT", "1"}});
    }

  private:
#ifdef NINEFOLD_STARTUP_DESKTOP
    std::unique_ptr<desktop::Desktop> desktop_;
#endif
    std::string what_;
};

std::unique_ptr<Screen> g_screen;

// A folder per program with its shipped files; an empty config home beside them.
const fs::path &root() {
    static const ninefold::testing::TempDir dir;
    return dir.path();
}
fs::path folder_for(const std::string &name) {
    fs::create_directories(root() / "config");
    const fs::path dir = root() / name;
    if (!fs::exists(dir))
        ninefold::testing::seed_shipped_files(NINEFOLD_DIST_DIR, name, dir);
    return dir;
}

struct Start {
    double seconds = 0; // from the spawn to the "painted" line
    double cpu = 0;     // the process's CPU time, user and system, to its end
};

Start start_to_first_paint(const Program &program) {
    const fs::path dir = folder_for(program.name);
    std::vector<std::string> argv{program.path};
    if (program.option)
        argv.emplace_back(program.option);
    const bench::Spawned run =
        bench::spawn_and_wait(argv, g_screen->environment(root() / "config"), dir, "\n");
    // Its own window, not a box that tells of a problem at the start.
    if (run.out.rfind("painted ", 0) != 0 || run.out.find("QMessageBox") != std::string::npos) {
        std::fprintf(stderr, "%s showed no window of its own (it wrote \"%s\")\n", program.label().c_str(),
                     run.out.c_str());
        std::abort();
    }
    return {run.seconds, run.cpu};
}

struct Spread {
    double min = 0, median = 0, max = 0;
};
Spread spread(std::vector<double> v) {
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

struct Result {
    std::string name;
    Spread ms, xBare, xLabel, cpuXLabel;
};
std::vector<Result> g_results;

const Program kBare{"bare_window", BARE_WINDOW_EXE};
const Program kLabel{"bare_window", BARE_WINDOW_EXE, "--text"};

// Each iteration starts the two bare windows and the program, the one after the other in an order
// that turns by one each iteration; the time column is the program's.
void StartUp(benchmark::State &state, Program program) {
    std::vector<double> ms, xBare, xLabel, cpuXLabel;
    int turn = 0;
    for (auto _ : state) {
        const Program *order[] = {&kBare, &kLabel, &program};
        std::rotate(order, order + turn++ % 3, order + 3);
        Start bare, label, own;
        for (const Program *p : order)
            (p == &kBare ? bare : p == &kLabel ? label : own) = start_to_first_paint(*p);
        state.SetIterationTime(own.seconds);
        ms.push_back(own.seconds * 1000);
        xBare.push_back(own.seconds / bare.seconds);
        xLabel.push_back(own.seconds / label.seconds);
        cpuXLabel.push_back(own.cpu / label.cpu);
    }
    const std::string name = std::strcmp(program.path, kBare.path) != 0 ? program.name
                             : program.option                           ? "bare window, one label"
                                                                        : "bare window, empty";
    Result r{name, spread(ms), spread(xBare), spread(xLabel), spread(cpuXLabel)};
    state.counters["x_bare"] = r.xBare.median;
    state.counters["x_label"] = r.xLabel.median;
    state.counters["cpu_x_label"] = r.cpuXLabel.median;
    g_results.push_back(std::move(r));
}

double load() {
    double l[1] = {0};
    return ::getloadavg(l, 1) == 1 ? l[0] : 0;
}

void print_summary(double loadBefore) {
    std::printf(
        "\nStart-up to the first frame on %s, %u cores, load %.1f before and %.1f after.\n"
        "Medians of the iterations' ratios (min-max), each program beside both bare windows; goal: at\n"
        "most %.2fx the window with one label.\n\n",
        g_screen->what().c_str(), std::thread::hardware_concurrency(), loadBefore, load(), kGoal);
    std::printf("%-24s %9s  %-22s %-22s %-12s %s\n", "", "median", "x empty window", "x label window",
                "CPU x label", "goal");
    for (const Result &r : g_results) {
        const bool bare = r.name.rfind("bare", 0) == 0;
        char xb[64], xl[64];
        std::snprintf(xb, sizeof xb, "%.2f (%.2f-%.2f)", r.xBare.median, r.xBare.min, r.xBare.max);
        std::snprintf(xl, sizeof xl, "%.2f (%.2f-%.2f)", r.xLabel.median, r.xLabel.min, r.xLabel.max);
        std::printf("%-24s %6.1f ms  %-22s %-22s %-12.2f %s\n", r.name.c_str(), r.ms.median, xb, xl,
                    r.cpuXLabel.median,
                    bare                       ? ""
                    : r.xLabel.median <= kGoal ? "met"
                                               : "NOT met");
    }
}

} // namespace

int main(int argc, char **argv) {
    // Our own options, taken out before Google Benchmark reads the rest.
    bool offscreen = false;
    int rounds = 30;
    for (int i = 1; i < argc;) {
        if (std::strcmp(argv[i], "--offscreen") == 0)
            offscreen = true;
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0 && std::atoi(argv[i] + 9) > 0)
            rounds = std::atoi(argv[i] + 9);
        else {
            ++i;
            continue;
        }
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
    }
    const double loadBefore = load();
    g_screen = std::make_unique<Screen>(offscreen);
    std::printf("Start-up measured on %s\n", g_screen->what().c_str());
    std::fflush(stdout);

    // The suite's programs in its order, each one that is built.
    const std::vector<Program> programs = {
        kBare,
        kLabel,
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
        benchmark::RegisterBenchmark(program.option ? "bare_window_with_label" : program.name, StartUp,
                                     program)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(rounds);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_summary(loadBefore);
    g_screen.reset();
    return 0;
}
