#pragma once
// Shared by the benchmark programs: a QApplication under the offscreen platform (when no other is
// chosen) around Google Benchmark's own main, and a place to keep a bare baseline per run.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

#include "forms/forms.h"

namespace bench {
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
    if (message.contains(QLatin1String("propagateSizeHints")) || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    (void)type;
    (void)context;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}
} // namespace bench

#define NINEFOLD_BENCH_MAIN()                                                                                      \
    int main(int argc, char **argv) {                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                               \
        qInstallMessageHandler(bench::quiet_offscreen);                                                            \
        QApplication app(argc, argv);                                                                              \
        forms::register_fonts();                                                                                   \
        benchmark::Initialize(&argc, argv);                                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                                       \
        benchmark::Shutdown();                                                                                     \
        return 0;                                                                                                  \
    }
