#pragma once
// Small text files as the suite keeps them: CR LF lines, UTF-8 with a Windows-1252 fallback on read,
// whole-text files that remember their encoding, the number conversions with their exact messages,
// the file-error texts, and safe saving (temporary file + rename). No Qt here.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace textfile {

// An error whose message is meant for the user as it stands.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file operation that failed: "The specified file was not found", "File access denied" or "I/O error %d".
class FileError : public Error {
  public:
    FileError(std::string message, int code, std::string path)
        : Error(std::move(message)), code_(code), path_(std::move(path)) {}
    int code() const { return code_; }
    const std::string &path() const { return path_; }

  private:
    int code_;
    std::string path_;
};

// The texts for an errno value: ENOENT/ENOTDIR, EACCES/EPERM/EROFS, and "I/O error %d" for the rest.
std::string file_error_text(int err);
[[noreturn]] void throw_file_error(int err, const std::string &path);

// ---- Encodings -------------------------------------------------------------------------------
enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

bool is_valid_utf8(std::string_view bytes);
std::string windows1252_to_utf8(std::string_view bytes);
// Characters Windows-1252 cannot hold are written as '?'.
std::string utf8_to_windows1252(std::string_view utf8);
// Bytes of a line file as text: UTF-8 kept, anything else read as Windows-1252.
std::string decode_ansi(std::string_view bytes);

// ---- Files -----------------------------------------------------------------------------------
// Whole file as bytes; throws FileError.
std::string read_bytes(const std::string &path);
// Writes to a temporary file in the same folder, then renames it over `path`: a failed save
// leaves the old file whole. Throws FileError.
void save_bytes(const std::string &path, std::string_view bytes);

// Splits on CR LF or LF; a final line end does not open another line.
std::vector<std::string> split_lines(std::string_view text);
// Each line followed by CR LF, the last line too.
std::string join_lines(const std::vector<std::string> &lines);

// A line file read as text (see decode_ansi).
std::vector<std::string> read_lines(const std::string &path);
// Lines written as UTF-8, each ended by CR LF, saved safely.
void write_lines(const std::string &path, const std::vector<std::string> &lines);

// A whole-text file (notes, symbol lists): text in UTF-8 plus the encoding it came in.
struct WholeText {
    std::string text;
    Encoding encoding = Encoding::Utf8;
};
WholeText decode_whole(std::string_view bytes);
std::string encode_whole(const WholeText &whole);
WholeText read_whole_text(const std::string &path);
void write_whole_text(const std::string &path, const WholeText &whole);

// ---- Conversions -----------------------------------------------------------------------------
// Separators of the user's number settings, passed in explicitly.
// The thousands separator is UTF-8 text, since some locales group with a non-ASCII space.
struct Separators {
    char decimal = '.';
    std::string thousands = ",";
};

// Raise "'%s' is not a valid floating point value" / "... integer value" / "... boolean value".
double str_to_float(std::string_view text, char decimalSeparator);
std::int32_t str_to_int(std::string_view text);
// "true"/"false" in any letter case, or an integer (0 is false, any other true).
bool str_to_bool(std::string_view text);
inline std::string bool_to_str(bool value) { return value ? "TRUE" : "FALSE"; }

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

// ---- Number texts ----------------------------------------------------------------------------
// Nearest integer, halves to the even neighbour (50.5 -> 50, 51.5 -> 52).
double round_half_even(double value);
// Up to 15 significant digits, no thousands separator, no trailing zeros; fixed notation for
// magnitudes from 1e-5 up to 1e15, scientific ("1.5E20", "-2E-6") outside.
std::string format_general(double value, char decimalSeparator);
// Exactly two decimals, halves away from zero, thousands separators ("1,000.00", "-0.05").
std::string format_fixed2(double value, Separators separators);

} // namespace textfile
