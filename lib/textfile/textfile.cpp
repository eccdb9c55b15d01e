/*
 * Reads and saves whole files, and converts between bytes, UTF-8 text, lines and numbers. Text is
 * held in memory as UTF-8: the readers fetch raw bytes first, then decode them by byte order mark,
 * by UTF-8 validity, and with Windows-1252 as the fallback. Saving runs the other way, encoding
 * first and then handing the bytes to one routine that writes a temporary file and renames it over
 * the target. The number parsers share one syntax check and throw on bad text, while the
 * formatters share one breakdown of a value into 15 significant digits. File failures surface as
 * FileError with the errno and the path.
 */
#include "textfile/textfile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

// ---- File errors -----------------------------------------------------------------------------
std::string file_error_text(int err) {
    // Missing files and refused access get a fixed sentence; other codes keep their number in the
    // text, so EISDIR from a folder in a file's place reads as "I/O error" plus that number.
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return "The specified file was not found";
    case EACCES:
    case EPERM:
    case EROFS:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(err);
    }
}

void throw_file_error(int err, const std::string &path) { throw FileError(file_error_text(err), err, path); }

// ---- Encodings -------------------------------------------------------------------------------
namespace {

// The branch follows the encoded length of one to four bytes. U+20AC takes the three-byte branch
// and becomes E2 82 AC. Surrogates and values above 0x10FFFF are not checked here, so the caller
// has to keep them out.
void append_utf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point of valid UTF-8 at `i` and moves past it.
char32_t next_code_point(std::string_view s, std::size_t &i) {
    // The lead byte alone decides the length, with no validation. The bound in the loop keeps
    // reads inside the text if a sequence is cut short; `i` may then end up past the end, which
    // the callers' `i < size` loops treat as finished.
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined ones (kept as C1 controls).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

// Strict check that decides between UTF-8 and Windows-1252 in the decoders, so a wrong answer here
// would garble a whole file. Empty and pure ASCII input count as valid.
bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len;
        // Smallest code point that needs this length. A smaller result means an overlong form: C0
        // 80 decodes to 0, below 0x80, and is refused.
        char32_t min;
        if ((b & 0xE0) == 0xC0) {
            len = 2;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + len > s.size())
            return false;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t cp = b & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Cannot fail, since every byte has a result: ASCII is copied, 0x80 to 0x9F goes through the
// table, and the rest become the code point of the same number. Byte 0x80 gives U+20AC, while the
// undefined 0x81 gives U+0081, which utf8_to_windows1252 turns back into 0x81.
std::string windows1252_to_utf8(std::string_view bytes) {
    std::string out;
    // Room for some growth, as bytes from 0x80 up take two or three bytes in UTF-8.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0 && kCp1252High[b - 0x80] != 0)
            append_utf8(out, kCp1252High[b - 0x80]);
        else
            append_utf8(out, b);
    }
    return out;
}

// Expects valid UTF-8, because next_code_point does not check it. The conversion loses characters
// that have no Windows-1252 byte: they come out as a question mark.
std::string utf8_to_windows1252(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = next_code_point(utf8, i);
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += char(cp);
            continue;
        }
        char mapped = '?';
        // Searches the table backwards from code point to byte. The second half of the test
        // catches the undefined slots, whose C1 control maps to the byte of the same number.
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp || (kCp1252High[k] == 0 && cp == char32_t(0x80 + k)))
                mapped = char(0x80 + k);
        out += mapped;
    }
    return out;
}

// The mark is dropped and not reported, so a caller that must write the file back in its old
// encoding needs decode_whole instead.
std::string decode_ansi(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (is_valid_utf8(bytes))
        return std::string(bytes);
    return windows1252_to_utf8(bytes);
}

// ---- Files -----------------------------------------------------------------------------------
std::string read_bytes(const std::string &path) {
    // Opened without blocking and checked to be a plain file, so that a pipe or device under a
    // data file's name gives an error instead of hanging the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw_file_error(errno, path);
    struct stat st {};
    // The check is made on the open descriptor, not on the path, so it describes the very file
    // that will be read. A folder yields EISDIR; a pipe, a device or a failed fstat yields EINVAL.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        throw_file_error(err, path);
    }
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved before the close, which may overwrite errno.
            int err = errno;
            ::close(fd);
            throw_file_error(err, path);
        }
        if (n == 0)
            break;
        data.append(buf, std::size_t(n));
    }
    ::close(fd);
    return data;
}

