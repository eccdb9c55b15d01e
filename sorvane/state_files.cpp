#include "sorvane/state_files.h"

#include "textfile/textfile.h"

namespace sorvane {

namespace {
// The longest name made from a currency: the notes file of stage 10 to 12 ("<c>12.dta") and the
// active-stage file ("<c>_r.dta") both add six bytes. It must leave room for the save's temporary name.
constexpr std::size_t nameMax = textfile::kMaxSavedNameBytes;
constexpr std::size_t longestSuffix = 6;
} // namespace

std::optional<CurrencyFault> currency_fault(std::string_view c) {
    if (c.empty())
        return CurrencyFault::Empty;
    if (c.find("..") != std::string_view::npos)
        return CurrencyFault::BadCharacters;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto u = static_cast<unsigned char>(c[i]);
        if (u < 0x20 || u == 0x7F || c[i] == '/' || c[i] == '\\')
            return CurrencyFault::BadCharacters;
        if (textfile::is_c1_control_at(c, i))
            return CurrencyFault::BadCharacters;
    }
    if (c.size() + longestSuffix > nameMax)
        return CurrencyFault::TooLong;
    return std::nullopt;
}

std::string currency_fault_message(CurrencyFault fault) {
    switch (fault) {
    case CurrencyFault::Empty:
        return "Choose currency...";
    case CurrencyFault::BadCharacters:
        return "This currency cannot be used: its name must not contain \"/\", \"\\\", \"..\" or control "
               "characters, since it becomes part of file names in the folder \"data\".\r\n\r\nNothing was "
               "read "
               "or written.";
    case CurrencyFault::TooLong:
        return "This currency cannot be used: its name is too long for a file name.\r\n\r\nNothing was read "
               "or "
               "written.";
    }
    return {};
}

std::string active_stage_path(const std::string &currency) {
    return "data/" + currency + "_r.dta";
}

std::string notes_path(const std::string &currency, const std::string &f_index) {
    return "data/" + currency + f_index + ".dta";
}

std::int32_t read_active_stage(const std::string &bytes) {
    return textfile::IntTokenReader(bytes).next();
}

std::string active_stage_text(std::int32_t stage) {
    return std::to_string(stage) + "\r\n";
}

bool read_check_updates(const std::string &bytes) {
    // A UTF-8 byte-order mark, as editors on Windows may put in front, is not part of the value.
    std::string_view text(bytes);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const auto lines = textfile::split_lines(textfile::decode_ansi(text));
    return textfile::str_to_bool(lines.empty() ? std::string() : lines.front());
}

std::string settings_text(bool checkUpdates) {
    return textfile::bool_to_str(checkUpdates) + "\r\n";
}

} // namespace sorvane
