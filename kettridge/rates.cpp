#include "kettridge/rates.h"

#include "textfile/textfile.h"

namespace kettridge {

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

namespace {

// The next line of `bytes` from `pos` without its line end (LF or CR LF); pos moves past the end.
// At the end of the bytes an empty line is read, as a text file reads past its last line.
std::string_view next_line(std::string_view bytes, std::size_t &pos) {
    if (pos >= bytes.size())
        return {};
    std::size_t end = bytes.find('\n', pos);
    std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    std::size_t stop = end == std::string_view::npos ? bytes.size() : end;
    if (stop > pos && bytes[stop - 1] == '\r')
        --stop;
    std::string_view line = bytes.substr(pos, stop - pos);
    pos = next;
    return line;
}

} // namespace

void read_data(std::string_view bytes, RateData &into) {
    std::size_t pos = 0;
    into.reserved = std::string(next_line(bytes, pos));
    const std::string line2 = textfile::decode_ansi(next_line(bytes, pos));
    into.checkUpdates = textfile::str_to_bool(line2);
    textfile::IntTokenReader tokens{std::string(bytes.substr(std::min(pos, bytes.size())))};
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
