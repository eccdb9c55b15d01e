// The cycle board's repaint against filling the same image with one colour, in the same run: the
// board painted on the recording canvas and replayed on a new bitmap (draw_board + draw_ramcek), and
// the same through the board window, labels moved, at the smallest window and at 1920 x 1080.
#include <QImage>

#include "bench/main.h"
#include "forms/image.h"
#include "sorvane/Unit1.h"
#include "sorvane/draw_board.h"

namespace {

using bench::size_name;

void BM_Fill(benchmark::State &state) {
    const int W = int(state.range(0)), H = int(state.range(1));
    auto t0 = std::chrono::steady_clock::now();
    std::int64_t n = 0;
    for (auto _ : state) {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(QColor(189, 255, 170));
        benchmark::DoNotOptimize(image.bits());
        ++n;
    }
    bench::baselines()["fill_" + size_name(W, H)] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / double(n);
}

template <class F> void measured(benchmark::State &state, F paint) {
    const int W = int(state.range(0)), H = int(state.range(1));
    auto t0 = std::chrono::steady_clock::now();
    std::int64_t n = 0;
    for (auto _ : state) {
        paint(W, H);
        ++n;
    }
    bench::report_ratio(state, "fill_" + size_name(W, H),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                            double(n));
}

// The core's painting replayed on a new bitmap, as the image control does.
void BM_BoardAndFrame(benchmark::State &state) {
    measured(state, [](int W, int H) {
        canvas::Canvas c;
        const sorvane::Board b = sorvane::draw_board(c, W, H);
        sorvane::draw_frame(c, sorvane::frame_anchor(12, b, {0, 0}));
        QImage image = forms::render(c.ops(), W, H);
        benchmark::DoNotOptimize(image.bits());
    });
}

// The board window's draw_ramcek: a new bitmap of the window's outer size, the frame, the labels moved.
void BM_WindowRepaint(benchmark::State &state) {
    bench::WorkFolder folder;
    std::filesystem::create_directories("data");
    ninefold::testing::write_file("settings.sorv", "FALSE\r\n");
    ninefold::testing::write_file("symbols.sorv", "EUR\r\n");
    sorvane::TForm1 form;
    form.image_bg->resize(int(state.range(0)), int(state.range(1)));
    form.session.ramcekActive = 12;
    measured(state, [&](int, int) { form.draw_ramcek(); });
}

void sizes(benchmark::internal::Benchmark *b) {
    b->Args({655, 363})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Fill)->Apply(sizes);
BENCHMARK(BM_BoardAndFrame)->Apply(sizes);
BENCHMARK(BM_WindowRepaint)->Apply(sizes);

} // namespace

NINEFOLD_BENCH_MAIN()
