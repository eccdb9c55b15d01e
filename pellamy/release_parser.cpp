#include "pellamy/release_parser.h"

#include "pellamy/text_writer.h"

#include "textfile/textfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace pellamy {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the character starting at byte i: a well-formed UTF-8 sequence, else a single byte.
// (Nearly every character of a paste is ASCII, which the first test settles.)
inline std::size_t char_len(std::string_view s, std::size_t i) {
    if (static_cast<unsigned char>(s[i]) < 0x80)
        return 1;
    const std::size_t len = textfile::utf8_sequence_length(s, i);
    return len == 0 ? 1 : len;
}

// Byte length of the first `count` characters (fewer when the text is shorter).
std::size_t prefix_bytes(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < s.size(); ++n)
        i += char_len(s, i);
    return i;
}

std::size_t last_multibyte_start(std::string_view s);

// Where the last character of a text that is not empty starts.
inline std::size_t last_char_start(std::string_view s) {
    return static_cast<unsigned char>(s.back()) < 0x80 ? s.size() - 1 : last_multibyte_start(s);
}

std::size_t last_multibyte_start(std::string_view s) {
    // Step back over at most three continuation bytes, then make sure they form one character.
    std::size_t start = s.size() - 1;
    for (int k = 0; k < 3 && start > 0 && is_continuation(static_cast<unsigned char>(s[start])); ++k)
        --start;
    if (start + char_len(s, start) == s.size())
        return start;
    return s.size() - 1;
}

// A minus sign: "-" or U+2212; the length of the one at `i`, 0 when there is none.
std::size_t minus_at(std::string_view s, std::size_t i) {
    if (i < s.size() && s[i] == '-')
        return 1;
    if (i < s.size() && s.substr(i, 3) == "\xE2\x88\x92")
        return 3;
    return 0;
}

bool is_separator(char c) {
    return c == '.' || c == ',';
}

// Digits and separators as written ("1,234.5") to plain digits with one decimal point ("1234.5").
// The last separator is the decimal one when both kinds occur; a separator written more than once
// groups thousands when every group after the first has three digits (else the number ends at its
// second use); a single comma before exactly three digits groups thousands ("6,648", as release
// calendars write them), whatever the user's own separators, and any other single separator is a
// decimal one.
std::string plain_number(std::string_view run) {
    while (!run.empty() && is_separator(run.back()))
        run.remove_suffix(1); // "5." is 5
    const auto points = std::count(run.begin(), run.end(), '.');
    const auto commas = std::count(run.begin(), run.end(), ',');
    char decimal = 0;
    if (points > 0 && commas > 0) {
        decimal = run[run.find_last_of(".,")];
    } else if (points + commas > 1) {
        const char mark = points > 0 ? '.' : ',';
        const std::size_t first = run.find(mark);
        bool groups = true;
        for (std::size_t at = first, next; at != std::string_view::npos; at = next) {
            next = run.find(mark, at + 1);
            const std::size_t end = next == std::string_view::npos ? run.size() : next;
            groups = groups && end - at - 1 == 3;
        }
        if (!groups)
            return plain_number(run.substr(0, run.find(mark, first + 1)));
    } else if (points == 1) {
        decimal = '.';
    } else if (commas == 1) {
        const bool threeAfter = run.size() - run.find(',') - 1 == 3;
        decimal = threeAfter ? 0 : ',';
    }
    std::string out;
    const std::size_t decimalAt = decimal ? run.rfind(decimal) : std::string_view::npos;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (i == decimalAt)
            out += '.';
        else if (!is_separator(run[i]))
            out += run[i];
    }
    return out;
}

} // namespace

