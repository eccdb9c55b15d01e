// The rate board's painting against a plain fill of an image of the same size, in the same run: one
// full draw_board of the window (layout, a new bitmap painted, every label moved) at 700 x 400 and at
// 1920 x 1080, and the diagram alone (layout and painting, no window).
#include <QImage>

#include "bench/main.h"
#include "forms/image.h"
#include "forms/testing.h"
#include "kettridge/Unit1.h"
#include "kettridge/draw_board.h"

namespace {

using bench::Clock;
using bench::run;
using bench::seconds_since;
using bench::size_name;

// A working folder with a data file.
struct Folder : bench::WorkFolder {
    Folder() {
        std::filesystem::create_directories("data");
        ninefold::testing::write_file("data/data.ktg",
                                      "\r\nFALSE\r\n0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n0\r\n6\r\n");
    }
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
        canvas::Canvas c;
        kettridge::draw_board(c, W, H, states);
        QImage image = forms::render(c.ops(), W, H);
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
BENCHMARK(WindowDrawBoard)
    ->Args({700, 400})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

NINEFOLD_BENCH_MAIN()
