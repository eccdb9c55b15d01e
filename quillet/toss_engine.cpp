/*
 * Simulates weighted coin tosses and keeps their running score. Single tosses and long runs take
 * the same path: prepare turns the input texts into numbers, a draw is compared with the whole
 * percent, and count books the result. Conversions are cached between calls, so unchanged fields
 * cost only a comparison. A separate helper works out how long a run may be, given the memory
 * figure passed to it.
 */
#include "quillet/toss_engine.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "textfile/textfile.h"

namespace quillet {

RandomSource entropy_seeded_source() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    // std::function copies its callable, so the generator is shared: copies of the source advance
    // one sequence instead of replaying the same draws.
    auto generator = std::make_shared<std::mt19937_64>(seed);
    return [generator] { return int(std::uniform_int_distribution<int>(0, 99)(*generator)); };
}

TossEngine::TossEngine(RandomSource source) : source_(std::move(source)) {}

namespace {
// 62.5 gives 62 and 63.5 gives 64. With draws of 0 to 99, a percent of 0 never yields heads and
// 100 always does.
int percent_of(double probability) {
    return int(std::clamp(textfile::round_half_even(probability), 0.0, 100.0));
}
} // namespace

int probability_percent(const std::string &text, char decimalSeparator) {
    return percent_of(textfile::str_to_float(text, decimalSeparator));
}

double TossEngine::convert(Converted &cache, const std::string &text, char separator) {
    if (!cache.valid || cache.separator != separator || cache.text != text) {
        // If the conversion throws, the entry stays invalid and the next call converts again.
        cache.valid = false;
        cache.value = textfile::str_to_float(text, separator); // throws before the cache changes
        cache.text = text;
        cache.separator = separator;
        cache.valid = true;
    }
    return cache.value;
}

std::string TossEngine::tossCoin(const std::string &probabilityText, char decimalSeparator) {
    return source_() < percent_of(convert(probability_, probabilityText, decimalSeparator)) ? "Head" : "Tail";
}

TossStatus TossEngine::prepare(const TossInput &in, double &head, double &tail, int &percent) {
    if (in.head.empty())
        return TossStatus::EmptyHead;
    // Converted before the tail is checked, so a malformed head throws even when the tail is
    // empty.
    head = convert(head_, in.head, in.decimalSeparator);
    if (in.tail.empty())
        return TossStatus::EmptyTail;
    tail = convert(tail_, in.tail, in.decimalSeparator);
    percent = percent_of(convert(probability_, in.probability, in.decimalSeparator));
    return TossStatus::Done;
}

void TossEngine::count(bool heads, double head, double tail) {
    if (heads) {
        ++headsCount;
        sumTotal += head;
    } else {
        ++tailsCount;
        sumTotal += tail;
    }
    ++tossCount;
    // Slot 0 stays unused. After a reset the vector keeps its size and old slots are overwritten.
    if (sumHistory.size() <= std::size_t(tossCount))
        sumHistory.resize(std::size_t(tossCount) + 1);
    sumHistory[std::size_t(tossCount)] = sumTotal;
}

TossStatus TossEngine::doToss(const TossInput &in) {
    double head = 0, tail = 0;
    int percent = 0;
    const TossStatus status = prepare(in, head, tail, percent);
    if (status == TossStatus::Done)
        count(source_() < percent, head, tail);
    return status;
}

TossStatus TossEngine::doTosses(const TossInput &in, std::int64_t n,
                                const std::function<bool(std::int64_t)> &goOn, std::int64_t chunk) {
    double head = 0, tail = 0;
    int percent = 0;
    const TossStatus status = prepare(in, head, tail, percent);
    if (status != TossStatus::Done || n <= 0)
        return status;
    const std::size_t last = std::size_t(tossCount) + std::size_t(n);
    if (sumHistory.size() <= last)
        sumHistory.reserve(last + 1); // one allocation for the run
    // A chunk below 1 would never advance the loop.
    chunk = std::max<std::int64_t>(1, chunk);
    for (std::int64_t done = 0; done < n;) {
        const std::int64_t end = std::min(n, done + chunk);
        for (; done < end; ++done)
            count(source_() < percent, head, tail);
        // Not asked after the final toss: 150000 tosses in chunks of 65536 ask at 65536 and
        // 131072. Stopping early keeps the tosses made.
        if (done < n && !goOn(done))
            break;
    }
    return TossStatus::Done;
}

// With 640,000,000 bytes, plotting and 4,000,000 tosses made, 10,000,000 fit and 6,000,000 remain.
std::int64_t max_run_length(std::int64_t tossCount, bool plotted, std::uint64_t availableBytes) {
    // The history takes 8 bytes a toss, twice while it grows; a plotted point 16, up to three times
    // while the chart's own array grows.
    const std::uint64_t bytesPerToss = plotted ? 64 : 16;
    const std::int64_t byMemory =
        std::int64_t(std::min<std::uint64_t>(availableBytes / bytesPerToss, kMaxTosses));
    return std::max<std::int64_t>(0, std::min(byMemory, kMaxTosses) - tossCount);
}

void TossEngine::reset() {
    headsCount = tailsCount = tossCount = 0;
    sumTotal = 0;
}

std::uint64_t available_memory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    while (meminfo >> key >> kib) {
        if (key == "MemAvailable:")
            return kib * 1024;
        // Skips the unit after the number, which would otherwise be read as the next key.
        meminfo.ignore(256, '\n');
    }
    // Fallback when the key wasn't found: free physical pages, or 0 if sysconf fails, which allows
    // no run.
    const long pages = ::sysconf(_SC_AVPHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
}

} // namespace quillet
