/*
 * Holds the record operations, the conversion between records and file text, and the list's
 * change, colour and size calculations, all without a window. Reading decodes the file, splits it
 * into lines and cuts each at its first comma; writing joins the same parts again in the encoding
 * passed in. The two lists in States are parallel, so each operation that adds or removes a symbol
 * does the same to the state at that index. check_record is a separate step: add_or_update does
 * not call it, so the caller must do so first.
 */
#include "wistrel/state_log.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "textfile/textfile.h"

namespace wistrel {

std::optional<std::size_t> States::find(std::string_view symbol) const {
    const auto it = std::find(symbolList.begin(), symbolList.end(), symbol);
    if (it == symbolList.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - symbolList.begin());
}

void States::add_or_update(const std::string &symbol, const std::string &state) {
    // Only the first match changes; a later duplicate from the file keeps its old state.
    if (const auto k = find(symbol)) {
        stateList[*k] = state;
        return;
    }
    symbolList.push_back(symbol);
    stateList.push_back(state);
}

bool States::remove(std::string_view symbol) {
    const auto k = find(symbol);
    if (!k)
        return false;
    // Both erasures use the one index found above. Erasing from one list alone would pair every
    // later symbol with the wrong state.
    const auto at = static_cast<std::ptrdiff_t>(*k);
    symbolList.erase(symbolList.begin() + at);
    stateList.erase(stateList.begin() + at);
    return true;
}

namespace {

// The rows from `first` on that differ between a list of n rows and one of m, when same(a, b) says
// whether row a of the first is row b of the second.
template <class Same> ListChange change_between(std::size_t n, std::size_t m, Same same) {
    // Equal rows are counted from the top, then from the bottom, and what lies between is the
    // change. Showing A, B, C against records A, X, C gives first 1, removed 1, inserted 1.
    const std::size_t both = std::min(n, m);
    std::size_t first = 0;
    while (first < both && same(first, first))
        ++first;
    std::size_t after = 0;
    // The limit of both - first keeps a row from being counted at both ends. For A, A against A,
    // first is 1 and no row is left for the tail, so one row is removed. Without the limit the
    // tail would also be 1, and the unsigned inserted count would wrap below zero.
    while (after < both - first && same(n - 1 - after, m - 1 - after))
        ++after;
    return {first, n - first - after, m - first - after};
}

} // namespace

ListChange list_change(const States &shown, const States &records) {
    return change_between(shown.size(), records.size(), [&](std::size_t a, std::size_t b) {
        return shown.symbolList[a] == records.symbolList[b] && shown.stateList[a] == records.stateList[b];
    });
}

std::vector<std::uint64_t> record_fingerprints(const States &states) {
    // These hash values are only sure to be repeatable within one run of the program, so the
    // prints suit comparison in memory, not storage.
    const std::hash<std::string_view> hash;
    std::vector<std::uint64_t> prints(states.size());
    for (std::size_t k = 0; k < states.size(); ++k) {
        const std::uint64_t symbol = hash(states.symbolList[k]), state = hash(states.stateList[k]);
        // The state's hash is mixed with shifted copies of the symbol's before the XOR. A plain
        // XOR would give the same print with symbol and state swapped, and zero whenever the two
        // were equal.
        prints[k] = symbol ^ (state + 0x9e3779b97f4a7c15ull + (symbol << 6) + (symbol >> 2));
    }
    return prints;
}

ListChange list_change(const std::vector<std::uint64_t> &shown, const std::vector<std::uint64_t> &records) {
    return change_between(shown.size(), records.size(),
                          [&](std::size_t a, std::size_t b) { return shown[a] == records[b]; });
}

void split_record(std::string_view line, std::string &symbol, std::string &state) {
    // The first comma has to decide, since state names contain commas themselves: "EUR,Up trend -
    // strong, steady" gives "EUR" and "Up trend - strong, steady".
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        symbol.clear();
        state.assign(line);
        return;
    }
    symbol.assign(line.substr(0, comma));
    state.assign(line.substr(comma + 1));
}

States states_from_lines(const std::vector<std::string> &lines) {
    States states;
    states.symbolList.resize(lines.size());
    states.stateList.resize(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k)
        split_record(lines[k], states.symbolList[k], states.stateList[k]);
    return states;
}

