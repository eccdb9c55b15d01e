#pragma once
// The rate board's model: the seven interest-rate states, the nine currencies with their data-file
// lines and placement order, and the data file "data/data.ktg" (a reserved line, the update
// preference, the nine states). No Qt here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kettridge {

// States 0 ("Cut") to 6 ("Hike"); 3 is neutral.
constexpr int kStateCount = 7;
constexpr int kLowestState = 0;
constexpr int kHighestState = 6;
constexpr int kCurrencyCount = 9;

// The state read from a file, brought into 0..6: the board has places for these alone.
std::int32_t clamp_state(std::int64_t value);

struct CurrencyInfo {
    std::string_view code; // also the label's caption and the notes file's name
    int fileLine;          // line of data/data.ktg holding its state
    int placement;         // 1 = placed first on its state
};

// The currencies in the order of their data-file lines: USD, EUR, GBP, CHF, AUD, NZD, JPY, CNY, CAD.
// A currency is named everywhere by its index in this table.
const std::array<CurrencyInfo, kCurrencyCount> &currencies();
// Indices of the table above in placement order: USD, EUR, GBP, AUD, NZD, CAD, CHF, JPY, CNY.
const std::array<int, kCurrencyCount> &placement_order();
// The index of a currency code, or nothing for any other text ("nil", "").
std::optional<int> currency_index(std::string_view code);

using States = std::array<std::int32_t, kCurrencyCount>;

// What data/data.ktg keeps.
struct RateData {
    std::string reserved;      // line 1 as its bytes were read, written back unchanged
    bool checkUpdates = false; // line 2
    States states{};           // lines 3 to 11, in the table's order

    bool operator==(const RateData &) const = default;
};

inline constexpr const char *kDataFile = "data/data.ktg";

// Reads the file's bytes into `into`, field by field. Line 2 must be "TRUE"/"FALSE" in any letter case
// or a number, else "'%s' is not a valid boolean value"; the states are integer tokens that skip blanks
// and line ends, a missing one reads 0, one that is not a whole number raises "Invalid numeric input".
// On an error, what was read before it stays in `into` and the rest is as it was.
void read_data(std::string_view bytes, RateData &into);
// The eleven lines, each ended by CR LF.
std::string write_data(const RateData &data);

} // namespace kettridge