namespace {

// Digits with at most one point among them or in front, not last ("12.5", ".5", "7"), up to 15 of
// them: the digits as an integer over a power of ten, both held exactly, so their quotient is the
// correctly rounded value, as from_chars gives it. False for any other text.
bool read_short_decimal(std::string_view run, double &value) {
    static constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    int count = 0, decimals = -1;
    for (const char c : run) {
        if (is_digit(c)) {
            digits = digits * 10 + std::uint64_t(c - '0');
            ++count;
            decimals += decimals >= 0 ? 1 : 0;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || count > 15 || decimals == 0)
        return false;
    value = double(digits) / kPowersOf10[decimals < 0 ? 0 : decimals];
    return true;
}

// The value of a text that is only digits with at most one point among them (not last), after an
// optional "-": nearly every field of a table. False for any other text, which the full reading
// below takes.
bool read_plain_value(std::string_view text, double &value) {
    const bool negative = !text.empty() && text[0] == '-';
    if (!read_short_decimal(text.substr(negative ? 1 : 0), value))
        return false;
    value = negative ? -value : value;
    return true;
}

// Moves i past a "-" (or U+2212) or "+" at i; true for a minus.
bool read_sign(std::string_view text, std::size_t &i) {
    if (const std::size_t minus = minus_at(text, i)) {
        i += minus;
        return true;
    }
    if (i < text.size() && text[i] == '+')
        ++i;
    return false;
}

// The exponent after the number's digits at i, 0 without one: it counts only when digits follow its
// letter and sign.
long long read_exponent(std::string_view text, std::size_t i) {
    if (i >= text.size() || (text[i] != 'e' && text[i] != 'E'))
        return 0;
    std::size_t j = i + 1;
    const bool negative = read_sign(text, j);
    long long exponent = 0;
    for (; j < text.size() && is_digit(text[j]); ++j)
        exponent = std::min(exponent * 10 + (text[j] - '0'), 1'000'000'000LL);
    return negative ? -exponent : exponent;
}

// Digits with at most one point and nothing after it, as most values are written: read as they stand.
bool read_run_as_written(std::string_view run, double &value) {
    if (run.back() == '.')
        return false;
    if (read_short_decimal(run, value))
        return true;
    // More than 15 digits, or separators other than one point.
    if (run.find(',') != std::string_view::npos || std::count(run.begin(), run.end(), '.') > 1)
        return false;
    return std::from_chars(run.data(), run.data() + run.size(), value).ec == std::errc();
}

// The digits made plain (plain_number) with the exponent; beyond a double, infinity for a large
// magnitude and 0 for a tiny one. False when what is left is no number.
bool read_plain_number(std::string_view run, long long exponent, double &value) {
    std::string number = plain_number(run);
    if (exponent != 0) {
        number += 'e';
        number += std::to_string(exponent);
    }
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range)
        value = textfile::out_of_range_is_overflow(number) ? std::numeric_limits<double>::infinity() : 0.0;
    return ec == std::errc() || ec == std::errc::result_out_of_range;
}

} // namespace

double read_value(std::string_view text) {
    if (double value; read_plain_value(text, value))
        return value;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const bool negative = read_sign(text, i);
    const std::size_t start = i;
    bool digit = false;
    for (; i < text.size() && (is_digit(text[i]) || is_separator(text[i])); ++i)
        digit = digit || is_digit(text[i]);
    if (!digit)
        return 0.0;
    const std::string_view run = text.substr(start, i - start);
    const long long exponent = read_exponent(text, i);
    double value = 0.0;
    if ((exponent != 0 || !read_run_as_written(run, value)) && !read_plain_number(run, exponent, value))
        return 0.0;
    return negative ? -value : value;
}

bool is_integer_text(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    return i > start && i == text.size();
}

std::string last_char(std::string_view text) {
    if (text.empty())
        return {};
    return std::string(text.substr(last_char_start(text)));
}

std::string without_last_char(std::string_view text) {
    if (text.empty())
        return {};
    return std::string(text.substr(0, last_char_start(text)));
}

namespace {

// The first `c` in a short text (a field of a line), searched in place.
std::size_t find_in_field(std::string_view s, char c) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == c)
            return i;
    return std::string_view::npos;
}

// split_line into a record in place (a long paste's records are made where they are kept); every
// field is set.
void split_into(Record &r, std::string_view line, std::string &space, bool detectSeparator) {
    std::string_view rest = line;

    r.month = r.date = {};
    std::size_t p = find_in_field(rest, ' ');
    if (p != std::string_view::npos) {
        r.month = rest.substr(0, p);
        rest.remove_prefix(p + 1);
    }
    // The day is written with a trailing comma, so its last character goes.
    p = find_in_field(rest, ' ');
    if (p != std::string_view::npos) {
        const std::string_view day = rest.substr(0, p);
        r.date = day.empty() ? day : day.substr(0, last_char_start(day));
        rest.remove_prefix(p + 1);
    }
    const std::size_t yearLen = prefix_bytes(rest, 4);
    r.year = rest.substr(0, yearLen);
    rest.remove_prefix(yearLen);

    const std::size_t sepLen = rest.empty() ? 0 : char_len(rest, 0);
    if (detectSeparator)
        space.assign(rest.substr(0, sepLen));
    rest.remove_prefix(sepLen);

    auto take_column = [&](std::string_view &field) {
        field = {};
        if (space.empty())
            return;
        const std::size_t at = space.size() == 1 ? find_in_field(rest, space[0]) : rest.find(space);
        if (at == std::string_view::npos)
            return;
        field = rest.substr(0, at);
        rest.remove_prefix(at + space.size());
    };
    take_column(r.actual);
    take_column(r.forecast);
    r.prev = rest;
}

} // namespace

Record split_line(std::string_view line, std::string &space, bool detectSeparator) {
    Record r;
    split_into(r, line, space, detectSeparator);
    return r;
}

