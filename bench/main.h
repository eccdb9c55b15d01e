#pragma once
// Shared by the benchmark programs: a QApplication under the offscreen platform (when no other is
// chosen) around Google Benchmark's own main, a place to keep a bare baseline per run, timed
// iterations, and a temporary working folder with its own config home.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "forms/application.h"
#include "testing/files.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs once() for every iteration; the seconds it returns are that iteration's manual time. Returns
// the mean seconds per iteration, to keep as a baseline or to compare with one.
template <class F> double run(benchmark::State &state, F &&once) {
    double total = 0;
    for (auto _ : state) {
        const double s = once();
        state.SetIterationTime(s);
        total += s;
    }
    return state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
}

// "700x400": the name of a size in baseline keys.
inline std::string size_name(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// A fresh temporary folder made the current one, as a program runs in its own folder, with a config
// home of its own whose update-site line is empty, so no window asks a server while it is measured.
// The folder is removed and the old config home put back when the object ends.
class WorkFolder : public ninefold::testing::CurrentTempDir {
  public:
    WorkFolder() {
        if (const char *old = std::getenv("XDG_CONFIG_HOME"))
            oldConfig_ = old;
        const std::filesystem::path config = path() / "config";
        std::filesystem::create_directories(config / "ninefold");
        ninefold::testing::write_file(config / "ninefold" / "update-site", "\n");
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ~WorkFolder() {
        if (oldConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

  private:
    std::optional<std::string> oldConfig_;
};

// Seconds per iteration of each baseline measured so far in this run.
inline std::map<std::string, double> &baselines() {
    static std::map<std::string, double> b;
    return b;
}
inline void report_ratio(benchmark::State &state, const std::string &baseline, double seconds) {
    auto it = baselines().find(baseline);
    if (it != baselines().end() && it->second > 0)
        state.counters["x_" + baseline] = seconds / it->second;
}
// The offscreen platform warns at every fixed-size window; the rest goes through as usual.
inline void quiet_offscreen(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    (void)type;
    (void)context;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}
} // namespace bench

#define NINEFOLD_BENCH_MAIN()                                                                                \
    int main(int argc, char **argv) {                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        qInstallMessageHandler(bench::quiet_offscreen);                                                      \
        QApplication app(argc, argv);                                                                        \
        forms::register_fonts();                                                                             \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