// Replaces the file in one step: the bytes go to a temporary file in the same folder, which is
// renamed over the target once complete. A failure before the rename leaves the old contents in
// place and removes the temporary. An existing file's permission bits carry over; a new one gets
// 0666 less the umask, so 0644 under a umask of 022.
void save_bytes(const std::string &path, std::string_view bytes) {
    namespace fs = std::filesystem;
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw_file_error(EISDIR, path);
        // A file marked read-only stays protected, whoever runs the program.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw_file_error(EACCES, path);
        mode = st.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is set to 0 and put back at once.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    fs::path target(path);
    fs::path dir = target.parent_path();
    // The temporary must sit beside the target, since a rename does not work across file systems.
    // A bare file name has no parent path, hence the ".".
    std::string tmpl = (dir.empty() ? fs::path(".") : dir).string() + "/." + target.filename().string() + ".XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a writable buffer ending in a
    // null.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw_file_error(errno, path);
    // Takes the error by value, so the caller's errno is captured before close and unlink can
    // change it. It ends in a throw, so code after a call to it does not run.
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(name.data());
        throw_file_error(err, path);
    };
    std::size_t done = 0;
    // A write may take fewer bytes than asked, so the loop goes on from `done` until all are
    // written.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += std::size_t(n);
    }
    // mkstemp creates the file with mode 0600, so the wanted mode has to be set explicitly. The
    // sync comes before the rename so that the new name does not point at data that has not
    // reached the disk.
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        fail(errno);
    // A failed close can report a late write error, so the rename is not reached. The descriptor
    // is not closed a second time, which is why `fail` is not used here.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(name.data());
        throw_file_error(err, path);
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(name.data());
        throw_file_error(err, path);
    }
}

// Accepts both "\n" and "\r\n" endings. A final line break does not add an empty line: "a\r\n"
// gives one line, "\n" gives one empty line, and empty text gives none. A carriage return that is
// not directly before a "\n" stays in the line, even at the end of the text.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

// Ends every line with "\r\n", the last one included, so text without a final line break gains one
// after split_lines and join_lines.
std::string join_lines(const std::vector<std::string> &lines) {
    std::string out;
    std::size_t total = 0;
    for (const auto &l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const auto &l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::vector<std::string> read_lines(const std::string &path) { return split_lines(decode_ansi(read_bytes(path))); }

// The lines are written as the bytes they hold, with no mark and no conversion. Lines that
// read_lines decoded from Windows-1252 are therefore saved as UTF-8.
void write_lines(const std::string &path, const std::vector<std::string> &lines) {
    save_bytes(path, join_lines(lines));
}

// Returns the text together with the encoding found, so that encode_whole can write it back the
// same way. Marks are tested first: the UTF-8 mark is itself valid UTF-8 and would otherwise stay
// in the text as a character.
WholeText decode_whole(std::string_view bytes) {
    auto utf16 = [&](bool le) {
        std::string out;
        // Skips the two bytes of the mark.
        std::size_t i = 2;
        auto unit = [&](std::size_t k) -> char16_t {
            auto a = static_cast<unsigned char>(bytes[k]), b = static_cast<unsigned char>(bytes[k + 1]);
            return le ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
        };
        // Needs two whole bytes for a unit, so an odd byte at the end is dropped.
        while (i + 1 < bytes.size()) {
            char32_t cp = unit(i);
            i += 2;
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. If
            // the second unit is not a low surrogate it is not consumed, and the next round
            // decodes it by itself.
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < bytes.size()) {
                char16_t lo = unit(i);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    i += 2;
                }
            }
            if (cp >= 0xD800 && cp <= 0xDFFF)
                cp = 0xFFFD; // a lone surrogate cannot be written as UTF-8
            append_utf8(out, cp);
        }
        return out;
    };
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return {std::string(bytes.substr(3)), Encoding::Utf8Bom};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE")
        return {utf16(true), Encoding::Utf16LE};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF")
        return {utf16(false), Encoding::Utf16BE};
    if (is_valid_utf8(bytes))
        return {std::string(bytes), Encoding::Utf8};
    return {windows1252_to_utf8(bytes), Encoding::Windows1252};
}

