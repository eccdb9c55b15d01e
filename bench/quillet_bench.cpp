// A fixed run of a million tosses with visualization on, through the window's own handler, against
// the bare limit measured beside it: the same draws and sums pushed into a vector. And the chart's
// full redraw (Reset zoom) with its million points.
#include <vector>

#include "bench/main.h"
#include "quillet/Unit1.h"

namespace {

using bench::Clock;
using bench::seconds_since;

constexpr int kTosses = 1000000;

// The bare limit: the same million draws (the program's generator) and sums pushed into a vector.
double bare_run(quillet::RandomSource &source) {
    const auto t0 = Clock::now();
    std::vector<double> sums;
    double sum = 0;
    for (int i = 0; i < kTosses; ++i) {
        sum += source() < 50 ? 2.0 : -1.0;
        sums.push_back(sum);
    }
    benchmark::DoNotOptimize(sums.data());
    return seconds_since(t0);
}

void Bare(benchmark::State &state) {
    auto source = quillet::entropy_seeded_source();
    for (auto _ : state)
        state.SetIterationTime(bare_run(source));
}
BENCHMARK(Bare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A shown window set for a million-toss run with visualization on.
void prepare(quillet::TForm1 &form) {
    form.show();
    form.edit_head->setText("2");
    form.edit_tail->setText("-1");
    form.edit_autoCycles->setText(QString::number(kTosses));
    form.cb_visualization->click();
}

// Each iteration times the bare loop and then the run through the window's handler (from the
// click to the chart drawn); the time column is the run's, the ratio the runs' total over the bare
// loops' total, so both measure the same interval.
void WindowFixedRun(benchmark::State &state) {
    quillet::TForm1 form;
    prepare(form);
    auto source = quillet::entropy_seeded_source();
    double runs = 0, bare = 0;
    for (auto _ : state) {
        form.btn_resetClick(); // outside the timed interval: the chart starts empty
        bare += bare_run(source);
        const auto t0 = Clock::now();
        form.btn_autoCyclesClick();
        form.Chart1->refresh(); // the run ends with the chart drawn
        const double s = seconds_since(t0);
        state.SetIterationTime(s);
        runs += s;
    }
    state.counters["x_bare"] = runs / bare;
}
BENCHMARK(WindowFixedRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void ChartRedrawMillionPoints(benchmark::State &state) {
    quillet::TForm1 form;
    prepare(form);
    form.btn_autoCyclesClick();
    form.Chart1->refresh();
    for (auto _ : state)
        form.Button3Click(); // Reset zoom: full replot and repaint
}
BENCHMARK(ChartRedrawMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

NINEFOLD_BENCH_MAIN()
