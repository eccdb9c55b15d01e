// wistrel with a long log, on a state.dta of 100,000 records (about 3 MB), of 10 MB and of 64 MB (the
// most the reader takes), each against an empty state.dta opened right before it in every iteration:
// - the start of the program itself, from exec to its first paint, and the memory the records add
//   at the process's peak against the file's size;
// - the window alone in this process, from its making to its first paint, and the memory it holds
//   then and at its peak;
// - the list's accessibility tree over 100,000 rows, against the same on a list of 100 rows: the
//   table's child count and a cell, and a screen reader's walk over every row;
// - the save at closing over a state.dta of 100,000 and of 1,000,000 records, against a plain write
//   and flush of the same bytes to another file.
#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QEvent>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/main.h"
#include "bench/ratios.h"
#include "bench/spawn.h"
#include "wistrel/Unit1.h"
#include "wistrel/session.h"
#include "wistrel/state_log.h"

extern char **environ;

namespace {

using bench::Clock;
using bench::seconds_since;
namespace fs = std::filesystem;

constexpr int kRecords = 100000;
constexpr std::uintmax_t kMegabyte = 1024 * 1024;

// Records as a trader's log holds them: a symbol, and one of the six states or now and then words
// of the trader's own.
std::string records_text(std::size_t records, std::uintmax_t atLeastBytes = 0) {
    std::string text;
    for (std::size_t k = 0; k < records || text.size() < atLeastBytes; ++k) {
        text += "SYM" + std::to_string(k) + ",";
        if (k % 7 == 6)
            text += "range, waiting";
        else
            text += wistrel::stateNames[k % 6];
        text += "\r\n";
    }
    return text;
}

// The files the benchmarks open, each made once in the run's working folder when first asked for,
// and beside each a folder holding it as state.dta for the program to start in.
struct WorkDir : bench::WorkFolder {
    std::map<std::string, bool> made;
};

WorkDir &work() {
    static WorkDir dir;
    return dir;
}

// The file's name, once it is there.
std::string log_file(const std::string &name) {
    if (work().made[name])
        return name;
    std::string text;
    if (name == "small.dta") {
        text = records_text(100);
    } else if (name == "100000.dta") {
        text = records_text(kRecords);
    } else if (name == "1000000.dta") {
        text = records_text(10 * kRecords);
    } else if (name == "10MB.dta") {
        text = records_text(0, 10 * kMegabyte);
    } else if (name == "64MB.dta") { // as much as the reader takes, in whole lines
        text = records_text(0, 64 * kMegabyte);
        while (text.size() > 64 * kMegabyte)
            text.erase(text.rfind('\n', text.size() - 2) + 1);
    }
    ninefold::testing::write_file(name, text);
    fs::create_directories(name + ".folder");
    ninefold::testing::write_file(name + ".folder/" + wistrel::stateFileName, text);
    work().made[name] = true;
    return name;
}

long rss_bytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}
// The peak resident size (VmHWM) from now on.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
long peak_bytes() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        long kib = 0;
        if (key == "VmHWM:" && status >> kib)
            return kib * 1024;
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

struct PaintSeen : QObject {
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override {
        painted = painted || e->type() == QEvent::Paint;
        return false;
    }
};

struct Opened {
    double seconds;
    long grown, peak; // bytes more than before the window was made
};

// Makes the window on `file` as state.dta, shows it and waits for the list's first paint; the
// window stays for the caller.
Opened open_window(const std::string &file, std::unique_ptr<wistrel::TForm1> &form) {
    fs::copy_file(file, wistrel::stateFileName, fs::copy_options::overwrite_existing);
    ::malloc_trim(0);
    const long before = rss_bytes();
    reset_peak();
    const auto t0 = Clock::now();
    form = std::make_unique<wistrel::TForm1>();
    PaintSeen seen;
    form->ListView1->viewport()->installEventFilter(&seen);
    form->show();
    for (int i = 0; i < 1000 && !seen.painted; ++i)
        QApplication::processEvents();
    const double s = seconds_since(t0);
    form->ListView1->viewport()->removeEventFilter(&seen);
    return {s, rss_bytes() - before, peak_bytes() - before};
}

