// The score grid against bare Qt in the same run. A full repaint of dallowen's 11 x 17 grid (grabbed
// to an image) against grabbing a blank widget of the same size and against Qt's own table widget
// with the same cells; the start-up of oxbrind to its first shown and painted window against an
// empty main window of the same size and against one showing the same table in Qt's table widget.
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableWidget>
#include <memory>

#include "bench/main.h"
#include "dallowen/profile.h"
#include "oxbrind/profile.h"
#include "scoregrid/Unit1.h"
#include "scoregrid/settings.h"

namespace {

using bench::Clock;
using bench::run;
using bench::seconds_since;
using ninefold::testing::write_file;

// A working folder with the shipped files.
struct Folder : bench::WorkFolder {
    Folder() {
        write_file("settings.oxb", "TRUE\r\nTRUE\r\n45\r\n20\r\n2\r\n180\r\n0\r\nTRUE\r\n");
        write_file("settings.dlw", "TRUE\r\nTRUE\r\n45\r\n20\r\n85\r\n170\r\nTRUE\r\n");
        std::string data, dlw;
        for (int i = 0; i < 9; ++i) {
            data += "in,out,,In,OUT,,,in,,\r\n";
            dlw += "bull,bear,,Bulls,BEARS,,,bull,,,x,,,,\r\n";
        }
        write_file("data.oxb", data);
        write_file("data.dlw", dlw);
    }
};

// Shown and painted: under the offscreen platform the expose that showing brings paints the window.
void show_and_paint(QWidget &w) {
    w.show();
    QApplication::processEvents();
}

// The grid's viewport size in the shown dallowen window.
QSize dallowen_grid_size() {
    scoregrid::Windows windows(dallowen::profile());
    windows.Form1->show();
    QApplication::processEvents();
    const QSize size = windows.Form1->StringGrid1->viewport()->size();
    windows.Form1->hide();
    return size;
}

// The mean seconds of grabbing the widget to an image, one grab an iteration.
double grab_time(benchmark::State &state, QWidget *w) {
    return run(state, [&] {
        const auto t0 = Clock::now();
        QImage image = w->grab().toImage();
        benchmark::DoNotOptimize(image.bits());
        return seconds_since(t0);
    });
}

// A blank widget of the grid's size: the cost of any grab of that size.
void BareGrab(benchmark::State &state) {
    Folder folder;
    QWidget blank;
    blank.resize(dallowen_grid_size());
    blank.show();
    QApplication::processEvents();
    bench::baselines()["bare_grab"] = grab_time(state, &blank);
}
BENCHMARK(BareGrab)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// Qt's own table widget with the same cells, texts and fills: the stock way to show this grid.
void BareTable(benchmark::State &state) {
    Folder folder;
    scoregrid::Windows windows(dallowen::profile());
    const scoregrid::Table &t = windows.Form1->session.table;
    QTableWidget table(t.rows(), t.cols());
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    for (int c = 0; c < t.cols(); ++c)
        table.setColumnWidth(c, t.colWidths[c] + 2);
    for (int r = 0; r < t.rows(); ++r)
        table.setRowHeight(r, t.rowHeights[r] + 2);
    for (int c = 0; c < t.cols(); ++c)
        for (int r = 0; r < t.rows(); ++r) {
            auto *item = new QTableWidgetItem(QString::fromStdString(t.cell(c, r)));
            if (r == 0 || c <= 1)
                item->setBackground(QColor(0xA6CAF0));
            table.setItem(r, c, item);
        }
    table.resize(dallowen_grid_size() + QSize(4, 4));
    table.show();
    QApplication::processEvents();
    bench::baselines()["bare_table"] = grab_time(state, table.viewport());
}
BENCHMARK(BareTable)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void GridRepaint11x17(benchmark::State &state) {
    Folder folder;
    scoregrid::Windows windows(dallowen::profile());
    scoregrid::TForm1 &form = *windows.Form1;
    form.show();
    QApplication::processEvents();
    QWidget *viewport = form.StringGrid1->viewport();
    const double mean = grab_time(state, viewport);
    bench::report_ratio(state, "bare_grab", mean);
    bench::report_ratio(state, "bare_table", mean);
}
BENCHMARK(GridRepaint11x17)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

QMainWindow *bare_main_window() {
    auto *window = new QMainWindow;
    window->menuBar()->addMenu("Data");
    window->menuBar()->addMenu("Settings");
    window->setCentralWidget(new QWidget);
    window->resize(785, 467 + window->menuBar()->sizeHint().height());
    return window;
}

// An empty main window of oxbrind's size with its two menus.
void BareWindowStartup(benchmark::State &state) {
    Folder folder;
    bench::baselines()["bare_start"] = run(state, [&] {
        const auto t0 = Clock::now();
        std::unique_ptr<QMainWindow> window(bare_main_window());
        show_and_paint(*window);
        return seconds_since(t0);
    });
}
BENCHMARK(BareWindowStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The same window showing oxbrind's table in Qt's own table widget, filled from the same files.
void BareTableWindowStartup(benchmark::State &state) {
    Folder folder;
    bench::baselines()["bare_table_start"] = run(state, [&] {
        const auto t0 = Clock::now();
        std::unique_ptr<QMainWindow> window(bare_main_window());
        scoregrid::Session session(oxbrind::profile());
        session.load_settings();
        session.setup_table();
        session.load_startup_data();
        const scoregrid::Table &t = session.table;
        auto *table = new QTableWidget(t.rows(), t.cols(), window->centralWidget());
        table->setGeometry(16, 24, 735, 370);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        for (int c = 0; c < t.cols(); ++c)
            table->setColumnWidth(c, t.colWidths[c] + 2);
        for (int r = 0; r < t.rows(); ++r)
            table->setRowHeight(r, t.rowHeights[r] + 2);
        for (int c = 0; c < t.cols(); ++c)
            for (int r = 0; r < t.rows(); ++r)
                table->setItem(r, c, new QTableWidgetItem(QString::fromStdString(t.cell(c, r))));
        show_and_paint(*window);
        return seconds_since(t0);
    });
}
BENCHMARK(BareTableWindowStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Both windows made (start-up with the files read), the main window shown and painted.
void OxbrindStartup(benchmark::State &state) {
    Folder folder;
    const double mean = run(state, [&] {
        const auto t0 = Clock::now();
        scoregrid::Windows windows(oxbrind::profile());
        show_and_paint(*windows.Form1);
        const double s = seconds_since(t0);
        windows.Form1->hide(); // not closed: closing would write the files
        return s;
    });
    bench::report_ratio(state, "bare_start", mean);
    bench::report_ratio(state, "bare_table_start", mean);
}
BENCHMARK(OxbrindStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Where oxbrind's start-up time goes, in milliseconds per start.
void OxbrindStartupSteps(benchmark::State &state) {
    Folder folder;
    double form1 = 0, form2 = 0, shown = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto f1 = std::make_unique<scoregrid::TForm1>(oxbrind::profile());
        form1 += seconds_since(t0);
        t0 = Clock::now();
        f1->Form2 = new scoregrid::TForm2(*f1);
        form2 += seconds_since(t0);
        t0 = Clock::now();
        show_and_paint(*f1);
        shown += seconds_since(t0);
        f1->hide();
    }
    const double n = static_cast<double>(state.iterations()) / 1000;
    state.counters["TForm1_ms"] = form1 / n;
    state.counters["TForm2_ms"] = form2 / n;
    state.counters["show_and_paint_ms"] = shown / n;
}
BENCHMARK(OxbrindStartupSteps)->Iterations(50);

} // namespace

NINEFOLD_BENCH_MAIN()
