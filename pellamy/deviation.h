#pragma once
// The statistics over the parsed records: the check listing with each record's absolute deviation
// of actual from forecast, the mean absolute deviation, and the texts of the expected range of the
// coming release. Numbers are written with the user's separators, passed in by the caller.
#include "pellamy/release_parser.h"
#include "textfile/textfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace pellamy {

// Shown by the window when the pasted data held no record.
inline constexpr const char *noRecordsMessage = "No records found in the pasted data.";

// What step 2 leaves for step 3.
struct Statistics {
    double dev = 0.0; // mean absolute deviation (0 with no record)
    double sum = 0.0; // sum of the deviations
    int count = 0;    // number of records N
};

// The header line and the line of 148 hyphens and a space that open the listing.
std::vector<std::string> listing_header(const std::string &space);

// Reads pocetZaznamov + 1 records (pocetZaznamov, "number of records": the count minus one, as the
// parser gives it; six lines each; lines missing at the end read as empty) from the lines of the data
// file in record form, appends one listing line per record to `listing` and then the two
// single-space lines and "Number of records: N".
Statistics list_records(const std::vector<std::string> &fileLines, int pocetZaznamov,
                        const std::string &space, char decimalSeparator, std::vector<std::string> &listing);

// The same from the record form's text (CR LF or LF lines), the listing appended to one text with
// each line ended by "\n".
Statistics list_record_text(std::string_view recordForm, int pocetZaznamov, const std::string &space,
                            char decimalSeparator, std::string &listing);

// `step2`'s work on the data file, the listing written into one text with each line ended by "\n"
// (what the window shows): `listing` gets the header first, so when reading the file fails
// (textfile::FileError is thrown) it holds what was listed before the failure.
Statistics step2(const std::string &path, int pocetZaznamov, const std::string &space, char decimalSeparator,
                 std::string &listing);
// The same for "Save data", over the record form being saved (CleanedUp, release_parser.h): the
// listing is made from its bytes while the save waits for the disk, then the save is finished and
// its failure thrown (the listing is not to be shown then).
Statistics step2(CleanedUp &cleaned, char decimalSeparator, std::string &listing);
// The same with the listing's lines one by one.
Statistics step2(const std::string &path, int pocetZaznamov, const std::string &space, char decimalSeparator,
                 std::vector<std::string> &listing);

// The texts of step 3.
struct Results {
    std::string newsName;               // the release name as typed
    std::string deviationText;          // "Deviation: 0.10 (0.1)%"
    std::string highText;               // "High reading: ..."
    std::string lowText;                // "Low reading: ..."
    std::string infoText;               // "Sum: 1.2;<S><S>Number of records: 12;"
    std::vector<std::string> memoLines; // the six lines appended to the results box
};

Results step3(const std::string &newsName, std::string_view forecastText, const Statistics &stats,
              const std::string &space, const std::string &symbolAfterValue, textfile::Separators separators);

} // namespace pellamy
