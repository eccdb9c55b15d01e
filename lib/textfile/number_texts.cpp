#include "textfile/number_texts.h"

#include <charconv>
#include <cmath>

namespace textfile {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
} // namespace

double round_half_even(double value) { return std::nearbyint(value); }

namespace {

// The value's 15 significant digits (trailing zeros removed) and its decimal exponent:
// value = 0.d1d2d3... x 10^(exp10 + 1), i.e. d1 stands at 10^exp10.
struct Digits {
    bool negative = false;
    std::string digits;
    int exp10 = 0;
};

Digits significant15(double value) {
    // std::to_chars, unlike printf, writes a '.' whatever the C library's locale says.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
    Digits d;
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p)
        if (is_digit(*p))
            d.digits += *p;
    if (p < end) {
        ++p;
        const bool negativeExp = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        int e = 0;
        std::from_chars(p, end, e);
        d.exp10 = negativeExp ? -e : e;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

} // namespace

std::string format_general(double value, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";
    Digits d = significant15(value);
    std::string out = d.negative ? "-" : "";
    const std::string &s = d.digits;
    if (d.exp10 >= 15 || d.exp10 < -5) {
        out += s[0];
        if (s.size() > 1) {
            out += decimalSeparator;
            out += s.substr(1);
        }
        out += 'E';
        out += std::to_string(d.exp10);
        return out;
    }
    if (d.exp10 < 0) {
        out += '0';
        out += decimalSeparator;
        out += std::string(std::size_t(-d.exp10 - 1), '0');
        out += s;
        return out;
    }
    std::size_t intLen = std::size_t(d.exp10) + 1;
    if (s.size() <= intLen) {
        out += s + std::string(intLen - s.size(), '0');
    } else {
        out += s.substr(0, intLen);
        out += decimalSeparator;
        out += s.substr(intLen);
    }
    return out;
}

std::string format_fixed2(double value, Separators separators) {
    if (!std::isfinite(value))
        return format_general(value, separators.decimal);
    // Work on the value's 15 significant digits, so 1.005 (stored as 1.00499...) shows 1.01,
    // then round half away from zero at the second decimal.
    Digits d = value == 0.0 ? Digits{false, std::string(1, '0'), 0} : significant15(value);
    // Scaled integer of hundredths as a digit string.
    std::string hundredths;
    int pointPos = d.exp10 + 1; // digits before the decimal point
    int keep = pointPos + 2;    // digits up to the hundredths
    std::string digits = d.digits;
    if (keep <= 0) {
        bool roundUp = keep == 0 && digits[0] >= '5';
        hundredths.assign(1, roundUp ? '1' : '0');
    } else {
        if (int(digits.size()) < keep + 1)
            digits += std::string(std::size_t(keep + 1 - int(digits.size())), '0');
        hundredths = digits.substr(0, std::size_t(keep));
        if (digits[std::size_t(keep)] >= '5') {
            int k = keep - 1;
            while (k >= 0 && hundredths[std::size_t(k)] == '9')
                hundredths[std::size_t(k--)] = '0';
            if (k < 0)
                hundredths.insert(hundredths.begin(), '1');
            else
                ++hundredths[std::size_t(k)];
        }
    }
    while (hundredths.size() < 3)
        hundredths.insert(hundredths.begin(), '0');
    std::string intPart = hundredths.substr(0, hundredths.size() - 2);
    std::string frac = hundredths.substr(hundredths.size() - 2);
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    std::string grouped;
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            grouped += separators.thousands;
        grouped += intPart[i];
    }
    bool isZero = intPart == "0" && frac == "00";
    return (d.negative && !isZero ? "-" : "") + grouped + separators.decimal + frac;
}

} // namespace textfile
