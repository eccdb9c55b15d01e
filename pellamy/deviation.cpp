#include "pellamy/deviation.h"

#include "pellamy/release_parser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace pellamy {

namespace {

// A listing line: the six columns joined by the separator, then two separators and the last column.
std::string listing_line(std::initializer_list<std::string_view> columns, const std::string &space,
                         std::string_view last) {
    std::string line;
    for (std::string_view column : columns) {
        line += column;
        line += space;
    }
    line += space;
    line += last;
    return line;
}

} // namespace

std::vector<std::string> listing_header(const std::string &space) {
    return {
        listing_line({"Month", "Date", "Year", "Actual", "Forecast", "Previuous"}, space, "Deviation"),
        std::string(148, '-') + " ",
    };
}

namespace {

// The records of the file's lines (strings or views into the file's text), listed and summed.
template <class Line>
Statistics list_lines(const std::vector<Line> &fileLines, int pocetZaznamov, const std::string &space,
                      char decimalSeparator, std::vector<std::string> &listing) {
    auto line_at = [&](std::size_t index) -> std::string_view {
        return index < fileLines.size() ? std::string_view(fileLines[index]) : std::string_view();
    };
    Statistics stats;
    const std::size_t count = pocetZaznamov < 0 ? 0 : static_cast<std::size_t>(pocetZaznamov) + 1;
    listing.reserve(listing.size() + count + 3);
    double dev = 0.0;
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t base = r * 6;
        const std::string_view actual = line_at(base + 3), forecast = line_at(base + 4);
        const double delta = std::fabs(read_value(actual, decimalSeparator) - read_value(forecast, decimalSeparator));
        listing.push_back(listing_line({line_at(base), line_at(base + 1), line_at(base + 2), actual, forecast,
                                        line_at(base + 5)},
                                       space, textfile::format_general(delta, decimalSeparator)));
        dev += delta;
    }
    stats.count = static_cast<int>(count);
    stats.sum = dev;
    // With no record the mean stays 0 instead of 0 / 0; the window says the table was empty.
    stats.dev = count == 0 ? 0.0 : dev / static_cast<double>(count);
    listing.push_back(" ");
    listing.push_back(" ");
    listing.push_back("Number of records: " + std::to_string(count));
    return stats;
}

// The lines of a text as views into it, split as textfile::split_lines splits them: the record
// form of a long paste has six lines a record, and none of them is copied.
std::vector<std::string_view> line_views(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        const std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

Statistics list_records(const std::vector<std::string> &fileLines, int pocetZaznamov,
                        const std::string &space, char decimalSeparator, std::vector<std::string> &listing) {
    return list_lines(fileLines, pocetZaznamov, space, decimalSeparator, listing);
}

Statistics step2(const std::string &path, int pocetZaznamov, const std::string &space, char decimalSeparator,
                 std::vector<std::string> &listing) {
    listing = listing_header(space);
    const std::string text = textfile::decode_ansi(textfile::read_bytes(path));
    return list_lines(line_views(text), pocetZaznamov, space, decimalSeparator, listing);
}

Results step3(const std::string &newsName, std::string_view forecastText, const Statistics &stats,
              const std::string &space, const std::string &symbolAfterValue,
              textfile::Separators separators) {
    const std::string &U = symbolAfterValue;
    const std::string &S = space;
    const double forecastThisNews = read_value(forecastText, separators.decimal);
    const double high = stats.dev + forecastThisNews;
    const double low = forecastThisNews - stats.dev;
    auto fixed2 = [&](double v) { return textfile::format_fixed2(v, separators); };
    auto general = [&](double v) { return textfile::format_general(v, separators.decimal); };

    Results res;
    res.newsName = newsName;
    res.deviationText = "Deviation: " + fixed2(stats.dev) + " (" + general(stats.dev) + ")" + U;
    res.highText = "High reading: " + fixed2(high) + " (" + general(high) + ")" + U;
    res.lowText = "Low reading: " + fixed2(low) + " (" + general(low) + ")" + U;
    res.infoText =
        "Sum: " + general(stats.sum) + ";" + S + S + "Number of records: " + general(stats.count) + ";";
    res.memoLines = {
        newsName,
        "Forecast: " + general(forecastThisNews),
        "Deviation: " + fixed2(stats.dev) + U,
        "High reading: " + fixed2(high) + U + S + S + "|" + S + "Low reading: " + fixed2(low) + U,
        " ",
        "Number of records: " + std::to_string(stats.count),
    };
    return res;
}

} // namespace pellamy
