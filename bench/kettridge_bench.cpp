// The rate board's painting against a plain fill of an image of the same size, in the same run: one
// full draw_board of the window (layout, a new bitmap painted, every label moved) at 700 x 400 and at
// 1920 x 1080, and the diagram alone (layout and painting, no window).
#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "bench/main.h"
#include "forms/board.h"
#include "forms/testing.h"
#include "kettridge/Unit1.h"
#include "kettridge/layout.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

template <class F> double run(benchmark::State &state, F &&once) {
    double total = 0;
    for (auto _ : state) {
        const double s = once();
        state.SetIterationTime(s);
        total += s;
    }
    return state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
}

std::string size_name(int W, int H) { return std::to_string(W) + "x" + std::to_string(H); }

// A folder with a data file, made current, and no update site.
struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("kettridge-bench-" + std::to_string(::getpid()));
        fs::create_directories(path / "data");
        old = fs::current_path();
        fs::current_path(path);
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        std::ofstream("data/data.ktg", std::ios::binary) << "\r\nFALSE\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n0\r\n6\r\n";
    }
    ~Folder() {
        fs::current_path(old);
        fs::remove_all(path);
    }
    fs::path path, old;
};

// A new image of the size filled with one colour: the least any repaint of that size costs.
void PlainFill(benchmark::State &state) {
    const int W = int(state.range(0)), H = int(state.range(1));
    bench::baselines()["fill_" + size_name(W, H)] = run(state, [&] {
        const auto t0 = Clock::now();
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(QColor(255, 255, 90));
        benchmark::DoNotOptimize(image.bits());
        return seconds_since(t0);
    });
}
BENCHMARK(PlainFill)->Args({700, 400})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMicrosecond);

// The diagram's layout and its painting on a new bitmap, without a window.
void DiagramOnly(benchmark::State &state) {
    const int W = int(state.range(0)), H = int(state.range(1));
    const kettridge::States states = {0, 1, 2, 3, 4, 5, 6, 0, 6};
    const double mean = run(state, [&] {
        const auto t0 = Clock::now();
        const kettridge::Layout L = kettridge::draw_board(W, H, states);
        QImage image = forms::render(L.ops, W, H);
        benchmark::DoNotOptimize(image.bits());
        return seconds_since(t0);
    });
    bench::report_ratio(state, "fill_" + size_name(W, H), mean);
}
BENCHMARK(DiagramOnly)->Args({700, 400})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMicrosecond);

// The window's draw_board at its outer size: layout, bitmap, and the twenty labels moved.
void WindowDrawBoard(benchmark::State &state) {
    const int W = int(state.range(0)), H = int(state.range(1));
    Folder folder;
    kettridge::TForm1 form;
    form.show();
    QApplication::processEvents();
    const QSize extra = form.outerSize() - form.size();
    form.resize(W - extra.width(), H - extra.height());
    QApplication::processEvents();
    if (form.outerSize() != QSize(W, H))
        state.SkipWithError("the window did not take the size");
    const double mean = run(state, [&] {
        const auto t0 = Clock::now();
        form.draw_board();
        benchmark::DoNotOptimize(form.Image1->bitmap().constBits());
        return seconds_since(t0);
    });
    bench::report_ratio(state, "fill_" + size_name(W, H), mean);
    form.hide();
}
BENCHMARK(WindowDrawBoard)->Args({700, 400})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

NINEFOLD_BENCH_MAIN()
