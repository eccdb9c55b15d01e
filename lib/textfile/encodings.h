#pragma once
// Text encodings of the suite's files: UTF-8 (with or without a BOM), UTF-16 with a BOM, and
// Windows-1252 as the files of the Windows versions hold them; lines ended by CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace textfile {

enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

bool is_valid_utf8(std::string_view bytes);
std::string windows1252_to_utf8(std::string_view bytes);
// Characters Windows-1252 cannot hold are written as '?'.
std::string utf8_to_windows1252(std::string_view utf8);
// Whether every character of the UTF-8 text has a Windows-1252 byte.
bool fits_windows1252(std::string_view utf8);
// Bytes of a line file as text: UTF-8 kept, anything else read as Windows-1252 (a BOM before bytes
// that are not UTF-8 too, as "ï»¿").
std::string decode_ansi(std::string_view bytes);
// The encoding decode_ansi reads the bytes in: Utf8Bom, Utf8 or Windows1252.
Encoding line_encoding(std::string_view bytes);

// Splits on CR LF or LF; a final line end does not open another line.
std::vector<std::string> split_lines(std::string_view text);
// Each line followed by CR LF, the last line too.
std::string join_lines(const std::vector<std::string> &lines);
// Lines joined (join_lines) in a line file's encoding: Windows-1252 only where every character fits
// (UTF-8 otherwise), UTF-8 with its BOM, or UTF-8.
std::string encode_lines(const std::vector<std::string> &lines, Encoding encoding);

// A whole-text file (notes, symbol lists): text in UTF-8 plus the encoding it came in.
struct WholeText {
    std::string text;
    Encoding encoding = Encoding::Utf8;
};
WholeText decode_whole(std::string_view bytes);
std::string encode_whole(const WholeText &whole);

} // namespace textfile
