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
    std::size_t size = space.size() + last.size();
    for (std::string_view column : columns)
        size += column.size() + space.size();
    std::string line;
    line.reserve(size);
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

// The records of the file's lines, listed and summed; next_line gives the file's lines in order and
// empty views past its end.
template <class NextLine>
Statistics list_lines(NextLine next_line, int pocetZaznamov, const std::string &space, char decimalSeparator,
                      std::vector<std::string> &listing) {
    Statistics stats;
    const std::size_t count = pocetZaznamov < 0 ? 0 : static_cast<std::size_t>(pocetZaznamov) + 1;
    listing.reserve(listing.size() + count + 3);
    double dev = 0.0;
    for (std::size_t r = 0; r < count; ++r) {
        const std::string_view month = next_line(), date = next_line(), year = next_line();
        const std::string_view actual = next_line(), forecast = next_line(), prev = next_line();
        const double delta = std::fabs(read_value(actual, decimalSeparator) - read_value(forecast, decimalSeparator));
        listing.push_back(listing_line({month, date, year, actual, forecast, prev}, space,
                                       textfile::format_general(delta, decimalSeparator)));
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

} // namespace

Statistics list_records(const std::vector<std::string> &fileLines, int pocetZaznamov,
                        const std::string &space, char decimalSeparator, std::vector<std::string> &listing) {
    std::size_t next = 0;
    auto next_line = [&]() -> std::string_view {
        return next < fileLines.size() ? std::string_view(fileLines[next++]) : std::string_view();
    };
    return list_lines(next_line, pocetZaznamov, space, decimalSeparator, listing);
}

Statistics step2(const std::string &path, int pocetZaznamov, const std::string &space, char decimalSeparator,
                 std::vector<std::string> &listing) {
    listing = listing_header(space);
    // The record form of a long paste has six lines a record; they are read in place in its text.
    const std::string text = textfile::read_text(path);
    textfile::LineReader reader(text);
    return list_lines([&reader] { return reader.next(); }, pocetZaznamov, space, decimalSeparator, listing);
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
