#pragma once
// Splits a pasted release history (one past release per line: date, actual, forecast, previous)
// into records of six texts, finds the column separator and the unit that ends the values, and
// rewrites the data file in record form. Nothing is refused and nothing is reported here: a line
// of another shape gives short, shifted or empty fields that the check listing shows to the user.
// Texts are UTF-8; "a character" is one code point (a byte that is not valid UTF-8 counts as one).
#include "textfile/files.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellamy {

// The data file, in the current directory.
inline constexpr const char *dataFileName = "data.pellamy";

// The six fields of a line, as views into the line: the records are only read (written out in
// record form, listed), so none of them is copied.
struct Record {
    std::string_view month;
    std::string_view date;
    std::string_view year;
    std::string_view actual;
    std::string_view forecast;
    std::string_view prev; // the previous release's value

    bool operator==(const Record &) const = default;
};

// What one run of the parser found. The records view into `text`, which the table shares with its
// copies.
struct ParsedTable {
    std::shared_ptr<const std::string> text; // the lines the records were cut from
    std::vector<Record> records;             // any number of lines, in file order
    std::string space;            // column separator taken from the first line; empty when it ended
    std::string s;                // `_s`: last character of the `actual` that the unit test looks at
    std::string symbolAfterValue; // the unit cut off the values; empty when the values carry none
    int pocetZaznamov = -1;       // "number of records", minus one (-1 for no line)
};

// The number a text begins with, after spaces: its sign ("-", "+" or the minus sign U+2212), its
// digits and decimals, and an exponent ("E-3") when digits follow the letter; what comes after the
// number (a unit sign, spaces) ends it, and a text without a digit gives 0. Thousands separators
// are read off the text ("1,234.5", "1.234,5"); a lone comma before exactly three digits ("1,234")
// groups thousands. The same in every locale; never fails.
double read_value(std::string_view text);

// True when the text is entirely an integer by the same scanning (leading spaces, optional sign,
// at least one digit, nothing after).
bool is_integer_text(std::string_view text);

// The last character of a text ("" for an empty text) and the text without it.
std::string last_char(std::string_view text);
std::string without_last_char(std::string_view text);

// Cuts one line into a record of views into it. With detectSeparator (the first line of a run) the
// character after the year becomes `space`; on every line that character is dropped, whatever it is.
Record split_line(std::string_view line, std::string &space, bool detectSeparator);

// A line that is empty or holds only spaces and tabs: no record.
bool is_blank_line(std::string_view line);

// Splits all lines but the blank ones, then finds the unit from the second record (from the only one when
// there is a single record) and cuts it off every actual, forecast and previous value. The table holds a copy
// of the lines' texts.
ParsedTable parse_lines(const std::vector<std::string> &lines);

// Six lines per record: month, date, year, actual, forecast, previous.
std::vector<std::string> record_lines(const std::vector<Record> &records);

// Writes the paste box's lines to the data file as they are (the pasted form). Throws textfile::FileError.
void save_pasted(const std::string &path, const std::vector<std::string> &lines);

// `cleanUp_data`: reads the data file in pasted form, parses it and rewrites it in record form.
// Throws textfile::FileError; a failed write leaves the pasted form whole. The data file carries the
// records on to the statistics, so the window has the table keep none of them (KeepRecords::No).
enum class KeepRecords { No, Yes };
ParsedTable cleanUp_data(const std::string &path, KeepRecords keep = KeepRecords::Yes);

// "Save data" with each save's wait for the disk put beside the next step's work. The pasted form's
// save is started (its refusals are thrown at once, as save_pasted's):
textfile::BackgroundSave start_save_pasted(const std::string &path, const std::vector<std::string> &lines);
// then cleanUp_data over it: the text parsed is that of the bytes being saved, which is what reading
// the file back gives once that save is done, so the parse goes on while the save waits for the disk.
// Waits for the pasted form's save and throws its failure (nothing is rewritten then), then starts
// the record form's save; the caller lists the records from its bytes and finishes it.
struct CleanedUp {
    ParsedTable table;
    textfile::BackgroundSave recordSave;
};
CleanedUp cleanUp_data(const std::string &path, textfile::BackgroundSave &pasted, KeepRecords keep);

} // namespace pellamy
