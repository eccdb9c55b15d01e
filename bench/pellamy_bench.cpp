// A paste of 100,000 release lines: "Save data" through the window (the memo's lines written, parsed,
// rewritten in record form, read back, the listing put into the memo) and the same work in the core
// alone, against the bare limit of reading that pasted file line by line (std::getline and
// textfile::read_lines) in the same run.
#include <fstream>
#include <string>
#include <vector>

#include "bench/main.h"
#include "pellamy/Unit1.h"
#include "pellamy/deviation.h"
#include "pellamy/release_parser.h"
#include "textfile/textfile.h"

namespace {

using bench::Clock;
using bench::run;
using bench::seconds_since;
constexpr int kLines = 100000;

std::vector<std::string> paste_lines() {
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        lines.push_back(std::string(months[i % 12]) + " " + std::to_string(10 + i % 18) + ", " +
                        std::to_string(1990 + i % 30) + "\t" + std::to_string(i % 7) + "." +
                        std::to_string(i % 10) + "%\t0." + std::to_string(i % 9) + "%\t" +
                        std::to_string(i % 5) + ".1%");
    return lines;
}

// The benchmarks run in a working folder that holds the pasted lines, made once for the whole run.
struct WorkDir : bench::WorkFolder {
    WorkDir() { textfile::write_lines("pasted.txt", paste_lines()); }
};

WorkDir &work() {
    static WorkDir dir;
    return dir;
}

void BareGetline(benchmark::State &state) {
    work();
    bench::baselines()["getline"] = run(state, [] {
        const auto t0 = Clock::now();
        std::ifstream in("pasted.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        benchmark::DoNotOptimize(lines.data());
        return seconds_since(t0);
    });
}
BENCHMARK(BareGetline)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BareReadLines(benchmark::State &state) {
    work();
    bench::baselines()["read_lines"] = run(state, [] {
        const auto t0 = Clock::now();
        std::vector<std::string> lines = textfile::read_lines("pasted.txt");
        benchmark::DoNotOptimize(lines.data());
        return seconds_since(t0);
    });
}
BENCHMARK(BareReadLines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Save, parse, rewrite, read back and list, without the window.
void CoreParseAndList(benchmark::State &state) {
    work();
    const std::vector<std::string> lines = paste_lines();
    const double mean = run(state, [&] {
        const auto t0 = Clock::now();
        pellamy::save_pasted(pellamy::dataFileName, lines);
        pellamy::ParsedTable table = pellamy::cleanUp_data(pellamy::dataFileName);
        std::vector<std::string> listing;
        pellamy::Statistics stats =
            pellamy::step2(pellamy::dataFileName, table.pocetZaznamov, table.space, '.', listing);
        benchmark::DoNotOptimize(stats.dev);
        return seconds_since(t0);
    });
    bench::report_ratio(state, "getline", mean);
    bench::report_ratio(state, "read_lines", mean);
}
BENCHMARK(CoreParseAndList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// "Save data" through the window: from the memo's lines to the listing shown in the memo.
void WindowSaveData(benchmark::State &state) {
    work();
    std::string pasted;
    for (const std::string &line : paste_lines())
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
