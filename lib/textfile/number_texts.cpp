#include "textfile/number_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace textfile {

namespace {
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

double round_half_even(double value) {
    return std::nearbyint(value);
}

namespace {

// The value's 15 significant digits (trailing zeros removed) and its decimal exponent:
// value = 0.d1d2d3... x 10^(exp10 + 1), i.e. d1 stands at 10^exp10.
struct Digits {
    bool negative = false;
    char digits[24] = {};
    int count = 0;
    int exp10 = 0;

    std::string text() const { return std::string(digits, std::size_t(count)); }
};

// Reads std::to_chars' scientific form ("-1.2345e+06", "5e-07").
Digits scan_scientific(const char *p, const char *end) {
    Digits d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p)
        if (is_digit(*p) && d.count < int(sizeof d.digits))
            d.digits[d.count++] = *p;
    if (p < end) {
        ++p;
        const bool negativeExp = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        int e = 0;
        std::from_chars(p, end, e);
        d.exp10 = negativeExp ? -e : e;
    }
    return d;
}

Digits without_trailing_zeros(Digits d) {
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

// The value rounded to 15 digits, as printf's "%.14e" rounds it (the exact binary value, ties to even).
Digits rounded15(double value) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
    return without_trailing_zeros(scan_scientific(buf, end));
}

// The same from the shortest text that reads back as the value, which costs a fraction of the exact
// rounding. A normal double is precise to 1 part in 2^53, finer than 15 digits: when the shortest
// text has at most 15 digits no other 15-digit number is nearer the value, so it is the rounded one;
// with 16 or 17 digits the value lies within 11.1 units of the 17th digit of the text, so the two
// digits after the 15th decide the rounding unless they are within that distance of a half.
Digits shortest15(double value) {
    if (std::fabs(value) < std::numeric_limits<double>::min()) // subnormal: fewer bits, no such bound
        return rounded15(value);
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    Digits d = scan_scientific(buf, end);
    if (d.count > 15) {
        const int tail = (d.digits[15] - '0') * 10 + (d.count > 16 ? d.digits[16] - '0' : 0);
        if (tail > 38 && tail < 62)
            return rounded15(value);
        d.count = 15;
        if (tail >= 62) {
            int k = 14;
            while (k >= 0 && d.digits[k] == '9')
                d.digits[k--] = '0';
            if (k >= 0) {
                ++d.digits[k];
            } else { // 999...9 rounds to the next power of ten
                d.digits[0] = '1';
                ++d.exp10;
            }
        }
    }
    return without_trailing_zeros(d);
}

constexpr double kPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value scaled by 10^shift (a power of ten a double holds exactly, so the product or quotient
// is the exact one rounded once).
double scaled(double magnitude, int shift) {
    return shift >= 0 ? magnitude * kPowersOf10[shift] : magnitude / kPowersOf10[-shift];
}

// The same once more, for magnitudes from 1e-8 to 1e36 (every value the programs show): the value
// scaled to a 15-digit integer part is off the exact product by at most 1/16, so rounding it to
// the integer is the exact rounding unless its fraction is that close to a half. False when it
// cannot tell.
bool scaled15(double value, Digits &d) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-8 && magnitude < 1e36))
        return false;
    // floor(log10(magnitude)), or one less (corrected below): floor(log10(2^binary exponent)).
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int exp2 = int((bits >> 52) & 0x7FF) - 1023;
    int shift = 14 - ((exp2 * 78913) >> 18);
    if (shift > 22 || shift < -22)
        return false;
    double r = scaled(magnitude, shift);
    if (r >= 1e15) {
        if (--shift < -22)
            return false;
        r = scaled(magnitude, shift);
    }
    const double whole = std::floor(r);
    const double fraction = r - whole;
    if (std::fabs(fraction - 0.5) < 0.0625 + 1e-9 || r < 1e13)
        return false;
    std::uint64_t n = std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    // 15 digits, or 16 ("1" and 15 zeros) when the rounding reached 10^15; the trailing zeros go
    // before the digits are written.
    int zeros = 0;
    if (n % 100000000 == 0) {
        n /= 100000000;
        zeros += 8;
    }
    if (n % 10000 == 0) {
        n /= 10000;
        zeros += 4;
    }
    if (n % 100 == 0) {
        n /= 100;
        zeros += 2;
    }
    if (n % 10 == 0) {
        n /= 10;
        zeros += 1;
    }
    d.negative = value < 0;
    d.count = int(std::to_chars(d.digits, d.digits + sizeof d.digits, n).ptr - d.digits);
    d.exp10 = d.count + zeros - 1 - shift;
    return true;
}

Digits significant15(double value) {
    Digits d;
    if (!scaled15(value, d))
        d = shortest15(value);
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
    const Digits d = significant15(value);
    // At most a sign, "0.", four zeros and 15 digits, or a sign, 15 digits, a separator and "E-324".
    char out[48];
    char *o = out;
    if (d.negative)
        *o++ = '-';
    const char *s = d.digits;
    const int n = d.count;
    if (d.exp10 >= 15 || d.exp10 < -5) {
        *o++ = s[0];
        if (n > 1) {
            *o++ = decimalSeparator;
            o = std::copy(s + 1, s + n, o);
        }
        *o++ = 'E';
        o = std::to_chars(o, out + sizeof out, d.exp10).ptr;
    } else if (d.exp10 < 0) {
        *o++ = '0';
        *o++ = decimalSeparator;
        o = std::fill_n(o, -d.exp10 - 1, '0');
        o = std::copy(s, s + n, o);
    } else {
        const int intLen = d.exp10 + 1;
        if (n <= intLen) {
            o = std::copy(s, s + n, o);
            o = std::fill_n(o, intLen - n, '0');
        } else {
            o = std::copy(s, s + intLen, o);
            *o++ = decimalSeparator;
            o = std::copy(s + intLen, s + n, o);
        }
    }
    return std::string(out, o);
}

std::string format_fixed2(double value, Separators separators) {
    if (!std::isfinite(value))
        return format_general(value, separators.decimal);
    // Work on the value's 15 significant digits, so 1.005 (stored as 1.00499...) shows 1.01,
    // then round half away from zero at the second decimal.
    Digits d;
    if (value == 0.0)
        d.digits[d.count++] = '0';
    else
        d = significant15(value);
    // Scaled integer of hundredths as a digit string.
    std::string hundredths;
    int pointPos = d.exp10 + 1; // digits before the decimal point
    int keep = pointPos + 2;    // digits up to the hundredths
    std::string digits = d.text();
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