// Puts back the mark that decode_whole removed and expects valid UTF-8 in the text for the
// encodings that are converted.
std::string encode_whole(const WholeText &whole) {
    const std::string &t = whole.text;
    switch (whole.encoding) {
    case Encoding::Utf8:
        return t;
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + t;
    case Encoding::Windows1252:
        return utf8_to_windows1252(t);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        bool le = whole.encoding == Encoding::Utf16LE;
        std::string out = le ? "\xFF\xFE" : "\xFE\xFF";
        auto put = [&](char16_t u) {
            char a = char(u & 0xFF), b = char(u >> 8);
            out += le ? a : b;
            out += le ? b : a;
        };
        std::size_t i = 0;
        while (i < t.size()) {
            char32_t cp = next_code_point(t, i);
            if (cp >= 0x10000) {
                // Reverses the pairing in decode_whole: 0x1F600 less 0x10000 is 0xF600, whose
                // upper part 0x3D gives D83D and whose low ten bits 0x200 give DE00.
                cp -= 0x10000;
                put(char16_t(0xD800 + (cp >> 10)));
                put(char16_t(0xDC00 + (cp & 0x3FF)));
            } else {
                put(char16_t(cp));
            }
        }
        return out;
    }
    }
    return t;
}

WholeText read_whole_text(const std::string &path) { return decode_whole(read_bytes(path)); }

void write_whole_text(const std::string &path, const WholeText &whole) { save_bytes(path, encode_whole(whole)); }

// ---- Conversions -----------------------------------------------------------------------------
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Checks [spaces][sign]digits[sep digits][e[sign]digits][spaces] and returns it in C form.
bool float_text_to_c(std::string_view text, char sep, std::string &out) {
    // Appends to `out` as it goes, so `out` holds a partial number when the result is false and
    // must not be used then. Spaces are trimmed at the ends only; one after the sign fails.
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    while (n > i && text[n - 1] == ' ')
        --n;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        out += text[i++];
    // Counts digits on both sides of the separator together, so with a comma as separator "5," and
    // ",5" pass while "," alone fails.
    std::size_t digits = 0;
    while (i < n && is_digit(text[i])) {
        out += text[i++];
        ++digits;
    }
    if (i < n && text[i] == sep) {
        out += '.';
        ++i;
        while (i < n && is_digit(text[i])) {
            out += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            out += text[i++];
        std::size_t expDigits = 0;
        while (i < n && is_digit(text[i])) {
            out += text[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Leftover characters, such as a second separator or a letter, make the text invalid.
    return i == n;
}

} // namespace

// The syntax check comes first because strtod by itself would also take forms such as hexadecimal
// or "inf". A well-formed number too large for a double, like "1e400", becomes infinite and is
// refused with the same error.
double str_to_float(std::string_view text, char decimalSeparator) {
    std::string c;
    if (float_text_to_c(text, decimalSeparator, c)) {
        double v = std::strtod(c.c_str(), nullptr);
        if (std::isfinite(v))
            return v;
    }
    throw Error("'" + std::string(text) + "' is not a valid floating point value");
}

// Allows leading spaces and one sign, but no trailing spaces.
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
    // Parsed in 64 bits so that -2147483648 works: its digits alone exceed the 32-bit maximum, and
    // the range is checked after the sign is applied.
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // from_chars accepts a minus of its own, so the first character must be a digit; otherwise
    // "--5" would pass as 5.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || !is_digit(rest[0]))
        throw Error("'" + std::string(text) + "' is not a valid integer value");
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        throw Error("'" + std::string(text) + "' is not a valid integer value");
    return std::int32_t(value);
}

// Takes "true" and "false" in either case but without surrounding spaces, or a number in which
// anything other than zero is true: "0.0" is false, "0.5" is true.
bool str_to_bool(std::string_view text) {
    auto lower = [](std::string_view s) {
        std::string r(s);
        for (auto &c : r)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return r;
    };
    std::string l = lower(text);
    if (l == "true")
        return true;
    if (l == "false")
        return false;
    std::string c;
    if (float_text_to_c(text, '.', c))
        return std::strtod(c.c_str(), nullptr) != 0.0;
    throw Error("'" + std::string(text) + "' is not a valid boolean value");
}

// Returns the next blank-separated integer. At the end of the text it returns 0 without an error,
// so a caller that must tell a real 0 from the end asks at_end first. The position moves past a
// token before it is parsed, so a call after an error goes on with the following token.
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

// Looks ahead without moving the position, so trailing blanks count as the end.
bool IntTokenReader::at_end() const {
    for (std::size_t i = pos_; i < text_.size(); ++i)
        if (text_[i] != ' ' && text_[i] != '\t' && text_[i] != '\r' && text_[i] != '\n')
            return false;
    return true;
}

// ---- Number texts ----------------------------------------------------------------------------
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
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    Digits d;
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // Copies digits and skips the decimal point, whatever character the locale uses for it.
    for (; *p && *p != 'e'; ++p)
        if (is_digit(*p))
            d.digits += *p;
    d.exp10 = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

} // namespace

// Shortest text of up to 15 significant digits, with no thousands separators. Zero is handled
// apart, so negative zero gives "0" as well.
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
    // Exponent form is used from 1E15 upwards and below 0.00001; 0.00001 itself has exp10 = -5 and
    // is still written out.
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
        // Zeros between the separator and the first digit: 0.00123 has exp10 = -3, so two zeros
        // come before "123".
        out += std::string(std::size_t(-d.exp10 - 1), '0');
        out += s;
        return out;
    }
    std::size_t intLen = std::size_t(d.exp10) + 1;
    // All digits lie before the point, so the zeros trimmed earlier are put back: 1500 has digits
    // "15" and intLen 4, which adds "00".
    if (s.size() <= intLen) {
        out += s + std::string(intLen - s.size(), '0');
    } else {
        out += s.substr(0, intLen);
        out += decimalSeparator;
        out += s.substr(intLen);
    }
    return out;
}

