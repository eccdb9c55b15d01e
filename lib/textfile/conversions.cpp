/*
 * Turns text into doubles, 32-bit integers and booleans, throwing Error with the offending text
 * quoted when it does not fit. Floating point input, and booleans not spelled as words, go through
 * to_double, where parse_float_text checks the syntax and rewrites the number before
 * std::from_chars computes it. Quoted text passes through shown_text, so control characters show
 * as escapes. IntTokenReader walks its text by a position that next() advances, converting each
 * blank-separated token with str_to_int.
 */
#include "textfile/conversions.h"

#include <charconv>
#include <cmath>

#include "textfile/errors.h"

namespace textfile {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A number text taken apart: [spaces][sign]digits[sep digits][e[sign]digits][spaces], with the
// mantissa in C form (sign, digits, '.') for std::from_chars, which ignores the C library's locale.
struct FloatText {
    std::string c;       // mantissa and exponent in C form, without a '+'
    bool nonZero = false; // a mantissa digit other than 0
    bool negative = false;
    long exponentGuess = 0; // roughly the decimal exponent of the value, to tell overflow from underflow
};

// Expects a fresh f, since it appends to f.c, and may leave f half filled when it returns false.
// With sep ',' the text " +1,50E+3 " gives c "1.50e3" and exponentGuess 4.
bool parse_float_text(std::string_view text, char sep, FloatText &f) {
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    while (n > i && text[n - 1] == ' ')
        --n;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        f.negative = text[i] == '-';
        // std::from_chars takes a leading '-' but no leading '+', so only the minus is copied.
        if (f.negative)
            f.c += '-';
        ++i;
    }
    std::size_t digits = 0;
    long intDigits = 0, leadingFracZeros = 0;
    bool seenNonZero = false;
    while (i < n && is_digit(text[i])) {
        if (text[i] != '0')
            seenNonZero = true;
        // Leading zeros do not count: "007" has one integer digit.
        if (seenNonZero)
            ++intDigits;
        f.c += text[i++];
        ++digits;
    }
    if (i < n && text[i] == sep) {
        f.c += '.';
        ++i;
        while (i < n && is_digit(text[i])) {
            if (text[i] != '0')
                seenNonZero = true;
            else if (!seenNonZero)
                ++leadingFracZeros;
            f.c += text[i++];
            ++digits;
        }
    }
    // Digits on either side of the separator are enough: "5." and ".5" pass, "." does not.
    if (digits == 0)
        return false;
    f.nonZero = seenNonZero;
    long exponent = 0;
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
            // From 1000000000 on, further digits no longer change the guess, but they are still
            // copied for std::from_chars.
            if (exponent < 1000000000)
                exponent = exponent * 10 + (text[i] - '0');
            f.c += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        if (expNegative)
            exponent = -exponent;
    }
    // "123e2" gives 2 + 3 = 5; "0.00123" gives 0 - 2 = -2.
    f.exponentGuess = exponent + (intDigits > 0 ? intDigits : -leadingFracZeros);
    return i == n;
}

// Overflow is kept apart from Invalid because str_to_bool takes it as true while str_to_float
// rejects both.
enum class FloatResult { Ok, Invalid, Overflow };

// value is written only when the result is Ok.
FloatResult to_double(std::string_view text, char sep, double &value) {
    FloatText f;
    if (!parse_float_text(text, sep, f))
        return FloatResult::Invalid;
    double v = 0;
    const auto [end, ec] = std::from_chars(f.c.data(), f.c.data() + f.c.size(), v);
    if (end != f.c.data() + f.c.size() && ec == std::errc())
        return FloatResult::Invalid;
    // The same error code covers too large and too small, so the guess decides: "1e400" gives 401
    // and overflows, "1e-400" gives -399 and reads as zero.
    if (ec == std::errc::result_out_of_range) {
        if (f.exponentGuess > 0)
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

std::string shown_text(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass
        // the test for control characters.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // A C1 control (U+0080..U+009F) as UTF-8.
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

double str_to_float(std::string_view text, char decimalSeparator) {
    double v = 0;
    if (to_double(text, decimalSeparator, v) == FloatResult::Ok)
        return v;
    throw Error(quoted(text) + " is not a valid floating point value");
}

// Leading spaces are skipped but trailing ones are not: "  -42" gives -42, "42 " throws.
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
    // 64 bits wide, because the sign is applied afterwards: "-2147483648" is first read as
    // 2147483648, which an int32 cannot hold.
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // The digit test stops a second sign, as in "--5", which std::from_chars would accept as -5.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || !is_digit(rest[0]))
        throw Error(quoted(text) + " is not a valid integer value");
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        throw Error(quoted(text) + " is not a valid integer value");
    return std::int32_t(value);
}

bool str_to_bool(std::string_view text) {
    std::string l(text);
    for (auto &c : l)
        c = ascii_lower(c);
    if (l == "true")
        return true;
    if (l == "false")
        return false;
    // The words must match without spaces around them, but a number may have them: " 1 " is true,
    // " true" throws.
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

std::int32_t IntTokenReader::next() {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (pos_ < text_.size() && blank(text_[pos_]))
        ++pos_;
    // Running out of tokens is no error but reads as 0; at_end() tells this from a real 0.
    if (pos_ >= text_.size())
        return 0;
    std::size_t start = pos_;
    while (pos_ < text_.size() && !blank(text_[pos_]))
        ++pos_;
    // pos_ is already past the token, so after a failure the following call goes on with the next
    // one.
    try {
        return str_to_int(std::string_view(text_).substr(start, pos_ - start));
    } catch (const Error &) {
        throw Error("Invalid numeric input");
    }
}

// Leaves pos_ alone. Its blanks must stay the same as those in next(), or the two would disagree
// on whether a token is left.
bool IntTokenReader::at_end() const {
    for (std::size_t i = pos_; i < text_.size(); ++i)
        if (text_[i] != ' ' && text_[i] != '\t' && text_[i] != '\r' && text_[i] != '\n')
            return false;
    return true;
}

} // namespace textfile
