/*
 * Turns text into doubles, 32-bit integers and booleans, and throws Error when the text does not
 * fit the wanted form. Floating-point text is first checked and rewritten in C form, then
 * converted by std::from_chars, with a separate test that tells overflow from underflow when the
 * result is out of range. Both str_to_float and str_to_bool take this path, while integers have a
 * stricter one of their own, on which the token reader builds. Messages that quote the input
 * escape its control characters first.
 */
#include "textfile/conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "textfile/encodings.h"
#include "textfile/errors.h"

namespace textfile {

namespace {

// A plain range test does not depend on the locale and also takes negative char values, which
// std::isdigit does not.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A number text taken apart: [spaces][sign]digits[sep digits][e[sign]digits][spaces], with the
// mantissa in C form (sign, digits, '.') for std::from_chars, which ignores the C library's locale.
struct FloatText {
    std::string c;        // mantissa and exponent in C form, without a '+'
    bool nonZero = false; // a mantissa digit other than 0
    bool negative = false;
};

// Appends to f.c while it scans, so f must start fresh and means nothing after a false return.
// With sep ',' the text " +1,50e+3 " gives "1.50e3". Digits may be missing on one side of the
// separator but not on both.
bool parse_float_text(std::string_view text, char sep, FloatText &f) {
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    while (n > i && text[n - 1] == ' ')
        --n;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        f.negative = text[i] == '-';
        // Only '-' is copied, because std::from_chars rejects a leading '+'.
        if (f.negative)
            f.c += '-';
        ++i;
    }
    std::size_t digits = 0;
    bool seenNonZero = false;
    while (i < n && is_digit(text[i])) {
        if (text[i] != '0')
            seenNonZero = true;
        f.c += text[i++];
        ++digits;
    }
    if (i < n && text[i] == sep) {
        f.c += '.';
        ++i;
        while (i < n && is_digit(text[i])) {
            if (text[i] != '0')
                seenNonZero = true;
            f.c += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    f.nonZero = seenNonZero;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        f.c += 'e';
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            if (expNegative)
                f.c += '-';
            ++i;
        }
        std::size_t expDigits = 0;
        while (i < n && is_digit(text[i])) {
            f.c += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

enum class FloatResult { Ok, Invalid, Overflow };

// Sets value only when the result is Ok.
FloatResult to_double(std::string_view text, char sep, double &value) {
    FloatText f;
    if (!parse_float_text(text, sep, f))
        return FloatResult::Invalid;
    double v = 0;
    const auto [end, ec] = std::from_chars(f.c.data(), f.c.data() + f.c.size(), v);
    if (end != f.c.data() + f.c.size() && ec == std::errc())
        return FloatResult::Invalid;
    // from_chars leaves v untouched here and reports too large and too small alike, so the text
    // itself has to decide: "1e400" is an overflow, "-1e-400" becomes -0.0.
    if (ec == std::errc::result_out_of_range) {
        if (out_of_range_is_overflow(f.c))
            return FloatResult::Overflow;
        v = f.negative ? -0.0 : 0.0; // too small for a double: it reads as zero
    } else if (ec != std::errc()) {
        return FloatResult::Invalid;
    }
    if (!std::isfinite(v))
        return FloatResult::Overflow;
    value = v;
    return FloatResult::Ok;
}

std::string quoted(std::string_view text) {
    std::string out(1, '\'');
    out += shown_text(text);
    out += '\'';
    return out;
}

} // namespace

// Meaningful only for a number already known to be out of range, since it just tells which side of
// 1 the number lies on; a plain "5" would also give true. The text must be in C form without a
// leading '+'.
bool out_of_range_is_overflow(std::string_view cNumber) {
    if (!cNumber.empty() && cNumber[0] == '-')
        cNumber.remove_prefix(1);
    const std::size_t mantissaEnd = std::min(cNumber.find_first_of("eE"), cNumber.size());
    const std::string_view mantissa = cNumber.substr(0, mantissaEnd);
    const std::size_t firstNonZero = mantissa.find_first_not_of("0.");
    if (firstNonZero == std::string_view::npos)
        return false; // zero, however it is written
    // The order of the first significant digit: 3 for "123.4", 0 for "0.5", -2 for "0.0012".
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    long long order = static_cast<long long>(point) - static_cast<long long>(firstNonZero);
    if (firstNonZero > point)
        ++order;
    // For "0.001e400" the order is -2 and the exponent 400, so the sum 398 means overflow;
    // "1e-400" gives 1 - 400 = -399, an underflow. The cap keeps a very long exponent from
    // overflowing the long long.
    long long exponent = 0;
    std::size_t j = mantissaEnd + 1;
    const bool expNegative = j < cNumber.size() && cNumber[j] == '-';
    j += j < cNumber.size() && (cNumber[j] == '-' || cNumber[j] == '+') ? 1 : 0;
    for (; j < cNumber.size() && is_digit(cNumber[j]); ++j)
        exponent = std::min(exponent * 10 + (cNumber[j] - '0'), 1'000'000'000LL);
    return order + (expNegative ? -exponent : exponent) > 0;
}

std::string shown_text(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up do not compare as negative and pass for control
        // characters.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else if (is_c1_control_at(text, i)) {
            // Advancing i consumes the second byte of the pair, which supplies the two hex digits
            // and must not be output again.
            const auto c = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += char(b);
        }
    }
    return out;
}

// Overflow throws the same message as malformed text, while a number too small for a double
// returns zero.
double str_to_float(std::string_view text, char decimalSeparator) {
    double v = 0;
    if (to_double(text, decimalSeparator, v) == FloatResult::Ok)
        return v;
    throw Error(quoted(text) + " is not a valid floating point value");
}

// Leading spaces are skipped, but trailing ones make the text invalid.
std::int32_t str_to_int(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view rest = text.substr(i);
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // from_chars takes a '-' itself, so without the digit test "--5" would be read as 5.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || !is_digit(rest[0]))
        throw Error(quoted(text) + " is not a valid integer value");
    if (negative)
        value = -value;
    // Parsing in 64 bits lets "-2147483648" through, whose magnitude does not fit an int32, while
    // "2147483648" is refused here.
    if (value < INT32_MIN || value > INT32_MAX)
        throw Error(quoted(text) + " is not a valid integer value");
    return std::int32_t(value);
}

// The words match in any ASCII case but without surrounding spaces; numbers may have them, and
// their separator is '.' whatever the caller uses elsewhere.
bool str_to_bool(std::string_view text) {
    std::string l(text);
    for (auto &c : l)
        c = ascii_lower(c);
    if (l == "true")
        return true;
    if (l == "false")
        return false;
    double v = 0;
    switch (to_double(text, '.', v)) {
    case FloatResult::Ok:
        return v != 0.0;
    case FloatResult::Overflow:
        return true; // a number too large for a double is not 0
    case FloatResult::Invalid:
        break;
    }
    throw Error(quoted(text) + " is not a valid boolean value");
}

// Returns 0 when no token is left, so at_end must be asked beforehand to tell that from a real 0.
// The position moves past a token before it is converted, so after an error the next call goes on
// with the following token.
std::int32_t IntTokenReader::next() {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (pos_ < text_.size() && blank(text_[pos_]))
        ++pos_;
    if (pos_ >= text_.size())
        return 0;
    std::size_t start = pos_;
    while (pos_ < text_.size() && !blank(text_[pos_]))
        ++pos_;
    try {
        return str_to_int(std::string_view(text_).substr(start, pos_ - start));
    } catch (const Error &) {
        throw Error("Invalid numeric input");
    }
}

// Looks ahead without moving the position; its blanks must stay the same set as in next.
bool IntTokenReader::at_end() const {
    for (std::size_t i = pos_; i < text_.size(); ++i)
        if (text_[i] != ' ' && text_[i] != '\t' && text_[i] != '\r' && text_[i] != '\n')
            return false;
    return true;
}

} // namespace textfile
