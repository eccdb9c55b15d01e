#pragma once
// Numbers as the suite shows them, independent of the C library's locale.
#include <string>

#include "textfile/conversions.h"

namespace textfile {

// Nearest integer, halves to the even neighbour (50.5 -> 50, 51.5 -> 52).
double round_half_even(double value);
// The same as an int, for pixel places and sizes (the value must fit an int).
inline int round_even(double value) {
    return int(round_half_even(value));
}
// Up to 15 significant digits, no thousands separator, no trailing zeros; fixed notation for
// magnitudes from 1e-5 up to 1e15, scientific ("1.5E20", "-2E-6") outside.
std::string format_general(double value, char decimalSeparator);
// Exactly two decimals, halves away from zero, thousands separators ("1,000.00", "-0.05").
std::string format_fixed2(double value, Separators separators);

} // namespace textfile
