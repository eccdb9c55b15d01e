/*
 * Converts file bytes to UTF-8 text and back, and cuts that text into lines. Decoding looks at the
 * byte-order mark first, then tests for well-formed UTF-8, and falls back to Windows-1252, which
 * has a character for any byte. decode_text and line_encoding make these choices separately and
 * must stay in step, since callers pair the text of one with the encoding of the other. Encoding
 * walks the UTF-8 text one code point at a time and relies on it being valid. The functions share
 * no mutable state, so calls need no order.
 */
#include "textfile/encodings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace textfile {

namespace {

// The range of the code point picks one to four bytes: U+20AC falls in the third and gives E2 82
// AC. Surrogates are not refused here, so the caller must have replaced them.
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
    // The first byte alone decides the length; a stray continuation byte would pass for the start
    // of a pair, hence the need for valid input.
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // Moves by the full length even if the text ended early, so `i` can pass the end; callers test
    // with `<`.
    i += len;
    return cp;
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined ones (kept as C1 controls).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of a code point, or -1 where there is none.
int windows1252_byte(char32_t cp) {
    // In these two ranges the byte equals the code point.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    // U+20AC matches entry 0 and gives 0x80; U+0081 matches the zero at entry 1 and gives 0x81.
    // U+0080 has no byte, because entry 0 is taken by another character.
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == cp || (kCp1252High[k] == 0 && cp == char32_t(0x80 + k)))
            return 0x80 + k;
    return -1;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool has_bom(std::string_view bytes) {
    // substr clamps to what is there, so a text shorter than three bytes compares unequal.
    return bytes.substr(0, 3) == kBom;
}

// The UTF-16 byte-order marks; a file that starts with one is UTF-16, whatever follows.
bool is_utf16le(std::string_view bytes) {
    return bytes.substr(0, 2) == "\xFF\xFE";
}
bool is_utf16be(std::string_view bytes) {
    return bytes.substr(0, 2) == "\xFE\xFF";
}

// UTF-16 after its BOM as UTF-8. A lone surrogate becomes U+FFFD and an odd last byte is dropped
// (text_damage tells of both); `damage`, when given, gets the first of them.
std::string utf16_to_utf8(std::string_view bytes, bool le, std::string *damage = nullptr) {
    std::string out;
    out.reserve(bytes.size());
    // Reads bytes k and k + 1, so each use must first check that both exist.
    auto unit = [&](std::size_t k) -> char16_t {
        auto a = static_cast<unsigned char>(bytes[k]), b = static_cast<unsigned char>(bytes[k + 1]);
        return le ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
    };
    auto damaged = [&](std::string what) {
        if (damage != nullptr && damage->empty())
            *damage = std::move(what);
    };
    // Starts after the two bytes of the mark, which the callers have already found.
    std::size_t i = 2;
    while (i + 1 < bytes.size()) {
        const std::size_t at = i;
        char32_t cp = unit(i);
        i += 2;
        // A high surrogate takes the next unit only if that is a low one; otherwise `i` stays, and
        // the next unit is decoded on its own. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < bytes.size()) {
            const char16_t lo = unit(i);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) { // a lone surrogate cannot be written as UTF-8
            // A high surrogate with less than one unit after it is a cut-off end; other cases are
            // reported at their byte offset, the mark included.
            damaged(cp <= 0xDBFF && i + 1 >= bytes.size()
                        ? "it ends in the middle of a character"
                        : "it holds half a character (a lone surrogate) at byte " + std::to_string(at));
            cp = 0xFFFD;
        }
        append_utf8(out, cp);
    }
    if (i < bytes.size())
        damaged("it ends in the middle of a character (an odd byte at its end)");
    return out;
}

} // namespace

bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Plain ASCII, the bulk of any file, 32 and then eight bytes at a time.
        while (i + 32 <= s.size()) {
            // Copied with memcpy because the position may not be aligned; a high bit set in any of
            // the 32 bytes stops the fast path.
            std::uint64_t words[4];
            std::memcpy(words, s.data() + i, sizeof words);
            if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull)
                break;
            i += 32;
        }
        while (i + 8 <= s.size()) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        // The fast loops may stop exactly at the end, where utf8_sequence_length must not be
        // called.
        if (i >= s.size())
            break;
        // Checks one character, then returns to the fast loops; a tail shorter than eight bytes
        // also passes through here.
        const std::size_t len = utf8_sequence_length(s, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string windows1252_to_utf8(std::string_view bytes) {
    std::string out;
    // Room for some growth: a byte from 0x80 up becomes two or three bytes.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        // 0x80 becomes U+20AC, while the undefined 0x81 stays U+0081 and 0xE9 becomes U+00E9.
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0 && kCp1252High[b - 0x80] != 0)
            append_utf8(out, kCp1252High[b - 0x80]);
        else
            append_utf8(out, b);
    }
    return out;
}

