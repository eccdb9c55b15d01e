// The release parser and the statistics on arbitrary pasted bytes, as the data file would hand them
// over: no crash, no loop, one record per line, six lines per record, a listing line per record, and
// fields that stay valid UTF-8 (a cut never splits a character).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pellamy/deviation.h"
#include "pellamy/release_parser.h"
#include "textfile/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> lines = textfile::split_lines(textfile::decode_ansi(bytes));

    pellamy::ParsedTable table = pellamy::parse_lines(lines);
    if (table.records.size() != lines.size() || table.pocetZaznamov != static_cast<int>(lines.size()) - 1)
        __builtin_trap();
    auto valid = [](const std::string &s) { return textfile::is_valid_utf8(s); };
    if (!valid(table.space) || !valid(table.symbolAfterValue))
        __builtin_trap();
    for (const pellamy::Record &r : table.records)
        if (!valid(r.month) || !valid(r.date) || !valid(r.year) || !valid(r.actual) || !valid(r.forecast) ||
            !valid(r.prev))
            __builtin_trap();

    // The record form as written and read back.
    const std::vector<std::string> fileLines =
        textfile::split_lines(textfile::join_lines(pellamy::record_lines(table.records)));
    std::vector<std::string> listing = pellamy::listing_header(table.space);
    const pellamy::Statistics stats =
        pellamy::list_records(fileLines, table.pocetZaznamov, table.space, ',', listing);
    if (stats.count != static_cast<int>(lines.size()) || listing.size() != lines.size() + 5)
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
