#include "quillet/toss_engine.h"

#include <algorithm>
#include <memory>
#include <random>

#include "textfile/textfile.h"

namespace quillet {

RandomSource entropy_seeded_source() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    auto generator = std::make_shared<std::mt19937_64>(seed);
    return [generator] { return int(std::uniform_int_distribution<int>(0, 99)(*generator)); };
}

TossEngine::TossEngine(RandomSource source) : source_(std::move(source)) {}

int probability_percent(const std::string &text, char decimalSeparator) {
    double p = textfile::round_half_even(textfile::str_to_float(text, decimalSeparator));
    return int(std::clamp(p, 0.0, 100.0));
}

double TossEngine::convert(Converted &cache, const std::string &text, char separator) {
    if (!cache.valid || cache.separator != separator || cache.text != text) {
        cache.valid = false;
        cache.value = textfile::str_to_float(text, separator); // throws before the cache changes
        cache.text = text;
        cache.separator = separator;
        cache.valid = true;
    }
    return cache.value;
}

std::string TossEngine::tossCoin(const std::string &probabilityText, char decimalSeparator) {
    double p = std::clamp(textfile::round_half_even(convert(probability_, probabilityText, decimalSeparator)), 0.0,
                          100.0);
    return source_() < int(p) ? "Head" : "Tail";
}

TossStatus TossEngine::doToss(const TossInput &in) {
    if (in.head.empty())
        return TossStatus::EmptyHead;
    double head = convert(head_, in.head, in.decimalSeparator);
    if (in.tail.empty())
        return TossStatus::EmptyTail;
    double tail = convert(tail_, in.tail, in.decimalSeparator);
    if (tossCoin(in.probability, in.decimalSeparator) == "Head") {
        ++headsCount;
        sumTotal += head;
    } else {
        ++tailsCount;
        sumTotal += tail;
    }
    ++tossCount;
    if (sumHistory.size() <= std::size_t(tossCount))
        sumHistory.resize(std::size_t(tossCount) + 1);
    sumHistory[std::size_t(tossCount)] = sumTotal;
    return TossStatus::Done;
}

void TossEngine::reset() {
    headsCount = tailsCount = tossCount = 0;
    sumTotal = 0;
}

} // namespace quillet
