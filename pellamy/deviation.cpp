#include "pellamy/deviation.h"

#include "pellamy/release_parser.h"
#include "pellamy/text_writer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace pellamy {

namespace {

// A listing line: the six columns joined by the separator, then two separators and the last column,
// put on the sink's line.
template <class Line>
void listing_line(Line &line, std::initializer_list<std::string_view> columns, const std::string &space,
                  std::string_view last) {
    auto put_space = [&] {
        if (space.size() == 1)
            line.put(space[0]);
        else
            line.put(std::string_view(space));
    };
    for (std::string_view column : columns) {
        line.put_field(column);
        put_space();
    }
    put_space();
    line.put(last);
}

// A line being made as a string of its own.
struct StringLine {
    std::string &text;
    void put(std::string_view piece) { text += piece; }
    void put_field(std::string_view piece) { text += piece; }
    void put(char c) { text += c; }
};

// Where listing lines go: the end of one text, each line followed by "\n", written in room made for
// them beforehand.
struct TextSink {
    TextWriter &writer;
    TextWriter &line() { return writer; }
    void end_line() { writer.put('\n'); }
};

// Or a list of lines, one string each.
struct LinesSink {
    std::vector<std::string> &lines;
    std::string current;
    StringLine line_{current};
    StringLine &line() { return line_; }
    void end_line() {
        lines.push_back(current);
        current.clear();
    }
};

void header_line(StringLine line, const std::string &space) {
    listing_line(line, {"Month", "Date", "Year", "Actual", "Forecast", "Previuous"}, space, "Deviation");
}
std::string rule_line() {
    return std::string(148, '-') + " ";
}

} // namespace

std::vector<std::string> listing_header(const std::string &space) {
    std::string header;
    header_line(StringLine{header}, space);
    return {header, rule_line()};
}

namespace {

// The records of the file's lines, listed and summed; next_line gives the file's lines in order and
// empty views past its end.
template <class NextLine, class Sink>
Statistics list_lines(NextLine next_line, int pocetZaznamov, const std::string &space, char decimalSeparator,
                      Sink &sink) {
    Statistics stats;
    const std::size_t count = pocetZaznamov < 0 ? 0 : static_cast<std::size_t>(pocetZaznamov) + 1;
    double dev = 0.0;
    for (std::size_t r = 0; r < count; ++r) {
        const std::string_view month = next_line(), date = next_line(), year = next_line();
        const std::string_view actual = next_line(), forecast = next_line(), prev = next_line();
        const double delta = std::fabs(read_value(actual) - read_value(forecast));
        listing_line(sink.line(), {month, date, year, actual, forecast, prev}, space,
                     textfile::format_general(delta, decimalSeparator));
        sink.end_line();
        dev += delta;
    }
    stats.count = static_cast<int>(count);
    stats.sum = dev;
    // With no record the mean stays 0 instead of 0 / 0; the window says the table was empty.
    stats.dev = count == 0 ? 0.0 : dev / static_cast<double>(count);
    for (int blank = 0; blank < 2; ++blank) {
        sink.line().put(" ");
        sink.end_line();
    }
    sink.line().put("Number of records: " + std::to_string(count));
    sink.end_line();
    return stats;
}

} // namespace

Statistics list_records(const std::vector<std::string> &fileLines, int pocetZaznamov,
                        const std::string &space, char decimalSeparator, std::vector<std::string> &listing) {
    std::size_t next = 0;
    auto next_line = [&]() -> std::string_view {
        return next < fileLines.size() ? std::string_view(fileLines[next++]) : std::string_view();
    };
    listing.reserve(listing.size() + (pocetZaznamov < 0 ? 0 : std::size_t(pocetZaznamov) + 1) + 3);
    LinesSink sink{listing, {}};
    return list_lines(next_line, pocetZaznamov, space, decimalSeparator, sink);
}

Statistics list_record_text(std::string_view recordForm, int pocetZaznamov, const std::string &space,
                            char decimalSeparator, std::string &listing) {
    // A listing line holds no more than its record's six lines, seven separators, a number of at most
    // 24 characters and its line end; the last three lines take less than 64 bytes.
    const std::size_t count = pocetZaznamov < 0 ? 0 : static_cast<std::size_t>(pocetZaznamov) + 1;
    TextWriter writer(listing, recordForm.size() + count * (7 * space.size() + 25) + 64, recordForm);
    textfile::LineReader reader(recordForm);
    TextSink sink{writer};
    return list_lines([&reader] { return reader.next(); }, pocetZaznamov, space, decimalSeparator, sink);
}

namespace {

void start_listing(const std::string &space, std::string &listing) {
    listing.clear();
    header_line(StringLine{listing}, space);
    listing += '\n';
    listing += rule_line();
    listing += '\n';
}

} // namespace

Statistics step2(const std::string &path, int pocetZaznamov, const std::string &space, char decimalSeparator,
                 std::string &listing) {
    start_listing(space, listing);
    // The record form of a long paste has six lines a record; they are read in place in its text.
    const std::string text = textfile::read_text(path);
    return list_record_text(text, pocetZaznamov, space, decimalSeparator, listing);
}

Statistics step2(CleanedUp &cleaned, char decimalSeparator, std::string &listing) {
    const ParsedTable &table = cleaned.table;
    start_listing(table.space, listing);
    std::string decoded;
    const Statistics stats = list_record_text(textfile::line_text_of(cleaned.recordSave.bytes(), decoded),
                                              table.pocetZaznamov, table.space, decimalSeparator, listing);
    cleaned.recordSave.finish();
    return stats;
}

Statistics step2(const std::string &path, int pocetZaznamov, const std::string &space, char decimalSeparator,
                 std::vector<std::string> &listing) {
    listing = listing_header(space);
    const std::string text = textfile::read_text(path);
    textfile::LineReader reader(text);
    LinesSink sink{listing, {}};
    return list_lines([&reader] { return reader.next(); }, pocetZaznamov, space, decimalSeparator, sink);
}

namespace {

// a + b rounded to the 15 significant digits of the larger of the two, the digits the general form
// shows: a sum that cancels (0.2 - 0.19999999999999998) keeps no more than the doubles' rounding
// error, and would read as 2.77555756156289E-17 for the zero it is. A sum that does not cancel keeps
// its 15 digits, so it reads as before.
double decimal_sum(double a, double b) {
    const double sum = a + b;
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (!std::isfinite(sum) || larger == 0)
        return sum;
    const int shift = 14 - int(std::floor(std::log10(larger))); // the 15th digit at 10^-shift
    if (shift < 0 || shift > 22)
        return sum; // beyond the powers of ten a double holds exactly
    const double scale = std::pow(10.0, shift);
    return std::round(sum * scale) / scale;
}

} // namespace

Results step3(const std::string &newsName, std::string_view forecastText, const Statistics &stats,
              const std::string &space, const std::string &symbolAfterValue,
              textfile::Separators separators) {
    const std::string &U = symbolAfterValue;
    const std::string &S = space;
    const double forecastThisNews = read_value(forecastText);
    const double high = decimal_sum(forecastThisNews, stats.dev);
    const double low = decimal_sum(forecastThisNews, -stats.dev);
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