std::string utf8_to_windows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        int b = windows1252_byte(next_code_point(utf8, i));
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

// Uses the same lookup as utf8_to_windows1252, so true means that conversion puts in no '?' for a
// missing character. An empty text fits.
bool fits_windows1252(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        if (windows1252_byte(next_code_point(utf8, i)) < 0)
            return false;
    }
    return true;
}

std::string decode_ansi(std::string_view bytes) {
    // A BOM before bytes that are not UTF-8 is read as Windows-1252 with the rest, so a save keeps it.
    if (has_bom(bytes) && is_valid_utf8(bytes.substr(3)))
        return std::string(bytes.substr(3));
    // UTF-8 has to be tried first, since the Windows-1252 reading never fails and would take
    // everything.
    if (is_valid_utf8(bytes))
        return std::string(bytes);
    return windows1252_to_utf8(bytes);
}

std::string decode_text(std::string_view bytes) {
    if (is_utf16le(bytes) || is_utf16be(bytes))
        return utf16_to_utf8(bytes, is_utf16le(bytes));
    return decode_ansi(bytes);
}

std::string text_damage(std::string_view bytes) {
    if (!is_utf16le(bytes) && !is_utf16be(bytes))
        return {};
    std::string damage;
    // Runs the real decoder for its damage report and discards the text, so the report cannot
    // drift from what decode_text does.
    utf16_to_utf8(bytes, is_utf16le(bytes), &damage);
    return damage;
}

// Follows the order of decode_text and decode_ansi. Empty input is Utf8, and a BOM before bytes
// that are not UTF-8 gives Windows1252.
Encoding line_encoding(std::string_view bytes) {
    if (is_utf16le(bytes))
        return Encoding::Utf16LE;
    if (is_utf16be(bytes))
        return Encoding::Utf16BE;
    const bool bom = has_bom(bytes);
    if (!is_valid_utf8(bom ? bytes.substr(3) : bytes))
        return Encoding::Windows1252;
    return bom ? Encoding::Utf8Bom : Encoding::Utf8;
}

// The views point into the caller's text, which must outlive them. The count of LFs plus one is an
// upper bound: "a\r\nb\r\n" reserves three and fills two.
std::vector<std::string_view> split_line_views(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (LineReader reader(text); !reader.at_end();)
        lines.push_back(reader.next());
    return lines;
}

std::vector<std::string> split_lines(std::string_view text) {
    const std::vector<std::string_view> views = split_line_views(text);
    return std::vector<std::string>(views.begin(), views.end());
}

// No lines give an empty text, while one empty line gives a lone CR LF.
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

std::string encode_lines(const std::vector<std::string> &lines, Encoding encoding) {
    return encode_joined(join_lines(lines), encoding);
}

std::string encode_joined(std::string text, Encoding encoding) {
    // UTF-16 can hold any character, so it needs none of the fallbacks below.
    if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE)
        return encode_whole({std::move(text), encoding});
    // If one character does not fit, the whole text goes on to the UTF-8 cases instead of being
    // written with '?'.
    if (encoding == Encoding::Windows1252 && fits_windows1252(text)) {
        std::string ansi = utf8_to_windows1252(text);
        // "ï»¿" at the start reads back as a BOM when UTF-8 follows it: such a text stays UTF-8.
        if (!has_bom(ansi) || !is_valid_utf8(std::string_view(ansi).substr(3)))
            return ansi;
    }
    // A text that itself begins with U+FEFF keeps it behind a BOM, since the first one is dropped on read.
    if (encoding == Encoding::Utf8Bom || has_bom(text))
        return std::string(kBom) + text;
    return text;
}

WholeText decode_whole(std::string_view bytes) {
    return {decode_text(bytes), line_encoding(bytes)};
}

// Keeps to the named encoding without the fallbacks of encode_joined: under Windows1252 a
// character with no byte is written as '?'.
std::string encode_whole(const WholeText &whole) {
    const std::string &t = whole.text;
    switch (whole.encoding) {
    case Encoding::Utf8:
        return t;
    case Encoding::Utf8Bom:
        return std::string(kBom) + t;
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
            // Above U+FFFF a code point is split into two units: U+1F600 less 0x10000 is 0xF600,
            // whose upper bits give D83D and lower ten DE00.
            if (cp >= 0x10000) {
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
    // Reached only with a value outside the enumerators.
    return t;
}

} // namespace textfile
