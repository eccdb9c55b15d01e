#pragma once
// sorvane's files: per currency an active-stage file and a notes file per stage in the folder
// "data", the settings file "settings.sorv" and the symbol list "symbols.sorv". The currency text
// becomes part of file names, so a text that could leave the data folder or name no file is
// refused before any file is opened. No Qt here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

inline const std::string settingsFile = "settings.sorv";
inline const std::string symbolsFile = "symbols.sorv";
// The list the currency box offers when no symbol file was read.
inline const std::vector<std::string> builtInSymbols = {"EUR", "USD", "GBP", "JPY", "AUD", "NZD", "CHF"};

// Why a currency text cannot name a file: empty, holding "/", "\", "..", NUL or another control
// character, or too long for a file name. nullopt when the text is used as it stands.
enum class CurrencyFault { Empty, BadCharacters, TooLong };
std::optional<CurrencyFault> currency_fault(std::string_view currency);
// The message for an operation the user started with such a text.
std::string currency_fault_message(CurrencyFault fault);

// data/<currency>_r.dta and data/<currency><f_index>.dta (f_index: the stage's number, "1" to "12").
std::string active_stage_path(const std::string &currency);
std::string notes_path(const std::string &currency, const std::string &f_index);

// The first whitespace-delimited integer of an active-stage file; an empty (or blank) file reads 0.
// Throws textfile::Error "Invalid numeric input" for any other first token.
std::int32_t read_active_stage(const std::string &bytes);
// The number on one line, CR LF.
std::string active_stage_text(std::int32_t stage);

// Line 1 of settings.sorv as the update preference (str_to_bool); throws its error for anything else.
bool read_check_updates(const std::string &bytes);
std::string settings_text(bool checkUpdates);

} // namespace sorvane
