// Every reader of the text-file library on arbitrary bytes: decoding, line splitting, whole-text
// round trips, the conversions and the integer token reader must neither crash nor loop. And what
// must hold does: each encoding gives back what it was given, a line file saved in the encoding it
// was read in reads back to the same lines, and a number shown by format_general or format_fixed2
// reads back as the value within the digits shown, its digits those of the exact 15-digit rounding.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textfile/textfile.h"

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool close_to(double shown, double value, double absolute) {
    return std::fabs(shown - value) <= absolute + std::fabs(value) * 1e-14 + 1e-300;
}

std::string without(std::string s, char c) {
    std::string out;
    for (char ch : s)
        if (ch != c)
            out += ch;
    return out;
}

// The significant digits (no trailing zeros) and the decimal exponent of the first, read off a
// number text of either notation ("-0.00123", "1.5E20").
struct Shown {
    std::string digits;
    int exp10 = 0;
};

Shown shown_digits(std::string_view text) {
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    int exponent = 0;
    if (const auto e = text.find('E'); e != std::string_view::npos) {
        std::from_chars(text.data() + e + 1, text.data() + text.size(), exponent);
        text = text.substr(0, e);
    }
    const auto point = text.find('.');
    const std::string all = point == std::string_view::npos
                                ? std::string(text)
                                : std::string(text.substr(0, point)) + std::string(text.substr(point + 1));
    const int intDigits = int(point == std::string_view::npos ? text.size() : point);
    const auto first = all.find_first_not_of('0');
    Shown s;
    if (first == std::string::npos)
        return s;
    s.digits = all.substr(first);
    while (s.digits.size() > 1 && s.digits.back() == '0')
        s.digits.pop_back();
    s.exp10 = intDigits - 1 - int(first) + exponent;
    return s;
}

// format_general shows the value rounded to 15 digits as the exact rounding gives them.
void check_general_digits(double v) {
    if (!std::isfinite(v) || v == 0)
        return;
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
    const std::string exact(buf, end);
    const Shown want = shown_digits([&] {
        std::string t = exact;
        t[t.find('e')] = 'E';
        if (const auto plus = t.find("E+"); plus != std::string::npos)
            t.erase(plus + 1, 1);
        return t;
    }());
    const Shown got = shown_digits(textfile::format_general(v, '.'));
    check(got.digits == want.digits && got.exp10 == want.exp10 && got.digits.size() <= 15);
}

void check_number_texts(double v) {
    check_general_digits(v);
    // Above 1e308 the 15 digits shown may round past the largest double, which then cannot be read.
    if (!std::isfinite(v) || std::fabs(v) > 1e308)
        return;
    for (char sep : {'.', ','}) {
        const std::string general = textfile::format_general(v, sep);
        check(close_to(textfile::str_to_float(general, sep), v, 0));
        const char thousands = sep == '.' ? ',' : '.';
        const std::string fixed = textfile::format_fixed2(v, {sep, std::string(1, thousands)});
        check(close_to(textfile::str_to_float(without(fixed, thousands), sep), v, 0.005));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::string text = textfile::decode_text(bytes);
    auto lines = textfile::split_lines(text);

    textfile::WholeText whole = textfile::decode_whole(bytes);
    std::string again = textfile::encode_whole(whole);
    if (whole.encoding != textfile::Encoding::Windows1252 && whole.encoding != textfile::Encoding::Utf16LE &&
        whole.encoding != textfile::Encoding::Utf16BE)
        check(again == bytes); // UTF-8 text must come back byte for byte
    // So must UTF-16 that nothing was lost from; what lost something says so.
    if (whole.encoding == textfile::Encoding::Utf16LE || whole.encoding == textfile::Encoding::Utf16BE)
        check((again == bytes) == textfile::text_damage(bytes).empty());
    else
        check(textfile::text_damage(bytes).empty());

    // Windows-1252 holds every byte: bytes -> text -> bytes is exact, and so is text -> bytes -> text
    // for a text whose characters all fit.
    check(textfile::utf8_to_windows1252(textfile::windows1252_to_utf8(bytes)) == bytes);
    check(textfile::is_valid_utf8(text));
    if (textfile::fits_windows1252(text))
        check(textfile::windows1252_to_utf8(textfile::utf8_to_windows1252(text)) == text);
    // UTF-16 in both byte orders gives back the text it was written from.
    for (auto encoding : {textfile::Encoding::Utf16LE, textfile::Encoding::Utf16BE}) {
        const textfile::WholeText back = textfile::decode_whole(textfile::encode_whole({text, encoding}));
        check(back.encoding == encoding && back.text == text);
    }
    // A line file saved in the encoding it was read in reads back to the same lines.
    const textfile::Encoding lineEncoding = textfile::line_encoding(bytes);
    const std::string saved = textfile::encode_lines(lines, lineEncoding);
    check(textfile::split_lines(textfile::decode_text(saved)) == lines);

    for (const auto &line : lines) {
        try {
            check_number_texts(textfile::str_to_float(line, '.'));
        } catch (const textfile::Error &) {
        }
        try {
            textfile::str_to_int(line);
        } catch (const textfile::Error &) {
        }
        try {
            textfile::str_to_bool(line);
        } catch (const textfile::Error &) {
        }
    }
    // Any 8 bytes as a double, so the number texts meet every magnitude.
    if (size >= 8) {
        double v;
        __builtin_memcpy(&v, data, sizeof v);
        check_number_texts(v);
    }
    textfile::IntTokenReader tokens(bytes);
    for (int i = 0; i < 64 && !tokens.at_end(); ++i) {
        try {
            tokens.next();
        } catch (const textfile::Error &) {
            break;
        }
    }
    return 0;
}
