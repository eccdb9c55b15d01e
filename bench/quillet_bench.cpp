// A fixed run of a million and of ten million tosses with visualization on, through the window's own
// handler, against the bare limit measured beside it in every iteration: the same draws and sums
// pushed into a vector. And the chart's full redraw (Reset zoom) with its million points.
#include <vector>

#include "bench/main.h"
#include "bench/ratios.h"
#include "quillet/Unit1.h"

namespace {

using bench::Clock;
using bench::seconds_since;

constexpr int kTosses = 1000000;

// The bare limit: the same draws (the program's generator) and sums pushed into a new vector, or
// into `kept` emptied (its memory from the last run kept, as the window keeps its history's).
double bare_run(quillet::RandomSource &source, int tosses, std::vector<double> *kept = nullptr) {
    const auto t0 = Clock::now();
    std::vector<double> fresh;
    std::vector<double> &sums = kept ? *kept : fresh;
    sums.clear();
    double sum = 0;
    for (int i = 0; i < tosses; ++i) {
        sum += source() < 50 ? 2.0 : -1.0;
        sums.push_back(sum);
    }
    benchmark::DoNotOptimize(sums.data());
    return seconds_since(t0);
}

void Bare(benchmark::State &state) {
    auto source = quillet::entropy_seeded_source();
    for (auto _ : state)
        state.SetIterationTime(bare_run(source, int(state.range(0))));
}
BENCHMARK(Bare)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(kTosses)->Iterations(5);

// A shown window set for a run of `tosses` with visualization on.
void prepare(quillet::TForm1 &form, int tosses) {
    form.show();
    form.edit_head->setText("2");
    form.edit_tail->setText("-1");
    form.edit_autoCycles->setText(QString::number(tosses));
    form.cb_visualization->click();
}

// Each iteration times the bare loop and then the run through the window's handler (from the
// click to the chart drawn); the time column is the run's, x_bare the runs' total over the bare
// loops' total, so both measure the same interval, and x_min, x_med, x_max the iterations' ratios.
// Every iteration but the first finds the history and the chart as big as the run makes them,
// while the bare loop grows a new vector: kept_min, kept_med and kept_max are the ratios to a bare
// loop that keeps its vector's memory from one iteration to the next, as the window does.
void WindowFixedRun(benchmark::State &state) {
    const int tosses = int(state.range(0));
    quillet::TForm1 form;
    prepare(form, tosses);
    auto source = quillet::entropy_seeded_source();
    double runs = 0, bare = 0;
    bench::Ratios ratios, keptRatios;
    std::vector<double> kept;
    for (auto _ : state) {
        form.btn_resetClick(); // outside the timed interval: the chart starts empty
        const double b = bare_run(source, tosses);
        const double k = bare_run(source, tosses, &kept);
        const auto t0 = Clock::now();
        form.btn_autoCyclesClick();
        form.Chart1->refresh(); // the run ends with the chart drawn
        const double s = seconds_since(t0);
        state.SetIterationTime(s);
        runs += s;
        bare += b;
        ratios.add(s, b);
        keptRatios.add(s, k);
    }
    state.counters["x_bare"] = runs / bare;
    ratios.report(state, "x");
    keptRatios.report(state, "kept");
    bench::report_load(state);
    if (tosses >= 10 * kTosses)
        state.SetLabel("goal: x at most 1.5");
}
BENCHMARK(WindowFixedRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(kTosses)->Iterations(9);
BENCHMARK(WindowFixedRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(10 * kTosses)->Iterations(9);

void ChartRedrawMillionPoints(benchmark::State &state) {
    quillet::TForm1 form;
    prepare(form, kTosses);
    form.btn_autoCyclesClick();
    form.Chart1->refresh();
    for (auto _ : state)
        form.Button3Click(); // Reset zoom: full replot and repaint
}
BENCHMARK(ChartRedrawMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

NINEFOLD_BENCH_MAIN()
