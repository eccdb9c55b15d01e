/*
 * Checks the path a pasted table of releases takes to its result texts. split_line and parse_lines
 * turn pasted lines into Records and settle the separator and unit, record_lines lays each Record
 * out as six lines, list_records turns those into a listing and Statistics, and step3 words the
 * results. save_pasted, cleanUp_data and step2 take the same path through one data file, which
 * holds the pasted form until it is rewritten as records, so their order matters. The separator
 * and pocetZaznamov must be handed from step to step, because the record form does not hold them.
 */
#include "pellamy/deviation.h"
#include "pellamy/release_parser.h"
#include "textfile/textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "testing/files.h"

namespace pellamy {
namespace {

namespace fs = std::filesystem;
using ninefold::testing::read_file;
using ninefold::testing::write_file;

// ---- read_value ------------------------------------------------------------------------------

struct ValueCase {
    const char *text;
    double expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// ValueCase. The brackets make leading and trailing blanks visible in a failure.
void PrintTo(const ValueCase &c, std::ostream *os) {
    *os << '[' << c.text << ']';
}

class PellamyReadValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PellamyReadValueTest, ReadsByTheFixedRules) {
    // The comparison allows four units in the last place, so a reading may differ from the
    // compiler's own literal by rounding but not by a digit.
    const ValueCase &c = GetParam();
    EXPECT_DOUBLE_EQ(read_value(c.text), c.expected) << "text: [" << c.text << "]";
}

// Texts that are a number from end to end, apart from leading blanks. Either side of the decimal
// point may be empty: ".5" is 0.5 and "5." is 5.
INSTANTIATE_TEST_SUITE_P(CleanNumbers, PellamyReadValueTest,
                         ::testing::Values(ValueCase{"1.5", 1.5}, ValueCase{"-2.5E1", -25},
                                           ValueCase{" 7", 7}, ValueCase{"0.3", 0.3}, ValueCase{"+4", 4},
                                           ValueCase{".5", 0.5}, ValueCase{"-.25", -0.25}, ValueCase{"5.", 5},
                                           ValueCase{"1e-2", 0.01}, ValueCase{"2E+3", 2000},
                                           ValueCase{"   -0.1", -0.1}, ValueCase{"148", 148},
                                           ValueCase{"0", 0}));

// The number a text begins with: what follows it ends it, keeping its sign and decimals.
INSTANTIATE_TEST_SUITE_P(
    NumbersFollowedByMore, PellamyReadValueTest,
    ::testing::Values(ValueCase{"7 ", 7}, ValueCase{"0.30 ", 0.3}, ValueCase{"0.3%", 0.3},
                      ValueCase{"1,234", 1234}, ValueCase{"-0.25 ", -0.25},
                      ValueCase{"\xE2\x88\x92"
                                "0.25 ",
                                -0.25},
                      ValueCase{"", 0}, ValueCase{"   ", 0}, ValueCase{"-", 0}, ValueCase{"+", 0},
                      ValueCase{"abc", 0}, ValueCase{"148K", 148}, ValueCase{"1.5E", 1.5},
                      ValueCase{"1.5E3x", 1500}, ValueCase{"1.2.3", 1.2}, ValueCase{".", 0},
                      ValueCase{"E5", 0}, ValueCase{"0,2", 0.2}, ValueCase{"\t5", 5}, ValueCase{"12\t", 12},
                      ValueCase{"1,234.5", 1234.5}, ValueCase{"1.234,5", 1234.5},
                      ValueCase{"1,234,567", 1234567}, ValueCase{"12,34,5", 12.34},
                      ValueCase{"\xE2\x88\x92"
                                "2.5E1",
                                -25},
                      ValueCase{"2.5E\xE2\x88\x92"
                                "1",
                                0.25},
                      ValueCase{"-5.", -5}, ValueCase{"0.250%", 0.25}, ValueCase{"$5", 0}));

// A lone comma before exactly three digits groups thousands, as release calendars write them; the
// reading takes nothing from the user's separators.
TEST(PellamyReadValue, ALoneCommaBeforeThreeDigitsGroupsThousands) {
    // A local type, as these cases need no test names of their own; the text itself is printed
    // when one fails.
    struct Case {
        const char *text;
        double value;
    };
    // Three digits after the comma make "1,234" 1234, and a unit behind them changes nothing, so
    // "6,648K" is 6648. One digit ("0,3") or four ("1,2345") make the comma a decimal sign. A lone
    // dot does not group, even before three digits: "1.234" stays 1.234.
    for (const Case &c : std::vector<Case>{{"1,234", 1234},
                                           {"6,648K", 6648},
                                           {"0,3", 0.3},
                                           {"1,2345", 1.2345},
                                           {"1,234.5", 1234.5},
                                           {"0.3%", 0.3},
                                           {"-1,500K", -1500},
                                           {"1.234", 1.234}})
        EXPECT_DOUBLE_EQ(read_value(c.text), c.value) << c.text;
}

// 1E400 lies above the largest double and 1E-400 below the smallest, so they become infinity and
// zero. The exponent of twenty nines does not fit a 64-bit integer either; a reader that let it
// wrap could return anything instead of zero.
TEST(PellamyReadValue, OutOfRangeExponentsSaturate) {
    EXPECT_TRUE(std::isinf(read_value("1E400")));
    EXPECT_LT(read_value("-1E400"), 0);
    EXPECT_EQ(read_value("1E-400"), 0.0);
    EXPECT_EQ(read_value("0.0001E-99999999999999999999"), 0.0);
}

// setlocale changes the whole process, so the test puts the old setting back before it ends. The
// checks are EXPECTs, which carry on after a failure, so the restoring line is still reached.
TEST(PellamyReadValue, IgnoresTheProcessLocale) {
    // A null locale only asks for the current setting.
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = old ? old : "C";
    // A decimal comma locale, when the machine has one; the result must not change either way.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        std::setlocale(LC_NUMERIC, "C");
    // Under a decimal comma locale, strtod would stop at the dot and give 0 here.
    EXPECT_DOUBLE_EQ(read_value("0.25"), 0.25);
    EXPECT_DOUBLE_EQ(read_value("0,25"), 0.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Leading blanks and one sign are accepted, but nothing may follow the digits: " 5" passes and "5
// " does not. parse_lines depends on the same distinction between a digit and a unit such as "%"
// or "K" at the end of a value.
TEST(PellamyIntegerText, AcceptsOnlyWholeIntegers) {
    for (const char *yes : {"0", "9", "12", " 5", "-3", "+7"})
        EXPECT_TRUE(is_integer_text(yes)) << yes;
    // A sign without a digit and a text of blanks are refused too, so a true result means at least
    // one digit is there.
    for (const char *no : {"", " ", "%", "K", "-", "1.5", "5 ", "x1", "\t"})
        EXPECT_FALSE(is_integer_text(no)) << no;
}

// Units can be several bytes long in UTF-8, so cutting one byte would leave a broken character
// behind. The euro sign is three bytes, and all three go together.
TEST(PellamyCharacters, LastCharacterIsOneCodePoint) {
    EXPECT_EQ(last_char("0.3%"), "%");
    EXPECT_EQ(last_char(""), "");
    EXPECT_EQ(last_char("12\xE2\x82\xAC"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(without_last_char("12\xE2\x82\xAC"), "12");
    // The no-break space is two bytes, so removing it leaves nothing.
    EXPECT_EQ(without_last_char("\xC2\xA0"), "");
    // A stray byte counts as one character.
    EXPECT_EQ(last_char("ab\x82"), "\x82");
    // The sequence E2 82 is cut short and forms no character, so just its last byte goes and the
    // lead byte stays.
    EXPECT_EQ(without_last_char("a\xE2\x82"), "a\xE2");
}

// ---- Splitting one line ----------------------------------------------------------------------

struct SplitCase {
    // Serves as the test's name in GoogleTest, which allows letters, digits and underscores there,
    // so no blanks or dashes.
    const char *name;
    std::string line;
    // The six fields in Record order: month, date, year, actual, forecast, previous.
    Record expected;
    // The separator split_line should report: the character right after the year, or empty when
    // the line ends there.
    std::string space;
};

void PrintTo(const SplitCase &c, std::ostream *os) {
    *os << c.name;
}

class PellamySplitLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PellamySplitLineTest, CutsFieldByField) {
    const SplitCase &c = GetParam();
    // Starts with a text that no case expects, so the cases without a separator show that
    // split_line really clears it rather than leaving it alone.
    std::string space = "unset";
    // The true makes this line choose the separator, as the first record of a table does.
    Record r = split_line(c.line, space, true);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(space, c.space);
}

// The year is the next four characters, and the one after it becomes the separator, whatever it
// is. In NoSpace there is no blank to end a month or date, so both are empty, the year is "2018"
// and the separator is "0"; the rest, "105,0.3,0.2", is cut at zeros into "1", "5," and ".3,0.2".
// In SeveralSpaces each further blank ends an empty field, so the numbers all land in the last
// one. The last field takes whatever remains, separators included. Characters are counted, not
// bytes, as MultiByteYear shows.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PellamySplitLineTest,
    ::testing::Values(
        SplitCase{"TabExample",
                  "Jan 05, 2018\t0.3%\t0.2%\t0.1%",
                  {"Jan", "05", "2018", "0.3%", "0.2%", "0.1%"},
                  "\t"},
        SplitCase{"SpaceSeparated",
                  "Feb 12, 2019 148K 150K 152K",
                  {"Feb", "12", "2019", "148K", "150K", "152K"},
                  " "},
        SplitCase{"Semicolons", "Mar 01, 2020;1.1;1.0;0.9", {"Mar", "01", "2020", "1.1", "1.0", "0.9"}, ";"},
        SplitCase{"ExtraColumns",
                  "Jan 05, 2018\t0.3%\t0.2%\t0.1%\tmore\tcols",
                  {"Jan", "05", "2018", "0.3%", "0.2%", "0.1%\tmore\tcols"},
                  "\t"},
        SplitCase{"EndsAfterYear", "Jan 05, 2018", {"Jan", "05", "2018", "", "", ""}, ""},
        SplitCase{"NoSpace", "20180105,0.3,0.2", {"", "", "2018", "1", "5,", ".3,0.2"}, "0"},
        SplitCase{"SeveralSpaces", "Jan 05, 2018   0.3  0.2", {"Jan", "05", "2018", "", "", "0.3  0.2"}, " "},
        SplitCase{"EmptyLine", "", {"", "", "", "", "", ""}, ""},
        SplitCase{"OnlyMonth", "Jan x", {"Jan", "", "x", "", "", ""}, ""},
        SplitCase{"MultiByteSeparator",
                  "Jan 05, 2018\xC2\xA0"
                  "1\xC2\xA0"
                  "2\xC2\xA0"
                  "3",
                  {"Jan", "05", "2018", "1", "2", "3"},
                  "\xC2\xA0"},
        SplitCase{"MultiByteYear",
                  "Jan 05, \xC3\xA9t\xC3\xA9!x",
                  {"Jan", "05", "\xC3\xA9t\xC3\xA9!", "", "", ""},
                  "x"}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

TEST(PellamySplitLine, LaterLinesUseTheFirstLinesSeparator) {
    std::string space;
    // This call is made for its effect on space, which it sets to a tab for the next line.
    split_line("Jan 05, 2018\t1\t2\t3", space, true);
    // The character after the year is dropped whatever it is; the columns are then cut at tabs.
    Record r = split_line("Feb 06, 2018;4;5\t6\t7", space, false);
    // With false the separator is read but not replaced, although this line has a semicolon after
    // its year.
    EXPECT_EQ(space, "\t");
    EXPECT_EQ(r, (Record{"Feb", "06", "2018", "4;5", "6", "7"}));
}

// ---- Parsing a table -------------------------------------------------------------------------

TEST(PellamyParseLines, PercentUnitIsFoundAndCutEverywhere) {
    // The unit comes from the last character of the second record's actual value, here the "%" of
    // "0.4%", and is then cut from all three value fields of each record.
    ParsedTable t = parse_lines(
        {"Jan 05, 2018\t0.3%\t0.2%\t0.1%", "Feb 05, 2018\t0.4%\t0.2%\t0.3%", "Mar 05, 2018\t0.5\t%\t"});
    EXPECT_EQ(t.space, "\t");
    EXPECT_EQ(t.s, "%");
    EXPECT_EQ(t.symbolAfterValue, "%");
    // The index of the last record rather than their number: three records give 2. The listing
    // functions take it in this form.
    EXPECT_EQ(t.pocetZaznamov, 2);
    EXPECT_EQ(t.records[0], (Record{"Jan", "05", "2018", "0.3", "0.2", "0.1"}));
    // The same cut is made in a record whose values do not end in the unit; empty stays empty.
    EXPECT_EQ(t.records[2], (Record{"Mar", "05", "2018", "0.", "", ""}));
}

TEST(PellamyParseLines, ThousandsUnitAndExtraColumns) {
    // The second line has a surplus column. The last field is not cut at separators, so it starts
    // out as "148K extra 9".
    ParsedTable t = parse_lines({"Jan 05, 2018 148K 150K 120K", "Feb 02, 2018 200K 190K 148K extra 9"});
    EXPECT_EQ(t.symbolAfterValue, "K");
    EXPECT_EQ(t.records[0], (Record{"Jan", "05", "2018", "148", "150", "120"}));
    // Everything after the forecast stays in prev; only its last character goes.
    EXPECT_EQ(t.records[1].prev, "148K extra ");
}

TEST(PellamyParseLines, DigitAtTheEndMeansNoUnit) {
    // The second actual, "0.4", ends in a digit, so the table has no unit and nothing is cut, not
    // even the "%" of the first record.
    ParsedTable t = parse_lines({"Jan 05, 2018\t0.3%\t0.2%\t0.1%", "Feb 05, 2018\t0.4\t0.2\t0.3"});
    // s keeps the character that was looked at, even when it turns out to be no unit;
    // symbolAfterValue holds the decision.
    EXPECT_EQ(t.s, "4");
    EXPECT_EQ(t.symbolAfterValue, "");
    EXPECT_EQ(t.records[0].actual, "0.3%");
    EXPECT_EQ(t.records[1].prev, "0.3");
}

TEST(PellamyParseLines, EmptySecondActualCutsAnyway) {
    // The second line ends after its year, so its actual is empty and there is no last character.
    // Empty is not a digit, so the cut still happens, and "1.5" loses its 5 although
    // symbolAfterValue stays empty.
    ParsedTable t = parse_lines({"Jan 05, 2018\t1.5\t1.4\t1.3", "Feb 05, 2018"});
    EXPECT_EQ(t.s, "");
    EXPECT_EQ(t.symbolAfterValue, "");
    EXPECT_EQ(t.records[0], (Record{"Jan", "05", "2018", "1.", "1.", "1."}));
}

TEST(PellamyParseLines, SingleRecordTakesItsOwnUnit) {
    // With no second record, the first one's actual decides: "1.5" ends in a digit and stays
    // whole, while "1.5%" below gives up its sign.
    ParsedTable digits = parse_lines({"Jan 05, 2018\t1.5\t1.4\t1.3"});
    EXPECT_EQ(digits.symbolAfterValue, "");
    EXPECT_EQ(digits.records[0], (Record{"Jan", "05", "2018", "1.5", "1.4", "1.3"}));
    EXPECT_EQ(digits.pocetZaznamov, 0);

    ParsedTable percent = parse_lines({"Jan 05, 2018\t1.5%\t1.4%\t1.3%"});
    EXPECT_EQ(percent.symbolAfterValue, "%");
    EXPECT_EQ(percent.records[0], (Record{"Jan", "05", "2018", "1.5", "1.4", "1.3"}));
}

TEST(PellamyParseLines, EmptyPasteHasNoRecord) {
    ParsedTable t = parse_lines({});
    EXPECT_TRUE(t.records.empty());
    // One less than zero records, which keeps the rule that the count is pocetZaznamov + 1.
    EXPECT_EQ(t.pocetZaznamov, -1);
    EXPECT_EQ(t.s, "");
    EXPECT_EQ(t.symbolAfterValue, "");
    EXPECT_EQ(t.space, "");
}

TEST(PellamyParseLines, BlankLinesAreNoRecords) {
    // The blank lines come first so that a parser taking the separator or the unit from the first
    // lines, rather than the first records, would fail here.
    std::vector<std::string> pasted = {"", "   "};
    // The lines are identical on purpose: repeated releases are counted one by one, not merged.
    for (int i = 0; i < 12; ++i)
        pasted.push_back("Jan 05, 2018\t0.3%\t0.2%\t0.1%");
    // Index 7 lies behind the two leading blank lines and five releases, so this blank line falls
    // in the middle of the table.
    pasted.insert(pasted.begin() + 7, " \t ");
    pasted.push_back("");
    ParsedTable t = parse_lines(pasted);
    EXPECT_EQ(t.pocetZaznamov, 11) << "twelve releases";
    EXPECT_EQ(t.space, "\t") << "taken from the first record";
    EXPECT_EQ(t.symbolAfterValue, "%");
    EXPECT_EQ(t.records.back(), (Record{"Jan", "05", "2018", "0.3", "0.2", "0.1"}));
    for (const char *blank : {"", " ", "\t", "  \t  "})
        EXPECT_TRUE(is_blank_line(blank)) << "[" << blank << "]";
    for (const char *line : {"x", " 1", "Jan"})
        EXPECT_FALSE(is_blank_line(line)) << line;
}

TEST(PellamyStatistics, DecimalCommasAndUnitsGiveTheirValues) {
    // The whole path in memory with decimal commas. After the unit is cut, the deviations are |0.3
    // - 0.2| = 0.1 and |0.5 - 0.2| = 0.3, so the sum is 0.4 and the mean 0.2.
    ParsedTable t = parse_lines({"Jan 05, 2018\t0,3%\t0,2%\t0,1%", "Feb 05, 2018\t0,5%\t0,2%\t0,3%"});
    std::vector<std::string> listing;
    const Statistics st = list_records(record_lines(t.records), t.pocetZaznamov, t.space, ',', listing);
    EXPECT_DOUBLE_EQ(st.sum, 0.4);
    EXPECT_EQ(listing[0], "Jan\t05\t2018\t0,3\t0,2\t0,1\t\t0,1");
    // The forecast may carry its unit and a trailing blank, since reading stops at the number's
    // end. The high reading is 0.3 + 0.2 = 0.5.
    const Results r = step3("CPI", "0,3% ", st, t.space, t.symbolAfterValue, {',', "."});
    EXPECT_EQ(r.memoLines[1], "Forecast: 0,3");
    EXPECT_EQ(r.highText, "High reading: 0,50 (0,5)%");
}

TEST(PellamyParseLines, EuroUnitIsOneCharacter) {
    ParsedTable t = parse_lines({"Jan 05, 2018\t5\xE2\x82\xAC\t4\xE2\x82\xAC\t3\xE2\x82\xAC",
                                 "Feb 05, 2018\t6\xE2\x82\xAC\t5\xE2\x82\xAC\t4\xE2\x82\xAC"});
    EXPECT_EQ(t.symbolAfterValue, "\xE2\x82\xAC");
    EXPECT_EQ(t.records[1], (Record{"Feb", "05", "2018", "6", "5", "4"}));
}

TEST(PellamyRecordLines, SixLinesPerRecordInOrder) {
    // Empty fields keep their line. A field is known by its position within the group of six, so
    // leaving one out would shift everything after it.
    std::vector<std::string> lines =
        record_lines({{"a", "b", "c", "d", "e", "f"}, {"g", "", "", "", "", "l"}});
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "", "", "", "", "l"}));
}

// ---- PellamyListing and statistics ------------------------------------------------------------------

TEST(PellamyListing, HeaderHasTheMisspeltWordAndTwoSeparatorsBeforeDeviation) {
    // The separator is doubled before the last heading because the record lines have a doubled one
    // before their deviation too.
    std::vector<std::string> header = listing_header("\t");
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0], "Month\tDate\tYear\tActual\tForecast\tPreviuous\t\tDeviation");
    // 148 dashes and one closing blank.
    EXPECT_EQ(header[1].size(), 149u);
    EXPECT_EQ(header[1], std::string(148, '-') + " ");
}

TEST(PellamyListing, RecordLinesDeviationsAndCount) {
    // Record form lines: 0.3 - 0.2 is not exactly 0.1 in doubles but shows as 0.1.
    std::vector<std::string> file = record_lines({{"Jan", "05", "2018", "0.3", "0.2", "0.1"},
                                                  {"Feb", "05", "2018", "-0.1", "0.2", "x y"},
                                                  {"Mar", "05", "2018", "-1.5", "", ""}});
    std::vector<std::string> listing = listing_header("\t");
    // The 2 is the last record's index. Lines are appended behind the header already in listing,
    // and the sum is 0.1 + 0.3 + 1.5 = 1.9.
    Statistics st = list_records(file, 2, "\t", '.', listing);
    // Two header lines, three records, then two lines of one blank and the count.
    ASSERT_EQ(listing.size(), 2u + 3u + 3u);
    EXPECT_EQ(listing[2], "Jan\t05\t2018\t0.3\t0.2\t0.1\t\t0.1");
    EXPECT_EQ(listing[3], "Feb\t05\t2018\t-0.1\t0.2\tx y\t\t0.3");
    // An empty forecast reads as 0, so the deviation is |-1.5 - 0| = 1.5; its sign is dropped.
    EXPECT_EQ(listing[4], "Mar\t05\t2018\t-1.5\t\t\t\t1.5");
    EXPECT_EQ(listing[5], " ");
    EXPECT_EQ(listing[6], " ");
    EXPECT_EQ(listing[7], "Number of records: 3");
    EXPECT_EQ(st.count, 3);
    // A tolerance is needed because the sum is built from differences that are not exact in
    // doubles.
    EXPECT_NEAR(st.sum, 1.9, 1e-12);
    EXPECT_NEAR(st.dev, 1.9 / 3, 1e-12);
}

TEST(PellamyListing, DecimalCommaInDeviations) {
    std::vector<std::string> file = record_lines({{"Jan", "05", "2018", "0.35", "0.2", ""}});
    // Without a header in it, the listing has its first record at index 0.
    std::vector<std::string> listing;
    list_records(file, 0, " ", ',', listing);
    // The decimal character applies to the computed deviation alone; the fields are copied as they
    // stand, so 0.35 keeps its dot. The three blanks are one before the empty previous value and
    // two before the deviation.
    EXPECT_EQ(listing[0], "Jan 05 2018 0.35 0.2   0,15");
}

TEST(PellamyListing, MissingLinesAtTheEndReadAsEmpty) {
    std::vector<std::string> listing;
    // Index 1 asks for two records, but there are just four lines. The missing fields read as
    // empty, so the second record deviates by 0 and still counts: the mean is 7 / 2 = 3.5.
    Statistics st = list_records({"Jan", "05", "2018", "7"}, 1, ";", '.', listing);
    EXPECT_EQ(st.count, 2);
    EXPECT_EQ(listing[0], "Jan;05;2018;7;;;;7");
    EXPECT_EQ(listing[1], ";;;;;;;0");
    EXPECT_DOUBLE_EQ(st.dev, 3.5);
}

TEST(PellamyListing, NoRecordGivesZeroNotNaN) {
    std::vector<std::string> listing = listing_header("");
    // The mean of nothing would be 0 / 0, which is NaN in doubles and would spread into the step 3
    // texts; the result is 0 instead.
    Statistics st = list_records({}, -1, "", '.', listing);
    EXPECT_EQ(st.count, 0);
    EXPECT_EQ(st.dev, 0.0);
    EXPECT_EQ(st.sum, 0.0);
    EXPECT_EQ(listing,
              (std::vector<std::string>{"MonthDateYearActualForecastPreviuousDeviation",
                                        std::string(148, '-') + " ", " ", " ", "Number of records: 0"}));
}

// ---- Step 3 texts ----------------------------------------------------------------------------

struct ResultCase {
    const char *name;
    // The decimal character first, then the thousands separator.
    textfile::Separators separators;
    // dev is the mean deviation and sum their total. step3 takes both as given, so a case may hold
    // a pair that the listing would not produce.
    double dev, sum;
    int count;
    const char *forecast;
    std::string space, unit;
    std::string deviation, high, low, info;
    std::vector<std::string> memo;
};

void PrintTo(const ResultCase &c, std::ostream *os) {
    *os << c.name;
}

class PellamyStep3Test : public ::testing::TestWithParam<ResultCase> {};

TEST_P(PellamyStep3Test, ResultTexts) {
    const ResultCase &c = GetParam();
    // Statistics is filled by position: dev, sum, count.
    Results r =
        step3("CPI m/m", c.forecast, Statistics{c.dev, c.sum, c.count}, c.space, c.unit, c.separators);
    EXPECT_EQ(r.newsName, "CPI m/m");
    EXPECT_EQ(r.deviationText, c.deviation);
    EXPECT_EQ(r.highText, c.high);
    EXPECT_EQ(r.lowText, c.low);
    EXPECT_EQ(r.infoText, c.info);
    EXPECT_EQ(r.memoLines, c.memo);
}

// High and low are the forecast plus and minus dev. Each is shown with two decimals and grouped
// thousands, then in brackets with its own decimals and no grouping. In DecimalCommaAndThousands,
// 1234.125 + 12.5 = 1246.625 gives "1.246,63 (1246,625)"; that value is exact in binary, so the 63
// shows halves rounding away from zero. The memo lines leave the brackets out. An empty separator
// simply joins the parts, as in CommaForecastReadsAsItsDecimals.
INSTANTIATE_TEST_SUITE_P(
    Texts, PellamyStep3Test,
    ::testing::Values(
        ResultCase{"Example",
                   {'.', ","},
                   1.2 / 12,
                   1.2,
                   12,
                   "0.2",
                   "\t",
                   "%",
                   "Deviation: 0.10 (0.1)%",
                   "High reading: 0.30 (0.3)%",
                   "Low reading: 0.10 (0.1)%",
                   "Sum: 1.2;\t\tNumber of records: 12;",
                   {"CPI m/m", "Forecast: 0.2", "Deviation: 0.10%",
                    "High reading: 0.30%\t\t|\tLow reading: 0.10%", " ", "Number of records: 12"}},
        ResultCase{"NegativeLow",
                   {'.', ","},
                   0.25,
                   0.5,
                   2,
                   "0.2",
                   " ",
                   "%",
                   "Deviation: 0.25 (0.25)%",
                   "High reading: 0.45 (0.45)%",
                   "Low reading: -0.05 (-0.05)%",
                   "Sum: 0.5;  Number of records: 2;",
                   {"CPI m/m", "Forecast: 0.2", "Deviation: 0.25%",
                    "High reading: 0.45%  | Low reading: -0.05%", " ", "Number of records: 2"}},
        ResultCase{"DecimalCommaAndThousands",
                   {',', "."},
                   12.5,
                   1250,
                   100,
                   "1234.125",
                   ";",
                   "K",
                   "Deviation: 12,50 (12,5)K",
                   "High reading: 1.246,63 (1246,625)K",
                   "Low reading: 1.221,63 (1221,625)K",
                   "Sum: 1250;;;Number of records: 100;",
                   {"CPI m/m", "Forecast: 1234,125", "Deviation: 12,50K",
                    "High reading: 1.246,63K;;|;Low reading: 1.221,63K", " ", "Number of records: 100"}},
        ResultCase{"CommaForecastReadsAsItsDecimals",
                   {'.', ","},
                   0,
                   0,
                   0,
                   "0,2",
                   "",
                   "",
                   "Deviation: 0.00 (0)",
                   "High reading: 0.20 (0.2)",
                   "Low reading: 0.20 (0.2)",
                   "Sum: 0;Number of records: 0;",
                   {"CPI m/m", "Forecast: 0.2", "Deviation: 0.00", "High reading: 0.20|Low reading: 0.20",
                    " ", "Number of records: 0"}},
        // The deviations 0.1, 0.3 and 0.2 as the listing's doubles give them: their mean is a hair
        // under 0.2, so the low reading of a forecast of 0.2 cancels down to the doubles' rounding
        // error (2.8E-17), which reads as the zero it is.
        ResultCase{"ACancellingLowReadsAsZero",
                   {'.', ","},
                   (std::fabs(0.3 - 0.2) + std::fabs(0.5 - 0.2) + std::fabs(-0.1 - 0.1)) / 3,
                   std::fabs(0.3 - 0.2) + std::fabs(0.5 - 0.2) + std::fabs(-0.1 - 0.1),
                   3,
                   "0.2",
                   "\t",
                   "%",
                   "Deviation: 0.20 (0.2)%",
                   "High reading: 0.40 (0.4)%",
                   "Low reading: 0.00 (0)%",
                   "Sum: 0.6;\t\tNumber of records: 3;",
                   {"CPI m/m", "Forecast: 0.2", "Deviation: 0.20%",
                    "High reading: 0.40%\t\t|\tLow reading: 0.00%", " ", "Number of records: 3"}},
        // The same below 0.1: one deviation of 0.05 as |-0.09 - -0.04| gives it (a hair under 0.05),
        // against a forecast of 0.05; the low reading cancels to 6.9E-18.
        ResultCase{"ACancellingLowBelowATenthReadsAsZero",
                   {'.', ","},
                   std::fabs(-0.09 - -0.04),
                   std::fabs(-0.09 - -0.04),
                   1,
                   "0.05",
                   "\t",
                   "%",
                   "Deviation: 0.05 (0.05)%",
                   "High reading: 0.10 (0.1)%",
                   "Low reading: 0.00 (0)%",
                   "Sum: 0.05;\t\tNumber of records: 1;",
                   {"CPI m/m", "Forecast: 0.05", "Deviation: 0.05%",
                    "High reading: 0.10%\t\t|\tLow reading: 0.00%", " ", "Number of records: 1"}}),
    [](const ::testing::TestParamInfo<ResultCase> &info) { return std::string(info.param.name); });

// ---- The data file ---------------------------------------------------------------------------

// Each test runs in a fresh temporary folder made the current directory.
class PellamyDataFileTest : public ::testing::Test {
  protected:
    ninefold::testing::CurrentTempDir dir;
};

// Follows one data file through its two forms, each step reading what the step before it left
// there.
TEST_F(PellamyDataFileTest, PastedFormThenRecordFormThenListing) {
    std::vector<std::string> pasted;
    for (int i = 0; i < 12; ++i)
        pasted.push_back("Jan 05, 2018\t0.3%\t0.2%\t0.1%");
    save_pasted(dataFileName, pasted);
    std::string expectedPasted;
    for (int i = 0; i < 12; ++i)
        expectedPasted += "Jan 05, 2018\t0.3%\t0.2%\t0.1%\r\n";
    // Each pasted line is written unchanged and ended by CR LF, the last one included.
    EXPECT_EQ(read_file(dataFileName), expectedPasted);

    // Reads the pasted form and overwrites the same file with the record form, so a second call
    // would take the records for pasted lines.
    ParsedTable t = cleanUp_data(dataFileName);
    EXPECT_EQ(t.pocetZaznamov, 11);
    EXPECT_EQ(t.symbolAfterValue, "%");
    std::string expectedRecords;
    for (int i = 0; i < 12; ++i)
        expectedRecords += "Jan\r\n05\r\n2018\r\n0.3\r\n0.2\r\n0.1\r\n";
    EXPECT_EQ(read_file(dataFileName), expectedRecords);

    std::vector<std::string> listing;
    // This overload writes the header itself, so listing starts empty.
    Statistics st = step2(dataFileName, t.pocetZaznamov, t.space, '.', listing);
    ASSERT_EQ(listing.size(), 2u + 12u + 3u);
    EXPECT_EQ(listing[2], "Jan\t05\t2018\t0.3\t0.2\t0.1\t\t0.1");
    EXPECT_EQ(listing.back(), "Number of records: 12");
    EXPECT_EQ(st.count, 12);

    Results r = step3("CPI", "0.2", st, t.space, t.symbolAfterValue, {'.', ","});
    EXPECT_EQ(r.deviationText, "Deviation: 0.10 (0.1)%");
    EXPECT_EQ(r.infoText, "Sum: 1.2;\t\tNumber of records: 12;");
    EXPECT_EQ(r.lowText, "Low reading: 0.10 (0.1)%");
}

// KeepRecords::No leaves records empty in the result, but the file and what the later steps need
// from the table have to be the same as with Yes.
TEST_F(PellamyDataFileTest, WithoutKeptRecordsTheParserFindsTheSameAndWritesTheSameFile) {
    const std::vector<std::vector<std::string>> pastes = {
        {"Jan 05, 2018\t0.3%\t0.2%\t0.1%", "Feb 05, 2018\t0.4%\t0.2%\t0.1%",
         "Mar 05, 2018\t0.5%\t0.2%\t0.1%"},
        {"Jan 05, 2018;1.5;1.4;1.3"},
        {"Jan 05, 2018 148K 150K 120K", "  ", "Feb 02, 2018 200K 190K 148K extra 9", "Mar 01, 2018 1K 2K 3K"},
        {},
    };
    for (const auto &paste : pastes) {
        save_pasted(dataFileName, paste);
        const ParsedTable kept = cleanUp_data(dataFileName, KeepRecords::Yes);
        const std::string keptFile = read_file(dataFileName);
        // The paste is saved again because the first cleanUp_data has turned the file into its
        // record form.
        save_pasted(dataFileName, paste);
        const ParsedTable t = cleanUp_data(dataFileName, KeepRecords::No);
        EXPECT_EQ(read_file(dataFileName), keptFile);
        EXPECT_TRUE(t.records.empty());
        EXPECT_EQ(t.space, kept.space);
        EXPECT_EQ(t.s, kept.s);
        EXPECT_EQ(t.symbolAfterValue, kept.symbolAfterValue);
        EXPECT_EQ(t.pocetZaznamov, kept.pocetZaznamov);
        // Holds for the empty paste as well: -1 + 1 is no records.
        EXPECT_EQ(kept.records.size(), std::size_t(kept.pocetZaznamov + 1));
    }
}

// "Save data" with each save's wait put beside the next step gives the files and the listing that
// the steps one after the other give, where the data file was new, UTF-8 or from a Windows version.
TEST_F(PellamyDataFileTest, SaveDataBesideTheDiskWaitGivesWhatTheStepsGive) {
    const std::vector<std::string> paste = {"M\xC3\xA4r 05, 2018\t1.5\xC2\xB0\t1.0\xC2\xB0\t0.5\xC2\xB0",
                                            "Apr 05, 2018\t-0.3\xC2\xB0\t0.2\xC2\xB0\t1\xC2\xB0", "  ",
                                            "May 05, 2018\t2\xC2\xB0\t1\xC2\xB0\t-0.3\xC2\xB0"};
    // An empty string stands for no file at all. The last text has the single byte E9 for an
    // accented letter, which is Windows-1252 and not valid UTF-8.
    for (const std::string &old :
         {std::string(), std::string("Jan 05, 2018\t1%\t2%\t3%\r\n"), std::string("\xE9t\xE9\r\n")}) {
        SCOPED_TRACE(old);
        // Run before each of the two ways, so that both begin with the same old file, already read
        // once, and neither sees what the other left.
        auto start = [&] {
            fs::remove(dataFileName);
            if (!old.empty()) {
                write_file(dataFileName, old);
                textfile::read_bytes(dataFileName);
            }
        };
        start();
        save_pasted(dataFileName, paste);
        // Read now because the next step replaces the pasted form.
        const std::string pastedFile = read_file(dataFileName);
        const ParsedTable steps = cleanUp_data(dataFileName, KeepRecords::No);
        const std::string recordFile = read_file(dataFileName);
        std::string stepsListing;
        const Statistics stepsStats =
            step2(dataFileName, steps.pocetZaznamov, steps.space, ',', stepsListing);

        start();
        textfile::BackgroundSave pasted = start_save_pasted(dataFileName, paste);
        EXPECT_EQ(pasted.bytes(), pastedFile);
        // Works from the pending save rather than from the file, and waits until the pasted form
        // is in place. The save of the record form is left pending in cleaned.
        CleanedUp cleaned = cleanUp_data(dataFileName, pasted, KeepRecords::No);
        EXPECT_EQ(read_file(dataFileName), pastedFile)
            << "the pasted form is in place before the record form";
        std::string listing;
        // Completes the pending save as well as making the listing, so the record form is in the
        // file once this returns.
        const Statistics stats = step2(cleaned, ',', listing);
        EXPECT_EQ(read_file(dataFileName), recordFile);
        EXPECT_EQ(listing, stepsListing);
        EXPECT_EQ(stats.count, stepsStats.count);
        // Compared exactly: the same additions in the same order give the same double, so a
        // difference would mean the two ways read different values.
        EXPECT_EQ(stats.dev, stepsStats.dev);
        EXPECT_EQ(cleaned.table.space, steps.space);
        EXPECT_EQ(cleaned.table.symbolAfterValue, steps.symbolAfterValue);
        EXPECT_EQ(cleaned.table.pocetZaznamov, steps.pocetZaznamov);
        EXPECT_EQ(textfile::take_kept_note(dataFileName), "");
    }
}

// A pasted form whose save fails on its way to the disk is not rewritten: the old file stays whole.
namespace {
// Which sync of a save fails (1: the pasted form's file, 3: the record form's file), counted from 1.
int failingSync = 0, syncs = 0;
// Stands in for fsync and reports failure as it does, with -1 and errno. The equality makes a
// single call fail; those before and after it go to the real fsync.
int sync_failing_once(int fd) {
    if (++syncs == failingSync) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}
} // namespace

// A save that fails on its way to the disk is reported where its result is used, and leaves the file
// it was to replace whole: the old file when the pasted form's save fails, the pasted form when the
// record form's does.
TEST_F(PellamyDataFileTest, ASaveThatFailsLeavesTheFileItWasToReplace) {
    // A copy of the seam, which save_seam gives by reference, so that the replaced function can be
    // put back.
    const textfile::SaveSeam saved = textfile::save_seam();
    const std::string old = "Jan\r\n05\r\n2018\r\n1\r\n2\r\n3\r\n";
    for (const int failing : {1, 3}) {
        SCOPED_TRACE(failing);
        write_file(dataFileName, old);
        textfile::read_bytes(dataFileName);
        failingSync = failing;
        // Set, like failingSync, before the save starts, since the count must begin with that
        // save's first sync.
        syncs = 0;
        textfile::save_seam().sync = sync_failing_once;
        textfile::BackgroundSave pasted = start_save_pasted(dataFileName, {"Feb 05, 2018\t1%\t2%\t3%"});
        if (failing == 1) {
            // The save itself started without an error; the failure comes out here, where its
            // result is first needed. The record form is then not written either, so the old
            // content survives.
            EXPECT_THROW(cleanUp_data(dataFileName, pasted, KeepRecords::No), textfile::FileError);
            EXPECT_EQ(read_file(dataFileName), old);
        } else {
            CleanedUp cleaned = cleanUp_data(dataFileName, pasted, KeepRecords::No);
            std::string listing;
            // cleanUp_data has returned normally although its own save fails; step2 is the first
            // to wait for that save, so it is the one that throws.
            EXPECT_THROW(step2(cleaned, '.', listing), textfile::FileError);
            EXPECT_EQ(read_file(dataFileName), "Feb 05, 2018\t1%\t2%\t3%\r\n");
        }
        // The seam is shared by the whole process. Left replaced, it would go on counting syncs in
        // later saves.
        textfile::save_seam() = saved;
    }
}

// step2 can fill a vector of lines or one string. Both must hold the same listing, the string with
// "\n" after each line, the last one included.
TEST_F(PellamyDataFileTest, TheListingInOneTextHoldsTheListingsLines) {
    struct Case {
        const char *name;
        std::string recordForm;
        int pocetZaznamov;
        std::string space;
    };
    // Forty characters, to make fields and whole lines longer than the ordinary ones.
    const std::string longField(40, 'x');
    // The cases sit at the edges of reading the record form: a last field with no line end, a
    // separator of two bytes, and an index of 2 with two lines in the file, which asks for three
    // records whose missing fields are empty.
    const Case cases[] = {
        {"plain", "Jan\r\n05\r\n2018\r\n0.3\r\n0.2\r\n0.1\r\nFeb\r\n05\r\n2018\r\n-0.1\r\n0.2\r\nx y\r\n", 1,
         "\t"},
        {"last line without its end", "Jan\r\n05\r\n2018\r\n0.3\r\n0.2\r\n0.1", 0, ";"},
        {"fields longer than a block",
         longField + "\r\n" + longField + "\r\n2018\r\n12345678901234567.5\r\n" + longField + "\r\n" +
             longField + "\r\n",
         0, " "},
        {"a separator of two bytes", "M\xC3\xA4r\r\n05\r\n2018\r\n1,5\r\n1\r\n\xE2\x82\xAC\r\n", 0,
         "\xC2\xA0"},
        {"more records than lines", "Jan\r\n05\r\n", 2, ""},
        {"no record", "", -1, "\t"},
    };
    for (const Case &c : cases) {
        write_file(dataFileName, c.recordForm);
        std::vector<std::string> lines;
        const Statistics byLines = step2(dataFileName, c.pocetZaznamov, c.space, ',', lines);
        std::string text;
        const Statistics byText = step2(dataFileName, c.pocetZaznamov, c.space, ',', text);
        std::string joined;
        for (const std::string &line : lines)
            joined += line + "\n";
        EXPECT_EQ(text, joined) << c.name;
        EXPECT_EQ(byText.count, byLines.count) << c.name;
        EXPECT_EQ(byText.sum, byLines.sum) << c.name;
    }
}

TEST_F(PellamyDataFileTest, EmptyPasteRewritesAnEmptyFile) {
    save_pasted(dataFileName, {});
    ParsedTable t = cleanUp_data(dataFileName);
    // The -1 is passed on to step2, which has to read it as no records rather than as a size.
    EXPECT_EQ(t.pocetZaznamov, -1);
    EXPECT_EQ(read_file(dataFileName), "");
    std::vector<std::string> listing;
    Statistics st = step2(dataFileName, t.pocetZaznamov, t.space, '.', listing);
    EXPECT_EQ(st.count, 0);
    EXPECT_EQ(listing.back(), "Number of records: 0");
}

// E4 and B0 are single Windows-1252 bytes for a letter and the degree sign. They have to become
// UTF-8 before the unit is cut, because characters are counted in UTF-8.
TEST_F(PellamyDataFileTest, Windows1252PasteIsReadAsText) {
    write_file(dataFileName,
               "M\xE4r 05, 2018;1.5\xB0;1.0\xB0;0.5\xB0\r\nApr 05, 2018;2.0\xB0;1.5\xB0;1.0\xB0\r\n");
    ParsedTable t = cleanUp_data(dataFileName);
    EXPECT_EQ(t.space, ";");
    EXPECT_EQ(t.symbolAfterValue, "\xC2\xB0"); // the degree sign, as UTF-8
    EXPECT_EQ(t.records[0], (Record{"M\xC3\xA4r", "05", "2018", "1.5", "1.0", "0.5"}));
}

TEST_F(PellamyDataFileTest, ReadOnlyFileKeepsThePastedForm) {
    save_pasted(dataFileName, {"Jan 05, 2018\t1%\t2%\t3%"});
    fs::permissions(dataFileName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Written out as try and catch because the message is checked too, which EXPECT_THROW does not
    // do.
    try {
        cleanUp_data(dataFileName);
        FAIL() << "the write should fail";
    } catch (const textfile::FileError &e) {
        EXPECT_STREQ(e.what(), "File access denied");
    }
    // The refused write has not emptied or cut the file, so the pasted table is still there.
    EXPECT_EQ(read_file(dataFileName), "Jan 05, 2018\t1%\t2%\t3%\r\n");
}

TEST_F(PellamyDataFileTest, MissingFileIsAFileError) {
    EXPECT_THROW(cleanUp_data(dataFileName), textfile::FileError);
    std::vector<std::string> listing;
    EXPECT_THROW(step2(dataFileName, 0, "\t", '.', listing), textfile::FileError);
    // The listing holds its header when reading failed.
    EXPECT_EQ(listing.size(), 2u);
}

TEST_F(PellamyDataFileTest, FolderInThePlaceOfTheFileIsAFileError) {
    // A folder of that name cannot be opened or replaced as a file, so the save has to report it.
    fs::create_directory(dataFileName);
    EXPECT_THROW(save_pasted(dataFileName, {"x"}), textfile::FileError);
}

// ---- Bad input: no crash, no hang, a listing ---------------------------------------------------

TEST_F(PellamyDataFileTest, OddPastesStillGiveAListing) {
    // The first text is given its length, 12, because it begins with a zero byte, at which a plain
    // C string would end.
    std::vector<std::vector<std::string>> pastes = {
        {std::string("\x00\x01\xFF\xFE junk \x80\x81", 12), std::string(3, '\0'), "\xC3"},
        {"nospacesatall", "12345678901234567890"},
        {"Jan;05,;2018;1;2;3", "Feb;06,;2018;4;5;6"},
        {"Jan  05,  2018   1   2   3", "  ", "\t\t\t"},
    };
    for (const auto &paste : pastes) {
        save_pasted(dataFileName, paste);
        ParsedTable t = cleanUp_data(dataFileName);
        std::vector<std::string> listing;
        Statistics st = step2(dataFileName, t.pocetZaznamov, t.space, '.', listing);
        // Counted with the parser's own idea of a blank line: the last paste has three lines but
        // one record.
        const auto records = static_cast<std::size_t>(std::count_if(
            paste.begin(), paste.end(), [](const std::string &l) { return !is_blank_line(l); }));
        EXPECT_EQ(st.count, static_cast<int>(records));
        // The five lines besides the records are the two of the header and the three at the end.
        EXPECT_EQ(listing.size(), records + 5);
        // Garbage reads as some number or as 0, and the mean must not become infinite or NaN from
        // it.
        EXPECT_TRUE(std::isfinite(st.dev));
    }
}

TEST_F(PellamyDataFileTest, LongPasteKeepsEveryLine) {
    std::vector<std::string> pasted;
    for (int i = 0; i < 100000; ++i)
        pasted.push_back("Jan 05, 2018\t0." + std::to_string(i % 10) + "%\t0.2%\t0.1%");
    save_pasted(dataFileName, pasted);
    ParsedTable t = cleanUp_data(dataFileName);
    EXPECT_EQ(t.pocetZaznamov, 99999);
    std::vector<std::string> listing;
    Statistics st = step2(dataFileName, t.pocetZaznamov, t.space, '.', listing);
    EXPECT_EQ(st.count, 100000);
    // Two header lines come before record 99999, the last one. Its actual ends in 99999 % 10 = 9,
    // so the deviation is 0.9 - 0.2 = 0.7.
    EXPECT_EQ(listing[100001], "Jan\t05\t2018\t0.9\t0.2\t0.1\t\t0.7");
}

} // namespace
} // namespace pellamy
