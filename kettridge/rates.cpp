/*
 * Holds the fixed currency table and converts the data file to and from RateData. Reading and
 * writing both walk the states in table order, so reordering the table would assign the states in
 * existing files to other currencies. Each state read passes through clamp_state before it is
 * stored.
 */
#include "kettridge/rates.h"

#include "textfile/textfile.h"

namespace kettridge {

// Takes 64 bits so that a large value is bounded before it is narrowed: 7 becomes 6, -1 becomes 0.
std::int32_t clamp_state(std::int64_t value) {
    return value < kLowestState ? kLowestState : value > kHighestState ? kHighestState : std::int32_t(value);
}

const std::array<CurrencyInfo, kCurrencyCount> &currencies() {
    static const std::array<CurrencyInfo, kCurrencyCount> table = {{
        {"USD", 3, 1},
        {"EUR", 4, 2},
        {"GBP", 5, 3},
        {"CHF", 6, 7},
        {"AUD", 7, 4},
        {"NZD", 8, 5},
        {"JPY", 9, 8},
        {"CNY", 10, 9},
        {"CAD", 11, 6},
    }};
    return table;
}

const std::array<int, kCurrencyCount> &placement_order() {
    static const std::array<int, kCurrencyCount> order = [] {
        std::array<int, kCurrencyCount> o{};
        // Inverts the placement column: CHF has index 3 and placement 7, so o[6] = 3. The
        // placements must be exactly 1 to 9 without repeats, or a slot is overwritten or an index
        // falls outside the array.
        for (int i = 0; i < kCurrencyCount; ++i)
            o[std::size_t(currencies()[std::size_t(i)].placement - 1)] = i;
        return o;
    }();
    return order;
}

std::optional<int> currency_index(std::string_view code) {
    for (int i = 0; i < kCurrencyCount; ++i)
        if (currencies()[std::size_t(i)].code == code)
            return i;
    return std::nullopt;
}

void read_data(std::string_view bytes, RateData &into) {
    textfile::LineReader lines(bytes);
    into.reserved = std::string(lines.next());
    const std::string line2 = textfile::decode_ansi(lines.next());
    into.checkUpdates = textfile::str_to_bool(line2);
    textfile::IntTokenReader tokens{std::string(lines.rest())};
    for (auto &state : into.states)
        state = clamp_state(tokens.next());
}

std::string write_data(const RateData &data) {
    std::string out = data.reserved + "\r\n" + textfile::bool_to_str(data.checkUpdates) + "\r\n";
    for (auto state : data.states)
        out += std::to_string(state) + "\r\n";
    return out;
}

} // namespace kettridge
