// A paste of 100,000 and of 1,000,000 release lines: "Save data" through the window (the memo's lines
// written, parsed, rewritten in record form, listed, the listing put into the memo; 100,000 lines)
// and the same work in the core alone, against the bare limit of reading that pasted file line by
// line (std::getline and textfile::read_lines), timed in every iteration right before the core.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/main.h"
#include "bench/ratios.h"
#include "pellamy/Unit1.h"
#include "pellamy/deviation.h"
#include "pellamy/release_parser.h"
#include "textfile/textfile.h"

namespace {

using bench::Clock;
using bench::run;
using bench::seconds_since;
constexpr int kLines = 100000;

std::vector<std::string> paste_lines(int count) {
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::string> lines;
    lines.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(std::string(months[i % 12]) + " " + std::to_string(10 + i % 18) + ", " +
                        std::to_string(1990 + i % 30) + "\t" + std::to_string(i % 7) + "." +
                        std::to_string(i % 10) + "%\t0." + std::to_string(i % 9) + "%\t" +
                        std::to_string(i % 5) + ".1%");
    return lines;
}

// The benchmarks run in a working folder that holds the pasted lines of each size, made once for the
// whole run.
std::string pasted_file(int count) {
    return "pasted-" + std::to_string(count) + ".txt";
}

struct WorkDir : bench::WorkFolder {
    WorkDir() {
        for (int count : {kLines, 10 * kLines})
            textfile::write_lines(pasted_file(count), paste_lines(count));
    }
};

WorkDir &work() {
    static WorkDir dir;
    return dir;
}

double getline_once(const std::string &file) {
    const auto t0 = Clock::now();
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
    return seconds_since(t0);
}

double read_lines_once(const std::string &file) {
    const auto t0 = Clock::now();
    std::vector<std::string> lines = textfile::read_lines(file);
    benchmark::DoNotOptimize(lines.data());
    return seconds_since(t0);
}

void BareGetline(benchmark::State &state) {
    work();
    const std::string file = pasted_file(int(state.range(0)));
    bench::baselines()["getline"] = run(state, [&] { return getline_once(file); });
}
BENCHMARK(BareGetline)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(kLines)->Iterations(5);

void BareReadLines(benchmark::State &state) {
    work();
    const std::string file = pasted_file(int(state.range(0)));
    bench::baselines()["read_lines"] = run(state, [&] { return read_lines_once(file); });
}
BENCHMARK(BareReadLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(kLines)->Iterations(5);

// Save, parse, rewrite and list, without the window, as "Save data" does it: the paste box's lines
// in, the listing out as the one text the memo takes; each save waits for the disk while the next
// step works on the bytes it saves. Each iteration first reads the pasted file with std::getline and
// with textfile::read_lines, then times the core; x_getline and x_read_lines are the iterations'
// ratios (min, median, max). The two saves of the data file each wait for the disk (flushed before
// the rename): CoreParseAndListInMemory does the same in a folder in memory (/dev/shm, where there
// is one), whose flushes cost nothing, to tell what is left of that wait from the core's own work.
void core_parse_and_list(benchmark::State &state) {
    const int count = int(state.range(0));
    const std::string file = pasted_file(count);
    const std::vector<std::string> lines = paste_lines(count);
    bench::Ratios toGetline, toReadLines;
    for (auto _ : state) {
        const double g = getline_once(file);
        const double r = read_lines_once(file);
        const auto t0 = Clock::now();
        textfile::BackgroundSave pasted = pellamy::start_save_pasted(pellamy::dataFileName, lines);
        pellamy::CleanedUp cleaned =
            pellamy::cleanUp_data(pellamy::dataFileName, pasted, pellamy::KeepRecords::No);
        std::string listing;
        pellamy::Statistics stats = pellamy::step2(cleaned, '.', listing);
        benchmark::DoNotOptimize(stats.dev);
        const double s = seconds_since(t0);
        state.SetIterationTime(s);
        toGetline.add(s, g);
        toReadLines.add(s, r);
    }
    toGetline.report(state, "x_getline");
    toReadLines.report(state, "x_read_lines");
    bench::report_load(state);
    state.SetLabel("goal: x_getline at most 5");
}

void CoreParseAndList(benchmark::State &state) {
    work();
    core_parse_and_list(state);
}
BENCHMARK(CoreParseAndList)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(kLines)->Iterations(15);
BENCHMARK(CoreParseAndList)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(10 * kLines)->Iterations(5);

void CoreParseAndListInMemory(benchmark::State &state) {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    if (!std::filesystem::is_directory(shm, ec)) {
        state.SkipWithError("no /dev/shm here");
        for (auto _ : state) {
        }
        return;
    }
    const std::filesystem::path folder = shm / ("ninefold-pellamy-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const int count = int(state.range(0));
    textfile::write_lines(pasted_file(count), paste_lines(count));
    core_parse_and_list(state);
    std::filesystem::current_path(old);
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(CoreParseAndListInMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Arg(kLines)
    ->Iterations(15);
BENCHMARK(CoreParseAndListInMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Arg(10 * kLines)
    ->Iterations(5);

// "Save data" through the window: from the memo's lines to the listing shown in the memo.
void WindowSaveData(benchmark::State &state) {
    work();
    std::string pasted;
    for (const std::string &line : paste_lines(kLines))
        pasted += line + "\n";
    const QString text = QString::fromStdString(pasted);
    pellamy::TForm1 form;
    form.show();
    const double mean = run(state, [&] {
        form.btn_resetClick();
        form.Memo1->setPlainText(text);
        QApplication::processEvents();
        const auto t0 = Clock::now();
        form.btn_SaveDataClick();
        QApplication::processEvents(); // the memo lays out and paints what it shows
        const double s = seconds_since(t0);
        if (form.Memo1->document()->blockCount() != kLines + 5)
            state.SkipWithError("the listing does not hold every record");
        return s;
    });
    bench::report_ratio(state, "getline", mean);
    bench::report_ratio(state, "read_lines", mean);
}
BENCHMARK(WindowSaveData)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

NINEFOLD_BENCH_MAIN()