States states_from_text(std::string_view text) {
    // Straight from the text into the records, each made once in room made for all: a long log's
    // start-up is mostly the memory its records take.
    std::size_t lines = 0;
    // Counts the line feeds only to size the lists. The one added below covers a last line without
    // an ending: "a,b\nc,d" has one line feed and two records.
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)))) != nullptr; ++p)
        ++lines;
    States states;
    states.symbolList.reserve(lines + 1);
    states.stateList.reserve(lines + 1);
    for (textfile::LineReader reader(text); !reader.at_end();) {
        const std::string_view line = reader.next();
        const std::size_t comma = line.find(',');
        // The same rule as split_record, but building each string in place. Both branches append
        // to both lists, which keeps them the same length.
        if (comma == std::string_view::npos) {
            states.symbolList.emplace_back();
            states.stateList.emplace_back(line);
        } else {
            states.symbolList.emplace_back(line.substr(0, comma));
            states.stateList.emplace_back(line.substr(comma + 1));
        }
    }
    return states;
}

States parse_states(std::string_view bytes) {
    return states_from_text(textfile::decode_text(bytes));
}

std::string states_bytes(const States &states, textfile::Encoding encoding) {
    // "symbol,state" lines built straight into one text: a long log is not a million small strings
    // made and freed at every save.
    std::size_t total = 0;
    // The 3 is the comma, CR and LF: "EUR" with "Sideways - dead" takes 3 + 15 + 3 = 21 bytes.
    for (std::size_t k = 0; k < states.size(); ++k)
        total += states.symbolList[k].size() + states.stateList[k].size() + 3;
    std::string text;
    text.reserve(total);
    for (std::size_t k = 0; k < states.size(); ++k) {
        text += states.symbolList[k];
        text += ',';
        text += states.stateList[k];
        text += "\r\n";
    }
    return textfile::encode_joined(std::move(text), encoding);
}

StatesFile read_states(const std::string &path) {
    const textfile::LineText file = textfile::read_line_text(path);
    // The encoding travels with the records, so the caller can hand it back to write_states.
    return {states_from_text(file.text), file.encoding};
}

void write_states(const std::string &path, const States &states, textfile::Encoding encoding) {
    textfile::save_bytes(path, states_bytes(states, encoding));
}

void check_record(std::string_view symbol, std::string_view state) {
    auto has_line_break = [](std::string_view s) {
        return s.find_first_of("\r\n") != std::string_view::npos;
    };
    // Only the symbol is refused for a comma; in a state it does no harm, because reading splits
    // at the first comma alone.
    if (symbol.find(',') != std::string_view::npos)
        throw textfile::Error("A symbol cannot contain a comma: \"" + std::string(symbol) +
                              "\" would come back split at its comma after a restart. Type the symbol "
                              "without a comma; nothing has been changed.");
    if (has_line_break(symbol))
        throw textfile::Error(
            "A symbol cannot contain a line break. Type the symbol on one line; nothing has "
            "been changed.");
    if (has_line_break(state))
        throw textfile::Error(
            "A market state cannot contain a line break. Type the state on one line; nothing "
            "has been changed.");
}

std::optional<canvas::Rgb> state_color(std::string_view state) {
    struct Entry {
        std::string_view state;
        canvas::Rgb color;
    };
    static constexpr Entry table[] = {
        {"Up trend - strong, steady", canvas::rgb(0, 150, 0)},
        {"Up trend - volatile", canvas::rgb(0, 240, 0)},
        {"Down trend - strong, steady", canvas::rgb(150, 0, 0)},
        {"Down trend - volatile", canvas::rgb(240, 0, 0)},
        {"Sideways - volatile", canvas::rgb(0, 0, 150)},
        {"Sideways - dead", canvas::rgb(0, 0, 240)},
    };
    // The match is by exact text, so the table's order need not follow stateNames, but the wording
    // must: a name changed in one place only would lose its colour.
    for (const Entry &e : table)
        if (e.state == state)
            return e.color;
    return std::nullopt;
}

ListLayout list_layout(int outerWidth, int outerHeight) {
    // An outer size of 457 x 422 gives a list of 425 x 289 with columns of 142 and 278, together 5
    // less than the width.
    const int width = std::max(outerWidth - 32, 0);
    const int height = std::max(outerHeight - 133, 0);
    const int first = textfile::round_even(width / 3.0);
    const int second = textfile::round_even(2.0 * width / 3.0 - 5);
    // At a width of 0 the second column works out at -5, hence the last clamp.
    return {width, height, first, std::max(second, 0)};
}

} // namespace wistrel
