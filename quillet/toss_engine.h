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
    Converted head_, tail_, probability_;
    RandomSource source_;
};

// The probability text as the whole percent a draw compares with: rounded half to even, clamped to 0..100.
int probability_percent(const std::string &text, char decimalSeparator);

} // namespace quillet
