// kettridge's currency table and its data file: the file's lines, the update preference, the states.
#include "kettridge/rates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support.h"
#include "textfile/textfile.h"

namespace kettridge {
namespace {

namespace fs = std::filesystem;
using namespace kettridge::testing;
using ninefold::testing::crlf;
using ninefold::testing::read_file;

// ---- Currencies ------------------------------------------------------------------------------

TEST(KettridgeCurrencies, FileLinesAndPlacementOrder) {
    const char *fileOrder[] = {"USD", "EUR", "GBP", "CHF", "AUD", "NZD", "JPY", "CNY", "CAD"};
    for (int i = 0; i < kCurrencyCount; ++i) {
        EXPECT_EQ(currencies()[std::size_t(i)].code, fileOrder[i]);
        EXPECT_EQ(currencies()[std::size_t(i)].fileLine, i + 3);
        EXPECT_EQ(currency_index(fileOrder[i]), i);
    }
    // This order differs from the table's from the fourth place on, so a table index must not be
    // used as a placement rank.
    const char *placed[] = {"USD", "EUR", "GBP", "AUD", "NZD", "CAD", "CHF", "JPY", "CNY"};
    for (int k = 0; k < kCurrencyCount; ++k)
        EXPECT_EQ(currencies()[std::size_t(placement_order()[std::size_t(k)])].code, placed[k]);
    EXPECT_EQ(currency_index("nil"), std::nullopt);
    EXPECT_EQ(currency_index(""), std::nullopt);
    // Codes are matched with their letter case, unlike the update preference in the data file.
    EXPECT_EQ(currency_index("usd"), std::nullopt);
}

// ---- Data file -------------------------------------------------------------------------------

TEST(KettridgeDataFile, RoundTripKeepsLineOneAndPutsEachCurrencyOnItsState) {
    RateData d;
    read_data(kNineStates, d);
    EXPECT_EQ(d.reserved, "x");
    EXPECT_TRUE(d.checkUpdates);
    const States expected = {0, 1, 2, 3, 4, 5, 6, 0, 6};
    EXPECT_EQ(d.states, expected);
    EXPECT_EQ(d.states[USD], 0);
    EXPECT_EQ(d.states[CHF], 3);
    EXPECT_EQ(d.states[CNY], 0);
    EXPECT_EQ(d.states[CAD], 6);
    // The text comes back exactly because it already has the form write_data produces, with an
    // upper-case preference and CR LF line ends.
    EXPECT_EQ(write_data(d), kNineStates);
}

TEST(KettridgeDataFile, LineOneIsKeptByteForByte) {
    // Windows-1252, a BOM, a NUL: not interpreted, written back as they came.
    for (const std::string &line1 : {std::string("caf\xE9"),
                                     std::string("\xEF\xBB\xBF"
                                                 "abc"),
                                     std::string("a\0b", 3), std::string("  spaced  "), std::string()}) {
        RateData d;
        // One state is given here; the eight missing ones are read as 0 and written out, so a
        // short file grows to eleven lines.
        const std::string bytes = line1 + "\r\nFALSE\r\n1\r\n";
        read_data(bytes, d);
        EXPECT_EQ(d.reserved, line1);
        EXPECT_EQ(write_data(d), line1 + "\r\nFALSE\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    }
}

TEST(KettridgeDataFile, UpdatePreferenceInAnyCaseOrAsANumber) {
    const struct {
        const char *line2;
        bool value;
    } cases[] = {{"TRUE", true}, {"true", true}, {"tRuE", true}, {"FALSE", false}, {"false", false},
                 {"0", false},   {"1", true},    {"-3", true},   {"2.5", true}};
    for (const auto &c : cases) {
        RateData d;
        // Starts from the opposite value, so a read that left the field untouched would fail the
        // check.
        d.checkUpdates = !c.value;
        read_data(std::string("\r\n") + c.line2 + "\r\n", d);
        EXPECT_EQ(d.checkUpdates, c.value) << c.line2;
    }
}

TEST(KettridgeDataFile, BadInputGivesTheMessageAndKeepsWhatWasReadBefore) {
    // Reading stops at the first bad field. With 4x as the fourth state, 1, 2 and 3 stay and the 5
    // behind it is not read. The binary case passes its length because its zero bytes would
    // otherwise end the string early.
    const struct {
        std::string bytes;
        std::string message;
        States states; // what stands after the read, from all at 0
    } cases[] = {
        {"", "'' is not a valid boolean value", {}},
        {"x\r\n", "'' is not a valid boolean value", {}},
        {crlf({"", "maybe", "3", "3"}), "'maybe' is not a valid boolean value", {}},
        {crlf({"", "TRUE", "1", "2", "3", "4x", "5"}), "Invalid numeric input", {1, 2, 3, 0, 0, 0, 0, 0, 0}},
        {crlf({"", "TRUE", "1", "1.5"}), "Invalid numeric input", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {crlf({"", "TRUE", "99999999999"}), "Invalid numeric input", {}},
        {std::string("\x00\x01\xFF\r\n\x89PNG\x00\r\n", 11),
         "'\xE2\x80\xB0PNG\\x00' is not a valid boolean value",
         {}},
    };
    for (const auto &c : cases) {
        RateData d;
        try {
            read_data(c.bytes, d);
            // Reached when read_data returns normally, which would otherwise let a bad input pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.bytes;
        } catch (const textfile::Error &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(d.states, c.states) << c.bytes;
    }
}

TEST(KettridgeDataFile, StatesAreTokensThatSkipBlanksAndEmptyLines) {
    // States are separated by blanks and line ends alike, so one line may hold two of them and
    // empty lines count for nothing. The 32-bit limits are still read and then clamped to 6 and 0,
    // whereas 99999999999 in the test above is too large to be read and raises an error.
    const struct {
        std::string bytes;
        States states;
    } cases[] = {
        {crlf({"", "TRUE", "  1", "", "", "2", "\t3   4", "5"}), {1, 2, 3, 4, 5, 0, 0, 0, 0}},
        {"\nTRUE\n6\n5\n4\n3\n2\n1\n0\n1\n2\n", {6, 5, 4, 3, 2, 1, 0, 1, 2}},
        // A file that ends early leaves the rest at 0.
        {crlf({"", "TRUE", "4", "5", "6"}), {4, 5, 6, 0, 0, 0, 0, 0, 0}},
        {"\r\nTRUE", {}},
        {"\r\nTRUE\r", {}}, // the last line's CR LF cut short
        {"\r\nTRUE\r\n+2\r\n-0", {2, 0, 0, 0, 0, 0, 0, 0, 0}},
        // States outside 0..6 are brought to the nearer end.
        {crlf({"", "TRUE", "99", "-4", "7", "-1", "2147483647", "-2147483648"}), {6, 0, 6, 0, 6, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        RateData d;
        // Starting from 3 shows that a missing state is set to 0 and does not keep its earlier
        // value.
        d.states = all_at(3);
        read_data(c.bytes, d);
        EXPECT_EQ(d.states, c.states) << c.bytes;
    }
}

TEST(KettridgeShipped, DefaultDataFileHasAllNineAtTheNeutralState) {
    const std::string bytes = read_file(fs::path(KETTRIDGE_DIST_DIR) / "data" / "data.ktg");
    // Compared as bytes first, so a shipped file with other line ends or extra lines fails even if
    // it would parse to the same data.
    EXPECT_EQ(bytes, crlf({"", "TRUE", "3", "3", "3", "3", "3", "3", "3", "3", "3"}));
    RateData d;
    read_data(bytes, d);
    EXPECT_TRUE(d.checkUpdates);
    EXPECT_EQ(d.states, all_at(3));
}

} // namespace
} // namespace kettridge
