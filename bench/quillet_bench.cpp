// A fixed run of a million tosses with visualization on, through the window's own handler, against
// the bare limit: the same draws and sums pushed into a vector. And the chart's full redraw
// (Reset zoom) with its million points.
#include <chrono>
#include <vector>

#include "bench/main.h"
#include "quillet/Unit1.h"

namespace {

constexpr int kTosses = 1000000;

void Bare(benchmark::State &state) {
    auto source = quillet::entropy_seeded_source();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::vector<double> sums;
        double sum = 0;
        for (int i = 0; i < kTosses; ++i) {
            sum += source() < 50 ? 2.0 : -1.0;
            sums.push_back(sum);
        }
        benchmark::DoNotOptimize(sums.data());
        bench::baselines()["bare"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
}
BENCHMARK(Bare)->Unit(benchmark::kMillisecond)->Iterations(3);

// A shown window set for a million-toss run with visualization on.
void prepare(quillet::TForm1 &form) {
    form.show();
    form.edit_head->setText("2");
    form.edit_tail->setText("-1");
    form.edit_autoCycles->setText(QString::number(kTosses));
    form.cb_visualization->click();
}

void WindowFixedRun(benchmark::State &state) {
    quillet::TForm1 form;
    prepare(form);
    double last = 0;
    for (auto _ : state) {
        form.btn_resetClick();
        auto t0 = std::chrono::steady_clock::now();
        form.btn_autoCyclesClick();
        form.Chart1->refresh(); // the run ends with the chart drawn
        last = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    bench::report_ratio(state, "bare", last);
}
BENCHMARK(WindowFixedRun)->Unit(benchmark::kMillisecond)->Iterations(3);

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
