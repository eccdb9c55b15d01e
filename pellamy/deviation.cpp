#include "pellamy/deviation.h"

#include "pellamy/release_parser.h"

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

Statistics list_records(const std::vector<std::string> &fileLines, int pocetZaznamov,
                        const std::string &space, char decimalSeparator, std::vector<std::string> &listing) {
    static const std::string none;
    auto line_at = [&](std::size_t index) -> const std::string & {
        return index < fileLines.size() ? fileLines[index] : none;
    };
    Statistics stats;
    const std::size_t count = pocetZaznamov < 0 ? 0 : static_cast<std::size_t>(pocetZaznamov) + 1;
    listing.reserve(listing.size() + count + 3);
    double dev = 0.0;
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t base = r * 6;
        const std::string &month = line_at(base);
        const std::string &date = line_at(base + 1);
        const std::string &year = line_at(base + 2);
        const std::string &actual = line_at(base + 3);
        const std::string &forecast = line_at(base + 4);
        const std::string &prev = line_at(base + 5);
        const double c1 = read_value(actual, decimalSeparator);
        const double c2 = read_value(forecast, decimalSeparator);
        const double delta = std::fabs(c1 - c2);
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

Statistics step2(const std::string &path, int pocetZaznamov, const std::string &space, char decimalSeparator,
                 std::vector<std::string> &listing) {
    listing = listing_header(space);
    const std::vector<std::string> lines = textfile::read_lines(path);
    return list_records(lines, pocetZaznamov, space, decimalSeparator, listing);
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
