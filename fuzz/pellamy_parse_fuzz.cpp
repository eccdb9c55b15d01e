// The release parser and the statistics on arbitrary pasted bytes, as the data file would hand them
// over: no crash, no loop, one record per line that is not blank, six lines per record that read
// back as the same records, a listing line per record (the same in one text as line by line), and
// fields that stay valid UTF-8 (a cut never splits a character).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pellamy/deviation.h"
#include "pellamy/release_parser.h"
#include "textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> lines = textfile::split_lines(textfile::decode_text(bytes));

    pellamy::ParsedTable table = pellamy::parse_lines(lines);
    const auto records = static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [](const std::string &l) { return !pellamy::is_blank_line(l); }));
    if (table.records.size() != records || table.pocetZaznamov != static_cast<int>(records) - 1)
        __builtin_trap();
    auto valid = [](std::string_view s) { return textfile::is_valid_utf8(s); };
    if (!valid(table.space) || !valid(table.symbolAfterValue))
        __builtin_trap();
    for (const pellamy::Record &r : table.records)
        if (!valid(r.month) || !valid(r.date) || !valid(r.year) || !valid(r.actual) || !valid(r.forecast) ||
            !valid(r.prev))
            __builtin_trap();

    // The record form as written and read back gives the records.
    const std::vector<std::string> fileLines =
        textfile::split_lines(textfile::join_lines(pellamy::record_lines(table.records)));
    if (fileLines.size() != records * 6)
        __builtin_trap();
    for (std::size_t r = 0; r < records; ++r) {
        const pellamy::Record back{fileLines[r * 6],     fileLines[r * 6 + 1], fileLines[r * 6 + 2],
                                   fileLines[r * 6 + 3], fileLines[r * 6 + 4], fileLines[r * 6 + 5]};
        if (!(back == table.records[r]))
            __builtin_trap();
    }
    std::vector<std::string> listing = pellamy::listing_header(table.space);
    const pellamy::Statistics stats =
        pellamy::list_records(fileLines, table.pocetZaznamov, table.space, ',', listing);
    if (stats.count != static_cast<int>(records) || listing.size() != records + 5)
        __builtin_trap();
    // The listing in one text, as the window takes it, holds the same lines; also made straight from
    // the bytes as a record form, with as many records as there are lines.
    std::string text;
    const pellamy::Statistics inText = pellamy::list_record_text(textfile::join_lines(fileLines),
                                                                 table.pocetZaznamov, table.space, ',', text);
    std::string joined;
    for (std::size_t i = 2; i < listing.size(); ++i)
        joined += listing[i] + "\n";
    if (text != joined || inText.count != stats.count)
        __builtin_trap();
    std::vector<std::string> fromBytes;
    const int asRecords = static_cast<int>(lines.size()) - 1;
    const pellamy::Statistics byLines =
        pellamy::list_records(textfile::split_lines(bytes), asRecords, table.space, '.', fromBytes);
    text.clear();
    const pellamy::Statistics byText = pellamy::list_record_text(bytes, asRecords, table.space, '.', text);
    joined.clear();
    for (const std::string &line : fromBytes)
        joined += line + "\n";
    if (text != joined || byText.count != byLines.count)
        __builtin_trap();

    // The typed forecast goes through the same reader; any line will do as one.
    const std::string forecast = lines.empty() ? std::string() : lines.front();
    pellamy::step3("news", forecast, stats, table.space, table.symbolAfterValue, {',', "."});
    for (const std::string &line : lines) {
        pellamy::read_value(line);
        pellamy::is_integer_text(line);
    }
    return 0;
}