// Text with two decimals and grouped thousands; infinities and NaN fall back to format_general.
// The rounding is done on the digit string, so no further binary error comes in.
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
    // The first digit lies beyond the hundredths. With keep = 0 it is the thousandths digit and
    // decides the rounding: 0.005 gives one hundredth, 0.004 gives none. With a negative keep the
    // value is too small to round up.
    if (keep <= 0) {
        bool roundUp = keep == 0 && digits[0] >= '5';
        hundredths.assign(1, roundUp ? '1' : '0');
    } else {
        // Pads with zeros so that the digit after the hundredths exists and can be tested below.
        if (int(digits.size()) < keep + 1)
            digits += std::string(std::size_t(keep + 1 - int(digits.size())), '0');
        hundredths = digits.substr(0, std::size_t(keep));
        if (digits[std::size_t(keep)] >= '5') {
            // Carries through a run of nines. For 9.995 the kept "999" turns into "000" and a 1 is
            // put in front, giving "1000", shown as 10.00.
            int k = keep - 1;
            while (k >= 0 && hundredths[std::size_t(k)] == '9')
                hundredths[std::size_t(k--)] = '0';
            if (k < 0)
                hundredths.insert(hundredths.begin(), '1');
            else
                ++hundredths[std::size_t(k)];
        }
    }
    // Guarantees at least one integer digit ahead of the two decimals, so "1" becomes "001" and
    // shows as 0.01.
    while (hundredths.size() < 3)
        hundredths.insert(hundredths.begin(), '0');
    std::string intPart = hundredths.substr(0, hundredths.size() - 2);
    std::string frac = hundredths.substr(hundredths.size() - 2);
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    std::string grouped;
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        // Puts a separator wherever a multiple of three digits remains: 1234567 is split after the
        // 1 and after the 4.
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            grouped += separators.thousands;
        grouped += intPart[i];
    }
    // A negative value that rounds to nothing loses its sign, so -0.001 shows as zero without a
    // minus.
    bool isZero = intPart == "0" && frac == "00";
    return (d.negative && !isZero ? "-" : "") + grouped + separators.decimal + frac;
}

} // namespace textfile
