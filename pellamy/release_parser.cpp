#include "pellamy/release_parser.h"

#include "textfile/textfile.h"

#include <charconv>
#include <cmath>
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
std::size_t char_len(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0; // no overlong forms
        if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else {
        return 1;
    }
    if (i + len > s.size())
        return 1;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < lo || second > hi)
        return 1;
    for (std::size_t k = 2; k < len; ++k)
        if (!is_continuation(static_cast<unsigned char>(s[i + k])))
            return 1;
    return len;
}

// Byte length of the first `count` characters (fewer when the text is shorter).
std::size_t prefix_bytes(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < s.size(); ++n)
        i += char_len(s, i);
    return i;
}

std::size_t last_char_start(std::string_view s) {
    // Step back over at most three continuation bytes, then make sure they form one character.
    std::size_t start = s.size() - 1;
    for (int k = 0; k < 3 && start > 0 && is_continuation(static_cast<unsigned char>(s[start])); ++k)
        --start;
    if (start + char_len(s, start) == s.size())
        return start;
    return s.size() - 1;
}

// The value of a run of decimal digits, as a whole number.
double digits_value(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.empty())
        return 0.0;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity();
    return value;
}

} // namespace

double read_value(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::string digits;        // every mantissa digit, for the fallback
    std::size_t intDigits = 0; // digits before the point
    while (i < n && is_digit(text[i]))
        digits += text[i++];
    intDigits = digits.size();
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_digit(text[i]))
            digits += text[i++];
    }
    bool exact = !digits.empty();
    long long exponent = 0;
    if (exact && i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        const std::size_t expStart = j;
        while (j < n && is_digit(text[j])) {
            if (exponent < 1000000)
                exponent = exponent * 10 + (text[j] - '0');
            ++j;
        }
        if (j == expStart)
            exact = false;
        else
            i = j;
        if (expNegative)
            exponent = -exponent;
    }
    if (!exact || i != n)
        return digits_value(digits);

    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data() + mantissaStart, text.data() + n, value);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the magnitude decides which.
        std::size_t firstNonZero = digits.find_first_not_of('0');
        if (firstNonZero == std::string::npos) {
            value = 0.0;
        } else {
            long long order = static_cast<long long>(intDigits) - static_cast<long long>(firstNonZero);
            value = order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
    } else if (ec != std::errc()) {
        return digits_value(digits);
    }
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

Record split_line(std::string_view line, std::string &space, bool detectSeparator) {
    Record r;
    std::string_view rest = line;

    std::size_t p = rest.find(' ');
    if (p != std::string_view::npos) {
        r.month = rest.substr(0, p);
        rest.remove_prefix(p + 1);
    }
    // The day is written with a trailing comma, so its last character goes.
    p = rest.find(' ');
    if (p != std::string_view::npos) {
        r.date = without_last_char(rest.substr(0, p));
        rest.remove_prefix(p + 1);
    }
    const std::size_t yearLen = prefix_bytes(rest, 4);
    r.year = rest.substr(0, yearLen);
    rest.remove_prefix(yearLen);

    const std::size_t sepLen = rest.empty() ? 0 : char_len(rest, 0);
    if (detectSeparator)
        space = rest.substr(0, sepLen);
    rest.remove_prefix(sepLen);

    auto take_column = [&](std::string &field) {
        if (space.empty())
            return;
        std::size_t at = rest.find(space);
        if (at == std::string_view::npos)
            return;
        field = rest.substr(0, at);
        rest.remove_prefix(at + space.size());
    };
    take_column(r.actual);
    take_column(r.forecast);
    r.prev = rest;
    return r;
}

ParsedTable parse_lines(const std::vector<std::string> &lines) {
    ParsedTable table;
    table.records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        table.records.push_back(split_line(lines[i], table.space, i == 0));
    table.pocetZaznamov = static_cast<int>(table.records.size()) - 1;

    // The unit is read off the second record's actual value; a lone record stands in for it.
    if (table.records.size() >= 2)
        table.s = last_char(table.records[1].actual);
    else if (table.records.size() == 1)
        table.s = last_char(table.records[0].actual);

    if (!is_integer_text(table.s)) {
        table.symbolAfterValue = table.s;
        for (Record &r : table.records) {
            r.actual = without_last_char(r.actual);
            r.forecast = without_last_char(r.forecast);
            r.prev = without_last_char(r.prev);
        }
    }
    return table;
}

std::vector<std::string> record_lines(const std::vector<Record> &records) {
    std::vector<std::string> lines;
    lines.reserve(records.size() * 6);
    for (const Record &r : records) {
        lines.push_back(r.month);
        lines.push_back(r.date);
        lines.push_back(r.year);
        lines.push_back(r.actual);
        lines.push_back(r.forecast);
        lines.push_back(r.prev);
    }
    return lines;
}

void save_pasted(const std::string &path, const std::vector<std::string> &lines) {
    textfile::write_lines(path, lines);
}

ParsedTable cleanUp_data(const std::string &path) {
    ParsedTable table = parse_lines(textfile::read_lines(path));
    textfile::write_lines(path, record_lines(table.records));
    return table;
}

} // namespace pellamy
