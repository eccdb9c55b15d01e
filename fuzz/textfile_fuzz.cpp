// Every reader of the text-file library on arbitrary bytes: decoding, line splitting, whole-text
// round trips, the conversions and the integer token reader must neither crash nor loop.
#include <cstddef>
#include <cstdint>
#include <string>

#include "textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char *>(data), size);
    auto lines = textfile::split_lines(textfile::decode_ansi(bytes));
    textfile::WholeText whole = textfile::decode_whole(bytes);
    std::string again = textfile::encode_whole(whole);
    if (whole.encoding != textfile::Encoding::Windows1252 && whole.encoding != textfile::Encoding::Utf16LE &&
        whole.encoding != textfile::Encoding::Utf16BE && again != bytes)
        __builtin_trap(); // UTF-8 text must come back byte for byte
    for (const auto &line : lines) {
        try {
            textfile::str_to_float(line, '.');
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
