#pragma once
// Text to number conversions with their fixed messages. They never consult the C library's locale:
// the separators are passed in.
#include <cstdint>
#include <string>
#include <string_view>

namespace textfile {

// Separators of the user's number settings, passed in explicitly.
// The thousands separator is UTF-8 text, since some locales group with a non-ASCII space.
struct Separators {
    char decimal = '.';
    std::string thousands = ",";
};

// Raise "'%s' is not a valid floating point value" / "... integer value" / "... boolean value";
// control characters of the text are shown escaped ("\x00").
double str_to_float(std::string_view text, char decimalSeparator);
std::int32_t str_to_int(std::string_view text);
// "true"/"false" in any letter case, or a number (0 is false, any other true).
bool str_to_bool(std::string_view text);
inline std::string bool_to_str(bool value) {
    return value ? "TRUE" : "FALSE";
}

// For a number in C form ("-0.00012e-400": sign, digits, one '.', exponent) that std::from_chars
// found beyond a double: true when its magnitude is too large (an overflow), false when it is too
// small (it reads as zero). The decimal order of the first significant digit, exponent included,
// decides.
bool out_of_range_is_overflow(std::string_view cNumber);

// The text as a message shows it: control bytes (and C1 controls) escaped, the rest as it is.
std::string shown_text(std::string_view text);

// Reads whitespace-separated integer tokens; leading blanks and line ends are skipped, a value
// missing at the end reads as 0, a token that is not an integer raises "Invalid numeric input".
class IntTokenReader {
  public:
    explicit IntTokenReader(std::string text) : text_(std::move(text)) {}
    std::int32_t next();
    bool at_end() const;

  private:
    std::string text_;
    std::size_t pos_ = 0;
};

} // namespace textfile