bool is_blank_line(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

namespace {

// The records of the lines that for_each_line hands to its argument in order; `lines` is at least
// how many there are, so the records never move. Each record is handed to on_record once it is
// final: from the second on, as soon as the unit to cut is known. Without `keep` the table holds
// no record in the end, and none longer than until the unit is known.
template <class ForEachLine, class OnRecord>
ParsedTable parse_each(ForEachLine for_each_line, std::size_t lines, bool keep, OnRecord on_record) {
    ParsedTable table;
    table.records.reserve(keep ? lines : 2);
    std::size_t count = 0;
    bool known = false, cutUnit = false;
    auto finish = [&](Record &r) {
        if (cutUnit)
            for (std::string_view *field : {&r.actual, &r.forecast, &r.prev})
                if (!field->empty())
                    *field = field->substr(0, last_char_start(*field));
        on_record(r);
    };
    // The unit is read off the second record's actual value; a lone record stands in for it.
    auto learn_unit = [&](const Record &from) {
        table.s = last_char(from.actual);
        cutUnit = !is_integer_text(table.s);
        known = true;
        for (Record &r : table.records)
            finish(r);
        if (!keep)
            table.records.clear();
    };
    Record passing; // a record that is not kept, once the unit is known
    for_each_line([&](std::string_view line) {
        if (is_blank_line(line))
            return;
        ++count;
        if (known && !keep) {
            split_into(passing, line, table.space, false);
            finish(passing);
            return;
        }
        Record &r = table.records.emplace_back();
        split_into(r, line, table.space, count == 1);
        if (known)
            finish(r);
        else if (count == 2)
            learn_unit(r);
    });
    if (!known && count == 1)
        learn_unit(table.records[0]);
    if (!is_integer_text(table.s))
        table.symbolAfterValue = table.s;
    table.pocetZaznamov = static_cast<int>(count) - 1;
    return table;
}

} // namespace

ParsedTable parse_lines(const std::vector<std::string> &lines) {
    // The lines one after another in one text the table keeps; each line is a stretch of it.
    auto text = std::make_shared<std::string>();
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += line.size();
    text->reserve(size);
    for (const std::string &line : lines)
        *text += line;
    ParsedTable table = parse_each(
        [&lines, &text](auto take) {
            std::size_t at = 0;
            for (const std::string &line : lines) {
                take(std::string_view(*text).substr(at, line.size()));
                at += line.size();
            }
        },
        lines.size(), true, [](const Record &) {});
    table.text = std::move(text);
    return table;
}

std::vector<std::string> record_lines(const std::vector<Record> &records) {
    std::vector<std::string> lines;
    lines.reserve(records.size() * 6);
    for (const Record &r : records)
        for (std::string_view field : {r.month, r.date, r.year, r.actual, r.forecast, r.prev})
            lines.emplace_back(field);
    return lines;
}

void save_pasted(const std::string &path, const std::vector<std::string> &lines) {
    textfile::write_lines(path, lines);
}

namespace {

// The pasted form's text parsed, and its record form written into `bytes`.
ParsedTable record_form(std::string_view text, KeepRecords keep, std::string &bytes) {
    std::size_t lines = 1;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)))) != nullptr; ++p)
        ++lines;
    // The record form's bytes as the records are made: six lines a record, each ended by CR LF, as
    // write_lines writes them. A record's fields are at most its line, so the room is known.
    TextWriter writer(bytes, text.size() + lines * 12, text);
    return parse_each(
        [&text](auto take) {
            for (textfile::LineReader reader(text); !reader.at_end();)
                take(reader.next());
        },
        lines, keep == KeepRecords::Yes,
        [&writer](const Record &r) {
            for (std::string_view field : {r.month, r.date, r.year, r.actual, r.forecast, r.prev}) {
                writer.put_field(field);
                writer.put('\r');
                writer.put('\n');
            }
        });
}

} // namespace

ParsedTable cleanUp_data(const std::string &path, KeepRecords keep) {
    auto shared = std::make_shared<const std::string>(textfile::read_text(path));
    std::string bytes;
    ParsedTable table = record_form(*shared, keep, bytes);
    textfile::save_bytes(path, bytes);
    if (keep == KeepRecords::Yes)
        table.text = std::move(shared);
    return table;
}

textfile::BackgroundSave start_save_pasted(const std::string &path, const std::vector<std::string> &lines) {
    return textfile::BackgroundSave::lines(path, lines);
}

CleanedUp cleanUp_data(const std::string &path, textfile::BackgroundSave &pasted, KeepRecords keep) {
    std::string decoded, bytes;
    const std::string_view text = textfile::line_text_of(pasted.bytes(), decoded);
    std::shared_ptr<const std::string> shared;
    if (keep == KeepRecords::Yes)
        shared = std::make_shared<const std::string>(text);
    ParsedTable table = record_form(shared ? std::string_view(*shared) : text, keep, bytes);
    table.text = std::move(shared);
    pasted.finish();
    return {std::move(table), textfile::BackgroundSave(path, std::move(bytes))};
}

} // namespace pellamy