// The program started (through peak_rss) in the folder that holds `file` as its state.dta, quitting
// after its first paint: seconds from the spawn to "painted", and the program's peak resident size.
struct Started {
    double seconds;
    long peak;
};
Started start_program(const std::string &file) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("NINEFOLD_QUIT_AFTER_FIRST_PAINT=1");
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.push_back("QT_QPA_PLATFORM=offscreen");
    const bench::Spawned run =
        bench::spawn_and_wait({PEAK_RSS_EXE, WISTREL_EXE}, env, fs::absolute(file + ".folder"), "painted");
    const std::size_t peak = run.out.find("peak_kib ");
    if (run.out.find("painted") == std::string::npos || peak == std::string::npos)
        return {0, 0}; // the program never showed its window
    return {run.seconds, std::stol(run.out.substr(peak + 9)) * 1024};
}

// Each iteration starts the program on the empty file and then on the long one. x_min, x_med, x_max:
// the long start's time over the empty one's; peak_x_file: how much more the long start's peak
// resident size is than the empty one's, over the file's size.
void StartLongLog(benchmark::State &state, const std::string &name) {
    const std::string file = log_file(name), empty = log_file("empty.dta");
    const double fileBytes = double(fs::file_size(file));
    bench::Ratios times, peaks;
    for (auto _ : state) {
        const Started none = start_program(empty);
        const Started full = start_program(file);
        if (none.seconds == 0 || full.seconds == 0) {
            state.SkipWithError("the program showed no window");
            break;
        }
        state.SetIterationTime(full.seconds);
        times.add(full.seconds, none.seconds);
        peaks.add_ratio(double(full.peak - none.peak) / fileBytes);
    }
    times.report(state, "x");
    peaks.report(state, "peak_x_file");
    state.counters["file_MB"] = fileBytes / double(kMegabyte);
    bench::report_load(state);
    if (name == "100000.dta")
        state.SetLabel("goal: x at most 2, peak_x_file at most 10");
}
BENCHMARK_CAPTURE(StartLongLog, 100000_records, std::string("100000.dta"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(StartLongLog, 10MB, std::string("10MB.dta"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(StartLongLog, 64MB, std::string("64MB.dta"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void close_window(std::unique_ptr<wistrel::TForm1> &form) {
    form.reset(); // without closing: nothing is saved
    QApplication::processEvents();
    ::malloc_trim(0);
}

// Each iteration opens the window on the empty file and then on the long one. x_min, x_med, x_max:
// the long open's time over the empty one's; mem_x_file: what the long open grew more than the empty
// one, over the file's size (median), peak_x_file the same at the peak.
void WindowOpenLongLog(benchmark::State &state, const std::string &name) {
    const std::string file = log_file(name), none = log_file("empty.dta");
    const double fileBytes = double(fs::file_size(file));
    std::unique_ptr<wistrel::TForm1> form;
    open_window(none, form); // fonts and styles made once, before anything is measured
    close_window(form);
    bench::Ratios times, memory, peaks;
    for (auto _ : state) {
        const Opened empty = open_window(none, form);
        close_window(form);
        const Opened full = open_window(file, form);
        if (form->ListView1->model()->rowCount() == 0)
            state.SkipWithError("the list is empty");
        close_window(form);
        state.SetIterationTime(full.seconds);
        times.add(full.seconds, empty.seconds);
        memory.add_ratio(double(full.grown - empty.grown) / fileBytes);
        peaks.add_ratio(double(full.peak - empty.peak) / fileBytes);
    }
    times.report(state, "x");
    memory.report(state, "mem_x_file");
    peaks.report(state, "peak_x_file");
    state.counters["file_MB"] = fileBytes / double(kMegabyte);
    bench::report_load(state);
}
BENCHMARK_CAPTURE(WindowOpenLongLog, 100000_records, std::string("100000.dta"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK_CAPTURE(WindowOpenLongLog, 10MB, std::string("10MB.dta"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(WindowOpenLongLog, 64MB, std::string("64MB.dta"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The bytes written to a file of their own and flushed to the disk, as the least a save can do.
double write_and_flush(const std::string &path, const std::string &bytes) {
    const auto t0 = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return seconds_since(t0);
}

// The save at closing: the session reads state.dta once as the window does at its start, then each
// iteration saves the records over it (as the close does) and, right before, writes and flushes the
// same bytes to another file. x_min, x_med, x_max: the save's time over the plain write's.
void CloseSave(benchmark::State &state, const std::string &name) {
    fs::copy_file(log_file(name), wistrel::stateFileName, fs::copy_options::overwrite_existing);
    wistrel::Session session;
    session.load_states();
    const std::string bytes = wistrel::states_bytes(session.states, textfile::Encoding::Utf8);
    bench::Ratios ratios;
    for (auto _ : state) {
        const double plain = write_and_flush("plain.dta", bytes);
        const auto t0 = Clock::now();
        const wistrel::CloseResult r = session.save_states();
        const double s = seconds_since(t0);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        state.SetIterationTime(s);
        ratios.add(s, plain);
    }
    ratios.report(state, "x");
    state.counters["file_MB"] = double(bytes.size()) / double(kMegabyte);
    bench::report_load(state);
    state.SetLabel("goal: x at most 2");
}
BENCHMARK_CAPTURE(CloseSave, 100000_records, std::string("100000.dta"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK_CAPTURE(CloseSave, 1000000_records, std::string("1000000.dta"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// The list's accessible table: its cell interfaces are made as they are asked for and kept until
// the model changes; a reset drops them, so that every iteration asks afresh.
QAccessibleInterface *list_interface(wistrel::TForm1 &form) {
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(form.ListView1);
    QAccessibleTableModelChangeEvent reset(form.ListView1, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
    return list;
}

// What a screen reader asks first: how many children the table has, how many rows, and a cell.
double child_count_and_cell(wistrel::TForm1 &form) {
    QAccessibleInterface *list = list_interface(form);
    const auto t0 = Clock::now();
    const int children = list->childCount();
    QAccessibleTableInterface *table = list->tableInterface();
    const int rows = table->rowCount();
    QAccessibleInterface *cell = table->cellAt(rows / 2, 1);
    const QString text = cell ? cell->text(QAccessible::Name) : QString();
    QAccessibleInterface *last = list->child(children - 1);
    const QString lastText = last ? last->text(QAccessible::Name) : QString();
    const double s = seconds_since(t0);
    benchmark::DoNotOptimize(text.size() + lastText.size());
    return s;
}

// A screen reader reading the whole list: both cells of every row; seconds per row.
double walk_rows(wistrel::TForm1 &form) {
    QAccessibleTableInterface *table = list_interface(form)->tableInterface();
    const auto t0 = Clock::now();
    const int rows = table->rowCount();
    qsizetype chars = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c)
            if (QAccessibleInterface *cell = table->cellAt(r, c))
                chars += cell->text(QAccessible::Name).size();
    const double s = seconds_since(t0);
    benchmark::DoNotOptimize(chars);
    return rows > 0 ? s / rows : 0;
}

// Times `query` on the long list and, right before, on the list of 100 rows; the time column is the
// long list's, x_min, x_med, x_max the ratios to the short one.
template <class Query> void A11y(benchmark::State &state, Query query) {
    std::unique_ptr<wistrel::TForm1> small, full;
    open_window(log_file("small.dta"), small);
    open_window(log_file("100000.dta"), full);
    bench::Ratios ratios;
    for (auto _ : state) {
        const double s100 = query(*small);
        const double s = query(*full);
        state.SetIterationTime(s);
        ratios.add(s, s100);
    }
    ratios.report(state, "x");
    bench::report_load(state);
    state.SetLabel("goal: about as quick as on 100 rows (x near 1)");
    close_window(small);
    close_window(full);
}

void A11yChildCountAndCell(benchmark::State &state) {
    A11y(state, child_count_and_cell);
}
BENCHMARK(A11yChildCountAndCell)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

// The time column is per row.
void A11yWalkEveryRow(benchmark::State &state) {
    A11y(state, walk_rows);
}
BENCHMARK(A11yWalkEveryRow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

} // namespace

NINEFOLD_BENCH_MAIN()
