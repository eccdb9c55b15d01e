#pragma once
// Text encodings of the suite's files: UTF-8 (with or without a BOM), UTF-16 with a BOM, and
// Windows-1252 as the files of the Windows versions hold them; lines ended by CR LF.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace textfile {

enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

// The length of the well-formed UTF-8 sequence that starts at byte i of s (i < s.size()), 0 when none
// does: no overlong form, no surrogate, nothing above U+10FFFF, no sequence cut short by the end.
inline std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        lo = c == 0xE0 ? 0xA0 : lo; // no overlong forms
        hi = c == 0xED ? 0x9F : hi; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        lo = c == 0xF0 ? 0x90 : lo; // no overlong forms
        hi = c == 0xF4 ? 0x8F : hi; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < lo || second > hi)
        return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    return len;
}

// Whether a C1 control character (U+0080 to U+009F, C2 80 to C2 9F in UTF-8) starts at byte i of s.
inline bool is_c1_control_at(std::string_view s, std::size_t i) {
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xC2 &&
           static_cast<unsigned char>(s[i + 1]) >= 0x80 && static_cast<unsigned char>(s[i + 1]) <= 0x9F;
}

bool is_valid_utf8(std::string_view bytes);
std::string windows1252_to_utf8(std::string_view bytes);
// Characters Windows-1252 cannot hold are written as '?'.
std::string utf8_to_windows1252(std::string_view utf8);
// Whether every character of the UTF-8 text has a Windows-1252 byte.
bool fits_windows1252(std::string_view utf8);
// Bytes without a UTF-16 byte-order mark as text (a single line, say): UTF-8 kept, anything else read
// as Windows-1252 (a BOM before bytes that are not UTF-8 too, as "ï»¿").
std::string decode_ansi(std::string_view bytes);
// A file's bytes as text in the encoding line_encoding names: a UTF-16 byte-order mark says UTF-16,
// anything else is read as decode_ansi reads it.
std::string decode_text(std::string_view bytes);
// The encoding a file's bytes are read in: by their byte-order mark Utf8Bom (when UTF-8 follows it),
// Utf16LE or Utf16BE; else Utf8 or Windows1252.
Encoding line_encoding(std::string_view bytes);
// Why the bytes cannot all be carried into decode_text's text, or "" when they can: UTF-16 that ends
// in the middle of a character or holds half of one (a lone surrogate) would lose bytes or have them
// replaced. Every other text is taken in whole (each Windows-1252 byte has its character).
std::string text_damage(std::string_view bytes);

// Splits on CR LF or LF; a final line end does not open another line.
std::vector<std::string> split_lines(std::string_view text);
// The same lines as views into the text, for a reader that copies none of them.
std::vector<std::string_view> split_line_views(std::string_view text);

// The same lines one after another, as views into the text; past the last line next() gives empty
// views. A last line without its LF drops a CR at its end, as a CR LF cut short.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool at_end() const { return pos_ >= text_.size(); }
    // What has not been read yet.
    std::string_view rest() const { return text_.substr(pos_); }
    std::string_view next() {
        if (at_end())
            return {};
        const std::size_t end = find_line_end();
        const std::size_t start = pos_;
        if (end == std::string_view::npos) {
            pos_ = text_.size();
            return std::string_view(text_.data() + start, (text_.back() == '\r' ? pos_ - 1 : pos_) - start);
        }
        pos_ = end + 1;
        const std::size_t stop = end > start && text_[end - 1] == '\r' ? end - 1 : end;
        return std::string_view(text_.data() + start, stop - start);
    }

  private:
    // Most lines are short: the search looks at eight bytes at a time in place, and only a long
    // line goes to the library's search.
    std::size_t find_line_end() const {
        constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        std::size_t i = pos_;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        for (const std::size_t near = pos_ + 64; i + 8 <= text_.size() && i < near; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text_.data() + i, sizeof word);
            const std::uint64_t x = word ^ (ones * '\n'); // a zero byte where the line ends
            // The lowest flagged byte is the first zero one (bytes above it may be flagged falsely).
            if (const std::uint64_t zero = (x - ones) & ~x & highs)
                return i + std::size_t(__builtin_ctzll(zero)) / 8;
        }
#endif
        return text_.find('\n', i);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};
// Each line followed by CR LF, the last line too.
std::string join_lines(const std::vector<std::string> &lines);
// Lines joined (join_lines) in a line file's encoding: Windows-1252 only where every character fits
// (UTF-8 otherwise), UTF-8 with its BOM, UTF-16 with its BOM, or UTF-8.
std::string encode_lines(const std::vector<std::string> &lines, Encoding encoding);
// The same for lines already joined, each followed by CR LF (a long list built straight into one text).
std::string encode_joined(std::string text, Encoding encoding);

// A whole-text file (notes, symbol lists): text in UTF-8 plus the encoding it came in.
struct WholeText {
    std::string text;
    Encoding encoding = Encoding::Utf8;
};
WholeText decode_whole(std::string_view bytes);
std::string encode_whole(const WholeText &whole);

} // namespace textfile
