#pragma once
// The toss simulator's state and rules: draws Head or Tail with the typed probability, keeps the two
// counts, the running sum and its history by toss number. It knows nothing of windows: the inputs
// arrive as the texts of the three edit fields, and the caller shows messages and plots the sums.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillet {

inline constexpr const char *kFillHeads = "Fill correct value for heads";
inline constexpr const char *kFillTails = "Fill correct value for tails";

// A uniformly distributed whole number from 0 to 99 per call.
using RandomSource = std::function<int()>;
// One good generator seeded once from the system's entropy source, so runs are never repeatable
// and the draws of a run are independent of each other.
RandomSource entropy_seeded_source();

struct TossInput {
    std::string head, tail, probability;
    char decimalSeparator = '.';
};

enum class TossStatus { Done, EmptyHead, EmptyTail };

class TossEngine {
  public:
    explicit TossEngine(RandomSource source = entropy_seeded_source());

    // "Head" or "Tail". Throws when the probability text is not a number.
    std::string tossCoin(const std::string &probabilityText, char decimalSeparator);
    // One complete toss. On an empty amount nothing changes and the status says which; a text
    // that is not a number throws before anything changes.
    TossStatus doToss(const TossInput &input);
    // A fixed run: up to n tosses with one input, converted once, each toss as doToss makes it.
    // After every `chunk` tosses `goOn(tossesDone)` decides whether the run goes on. Returns the
    // status of the first toss when it cannot be made (nothing changes then), else Done.
    TossStatus doTosses(const TossInput &input, std::int64_t n, const std::function<bool(std::int64_t)> &goOn,
                        std::int64_t chunk = 1 << 16);
    void reset();

    std::int32_t headsCount = 0;
    std::int32_t tailsCount = 0;
    std::int32_t tossCount = 0;
    double sumTotal = 0;
    // Entry k (from 1) holds the sum right after toss k; entries above tossCount are stale.
    std::vector<double> sumHistory;

  private:
    // The last text converted and its value: a run of a million tosses reads the same three
    // fields a million times, and converting each once is enough.
    struct Converted {
        std::string text;
        char separator = 0;
        double value = 0;
        bool valid = false;
    };
    double convert(Converted &cache, const std::string &text, char separator);
    // The checks and conversions of one toss, in their order; on Done head, tail and percent hold
    // the amounts and the whole percent a draw compares with.
    TossStatus prepare(const TossInput &input, double &head, double &tail, int &percent);
    void count(bool heads, double head, double tail);
    Converted head_, tail_, probability_;
    RandomSource source_;
};

// The most tosses a fixed run may add now: the toss count stays within its 32 bits and within
// kMaxTosses, and the history (with the chart's copy when the sums are plotted) within about
// `availableBytes`.
inline constexpr std::int64_t kMaxTosses = 50'000'000;
std::int64_t max_run_length(std::int64_t tossCount, bool plotted, std::uint64_t availableBytes);
// The memory the system can give this process without swapping (MemAvailable), as far as known.
std::uint64_t available_memory();

// The probability text as the whole percent a draw compares with: rounded half to even, clamped to 0..100.
int probability_percent(const std::string &text, char decimalSeparator);

} // namespace quillet
