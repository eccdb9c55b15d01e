/*
 * Builds score tables in memory and checks their texts and geometry, the data file, the scoring
 * and the size buttons. Row 0 is the header, the indicator rows follow from row 1, then a
 * separator row and the score row; columns 0 and 1 hold labels and columns 2 to 10 the nine
 * currencies. setup_table comes first, since the other calls work on the cells, widths and heights
 * it makes. load_data and save_data move only the judgement cells, and count_score turns them into
 * the score row. The size buttons change the Table and the Settings together.
 */
#include "scoregrid/table.h"

#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support.h"
#include "textfile/textfile.h"

namespace scoregrid {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace scoregrid::testing;

Settings defaults(const Profile &p) {
    Settings s;
    reset_settings(p, s);
    return s;
}

Table set_up(const Profile &p, const Settings &s) {
    Table t;
    setup_table(t, p, s);
    return t;
}

// Every judgement cell of the table, column by column.
std::vector<std::string> judgements(const Table &t, const Profile &p) {
    // Covers 9 columns of 9 rows in oxbrind, 81 cells, and 9 of 14 in dallowen, 126. Header,
    // label, separator and score cells are left out.
    std::vector<std::string> out;
    for (int c = 2; c < p.table_cols(); ++c)
        for (int r = 1; r <= p.indicator_rows(); ++r)
            out.push_back(t.cell(c, r));
    return out;
}

// One text per currency column, taken from the score row: row 11 in oxbrind and row 16 in
// dallowen.
std::vector<std::string> scores(const Table &t, const Profile &p) {
    std::vector<std::string> out;
    for (int c = 2; c < p.table_cols(); ++c)
        out.push_back(t.cell(c, p.score_row()));
    return out;
}

const std::vector<std::string> nineZeros(9, "0");

// ---- Set-up ----------------------------------------------------------------------------------

TEST(SetupTable, OxbrindTextsAndGeometry) {
    const Profile &p = oxbrind::profile();
    Table t = set_up(p, defaults(p));
    EXPECT_EQ(t.cols(), 11);
    EXPECT_EQ(t.rows(), 12);
    EXPECT_EQ(t.gridLineWidth, 2);
    // Columns 0 and 1 have widths of their own; the other nine share pairColWidth. In the heights
    // below, the header and nine indicator rows take rowHeight, the separator is 3 and the score
    // row is rowHeight + 4, so 20 gives 24.
    EXPECT_THAT(t.colWidths, ElementsAre(2, 180, 45, 45, 45, 45, 45, 45, 45, 45, 45));
    EXPECT_THAT(t.rowHeights, ElementsAre(20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 3, 24));

    std::vector<std::string> header, labels, col0;
    for (int c = 0; c < 11; ++c)
        header.push_back(t.cell(c, 0));
    for (int r = 0; r < 12; ++r) {
        labels.push_back(t.cell(1, r));
        col0.push_back(t.cell(0, r));
    }
    EXPECT_THAT(header, ElementsAre("", "", "EUR", "USD", "CHF", "AUD", "NZD", "GBP", "JPY", "CAD", "CNY"));
    EXPECT_THAT(labels, ElementsAre("", "Central banks", "QE", "CPI", "PPI", "Interest rates",
                                    "GDP Quarterly", "Balance of payments", "Trade balance",
                                    "Government budget deficits ", "", "Score +/-"));
    EXPECT_THAT(col0, ElementsAreArray(std::vector<std::string>(12, "")));
    EXPECT_THAT(scores(t, p), ElementsAreArray(nineZeros));
    EXPECT_THAT(judgements(t, p), ElementsAreArray(std::vector<std::string>(81, "")));
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(t.cell(c, 10), "") << "separator column " << c;
}

TEST(SetupTable, DallowenTextsGroupsAndGeometry) {
    const Profile &p = dallowen::profile();
    Table t = set_up(p, defaults(p));
    EXPECT_EQ(t.cols(), 11);
    EXPECT_EQ(t.rows(), 17);
    EXPECT_EQ(t.gridLineWidth, 2);
    EXPECT_THAT(t.colWidths, ElementsAre(85, 170, 45, 45, 45, 45, 45, 45, 45, 45, 45));
    std::vector<int> heights(15, 20);
    heights.push_back(3);
    heights.push_back(24);
    EXPECT_THAT(t.rowHeights, ElementsAreArray(heights));

    std::vector<std::string> col0, col1;
    for (int r = 0; r < 17; ++r) {
        col0.push_back(t.cell(0, r));
        col1.push_back(t.cell(1, r));
    }
    // A group name stands only in the first row of its group: Industry is in row 2, and rows 3 and
    // 4 are blank until Consumer in row 5.
    EXPECT_THAT(col0, ElementsAre("", "Goverment", "Industry", "", "", "Consumer", "", "", "", "", "Country",
                                  "", "", "", "", "", ""));
    EXPECT_THAT(col1,
                ElementsAre("", "Political stability", "Business confidence", "Industrial production",
                            "Manufacturing production", "Unemployment rate", "Claimant count",
                            "Consumer confidence", "Retail sales", "Consumer spending", "Interest rates",
                            "QE", "Inflation CPI", "Inflation PPI", "GDP quarterly", "", "Score +/-"));
    EXPECT_EQ(t.cell(2, 0), "EUR");
    EXPECT_EQ(t.cell(10, 0), "CNY");
    EXPECT_THAT(scores(t, p), ElementsAreArray(nineZeros));
    EXPECT_THAT(judgements(t, p), ElementsAreArray(std::vector<std::string>(126, "")));
}

TEST(SetupTable, GeometryComesFromTheSettings) {
    const Profile &p = oxbrind::profile();
    Settings s = defaults(p);
    s.pairColWidth = 50;
    s.rowHeight = 22;
    s.col0Width = 7;
    s.col1Width = 200;
    Table t = set_up(p, s);
    EXPECT_THAT(t.colWidths, ElementsAre(7, 200, 50, 50, 50, 50, 50, 50, 50, 50, 50));
    // The separator stays at 3 whatever the row height, while the score row follows it: 22 + 4 =
    // 26.
    EXPECT_THAT(t.rowHeights, ElementsAre(22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 3, 26));
}

// ---- Data file -------------------------------------------------------------------------------

class DataFile : public ::testing::TestWithParam<const Profile *> {
  protected:
    const Profile &p = *GetParam();
    TempDir dir;
    Table t = set_up(p, defaults(p));
};

TEST_P(DataFile, UntouchedTableSavesNineLinesOfCommasAndLoadsBackEmpty) {
    const std::string path = dir.file(p.dataFile);
    save_data(t, p, path);
    const std::string line(p.indicator_rows(), ','); // nine commas in oxbrind, fourteen in dallowen
    EXPECT_EQ(read_file(path), crlf(std::vector<std::string>(9, line)));

    Table back = set_up(p, defaults(p));
    // Loading must empty this cell: an empty field in the file overwrites what the table held.
    back.set_cell(4, 2, "in");
    load_data(back, p, path);
    count_score(back, p);
    EXPECT_THAT(judgements(back, p), ElementsAreArray(std::vector<std::string>(9 * p.indicator_rows(), "")));
    EXPECT_THAT(scores(back, p), ElementsAreArray(nineZeros));
}

TEST_P(DataFile, JudgementsRoundTripByteExact) {
    t.set_cell(2, 1, "in");
    t.set_cell(2, 3, "out");
    t.set_cell(10, p.indicator_rows(), "last");
    t.set_cell(5, 2, "caf\xC3\xA9");
    // Header, label and score texts typed by the user are not stored.
    t.set_cell(3, 0, "XYZ");
    t.set_cell(1, 2, "typed");
    t.set_cell(4, p.score_row(), "5");
    const std::string path = dir.file("week1" + p.extension);
    save_data(t, p, path);

    const std::string commas(p.indicator_rows(), ',');
    std::vector<std::string> expected(9, commas);
    // A comma follows every cell, the last one too, so each line has as many commas as there are
    // indicator rows. For oxbrind, "in,,out" has two and seven more follow, which makes nine.
    // Column 2 is entry 0, so column 5 is entry 3 and column 10 is entry 8.
    expected[0] = "in,,"
                  "out" +
                  std::string(p.indicator_rows() - 2, ',');
    expected[3] = ",caf\xC3\xA9" + std::string(p.indicator_rows() - 1, ',');
    expected[8] = std::string(p.indicator_rows() - 1, ',') + "last,";
    EXPECT_EQ(read_file(path), crlf(expected));

    Table back = set_up(p, defaults(p));
    load_data(back, p, path);
    EXPECT_EQ(judgements(back, p), judgements(t, p));
    // The typed header and label did not reach the file, so the loaded table shows its own texts.
    // Labels count from 0 and rows from 1, so row 2 has label 1.
    EXPECT_EQ(back.cell(3, 0), "USD");
    EXPECT_EQ(back.cell(1, 2), p.labels[1]);
}

TEST_P(DataFile, MissingFileChangesNoCell) {
    t.set_cell(2, 1, "in");
    try {
        load_data(t, p, dir.file("nothing" + p.extension));
        FAIL() << "no error";
    } catch (const textfile::FileError &e) {
        EXPECT_STREQ(e.what(), "The specified file was not found");
    }
    // The load fails before it clears anything, so the table the user had stays as it was.
    EXPECT_EQ(t.cell(2, 1), "in");
}

TEST_P(DataFile, SaveToReadOnlyFileIsDeniedAndLeavesItWhole) {
    const std::string path = dir.file(p.dataFile);
    write_file(path, "old\r\n");
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    t.set_cell(2, 1, "in");
    try {
        save_data(t, p, path);
        FAIL() << "no error";
    } catch (const textfile::FileError &e) {
        EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_EQ(read_file(path), "old\r\n");
}

TEST_P(DataFile, SaveIntoMissingFolderReportsIt) {
    EXPECT_THROW(save_data(t, p, dir.file("no-folder/" + p.dataFile)), textfile::FileError);
}

INSTANTIATE_TEST_SUITE_P(Both, DataFile, ::testing::ValuesIn(both_profiles()), profile_name);

// How odd lines load, in oxbrind's table of nine indicator rows.
struct LoadCase {
    const char *name;
    std::string bytes;
    // column -> its nine cells; columns not listed are all empty
    std::vector<std::pair<int, std::vector<std::string>>> columns;
};

class LoadLines : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadLines, FillTheCellsTheirFieldsGive) {
    const Profile &p = oxbrind::profile();
    TempDir dir;
    const std::string path = dir.file("case.oxb");
    write_file(path, GetParam().bytes);
    Table t = set_up(p, defaults(p));
    // Every judgement cell gets a text first, so a cell the load fails to overwrite shows up as
    // "stale", also in columns for which the file has no line.
    for (int c = 2; c <= 10; ++c)
        for (int r = 1; r <= 9; ++r)
            t.set_cell(c, r, "stale");
    load_data(t, p, path);
    for (int c = 2; c <= 10; ++c) {
        std::vector<std::string> expected(9, "");
        for (const auto &[col, cells] : GetParam().columns)
            if (col == c)
                expected = cells;
        std::vector<std::string> got;
        for (int r = 1; r <= 9; ++r)
            got.push_back(t.cell(c, r));
        EXPECT_EQ(got, expected) << "column " << c;
    }
}

// A field of this length must come back whole, with no cut at some line length.
const std::string longText(100000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Oxbrind, LoadLines,
    ::testing::Values(
        // A comma inside a cell splits it: later rows move down and the last field is lost.
        LoadCase{"CommaInCell",
                 crlf({"a,b,c,d,e,f,g,h,i,j,"}),
                 {{2, {"a", "b", "c", "d", "e", "f", "g", "h", "i"}}}},
        LoadCase{"NoTrailingComma", crlf({"in,out"}), {{2, {"in", "", "", "", "", "", "", "", ""}}}},
        LoadCase{"ThreeLines",
                 crlf({"in,,,,,,,,,", ",out,,,,,,,,", ",,x,,,,,,,"}),
                 {{2, {"in", "", "", "", "", "", "", "", ""}},
                  {3, {"", "out", "", "", "", "", "", "", ""}},
                  {4, {"", "", "x", "", "", "", "", "", ""}}}},
        LoadCase{"EmptyFile", "", {}},
        LoadCase{"LinesAfterTheNinthAreNotRead",
                 crlf({",,,,,,,,,", ",,,,,,,,,", ",,,,,,,,,", ",,,,,,,,,", ",,,,,,,,,", ",,,,,,,,,",
                       ",,,,,,,,,", ",,,,,,,,,", "9,,,,,,,,,", "10,,,,,,,,,"}),
                 {{10, {"9", "", "", "", "", "", "", "", ""}}}},
        LoadCase{"LfOnlyAndNoFinalLineEnd",
                 "in,,,,,,,,,\nout,",
                 {{2, {"in", "", "", "", "", "", "", "", ""}}, {3, {"out", "", "", "", "", "", "", "", ""}}}},
        LoadCase{"NotUtf8ReadsAsWindows1252",
                 crlf({"caf\xE9,\x80,"}),
                 {{2, {"caf\xC3\xA9", "\xE2\x82\xAC", "", "", "", "", "", "", ""}}}},
        LoadCase{"BinaryBytes",
                 std::string("\x01\x02,\x00z,\xFF", 7) + "\r\n",
                 {{2, {"\x01\x02", std::string("\0z", 2), "", "", "", "", "", "", ""}}}},
        LoadCase{"LongLine", crlf({longText + ",y"}), {{2, {longText, "", "", "", "", "", "", "", ""}}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LoadData, DallowenReadsAnOxbrindFileIntoItsFirstNineRows) {
    const Profile &ox = oxbrind::profile(), &dl = dallowen::profile();
    TempDir dir;
    Table o = set_up(ox, defaults(ox));
    // oxbrind does not score "bull", but a cell's text is saved without being checked against the
    // scoring words.
    for (int r = 1; r <= 9; ++r)
        o.set_cell(2, r, "bull");
    save_data(o, ox, dir.file("data.oxb"));

    Table d = set_up(dl, defaults(dl));
    // Row 12 is past the nine fields of the file. Its text has to go all the same: fields missing
    // from a line empty their cells.
    d.set_cell(2, 12, "bear");
    load_data(d, dl, dir.file("data.oxb"));
    for (int r = 1; r <= 14; ++r)
        EXPECT_EQ(d.cell(2, r), r <= 9 ? "bull" : "") << "row " << r;
}

// ---- Scoring ---------------------------------------------------------------------------------

struct ScoreCase {
    const char *name;
    const Profile *profile;
    std::vector<std::string> column; // from row 1 down
    std::string score;
};

class CountScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(CountScore, CountsExactWords) {
    const ScoreCase &k = GetParam();
    const Profile &p = *k.profile;
    Table t = set_up(p, defaults(p));
    for (std::size_t i = 0; i < k.column.size(); ++i)
        t.set_cell(6, static_cast<int>(i) + 1, k.column[i]);
    count_score(t, p);
    EXPECT_EQ(t.cell(6, p.score_row()), k.score);
    // The column beside it stays empty and must score 0, so words count only in their own column.
    EXPECT_EQ(t.cell(5, p.score_row()), "0");
}

const Profile *ox = &oxbrind::profile();
const Profile *dl = &dallowen::profile();

// A plus word adds one and a minus word takes one off: three in-words and one out give 2, two
// bulls and three bears give -1. Only exact spellings match, so "iN", " in" and "BEARs" count as
// nothing. Two cases put a word in the last indicator row, row 9 or row 14, to show that counting
// reaches it.
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, CountScore,
    ::testing::Values(
        ScoreCase{"InWords", ox, {"in", "In", "IN", "out"}, "2"},
        ScoreCase{"OutWords", ox, {"out", "Out", "OUT"}, "-3"},
        ScoreCase{"NearMissesCountNothing", ox, {"iN", " in", "in ", "oUT", "inn", "bull"}, "0"},
        ScoreCase{"Empty", ox, {}, "0"}, ScoreCase{"BullAndBearWords", dl, {"bulls", "BULL", "Bears"}, "1"},
        ScoreCase{"AllBullWords", dl, {"bull", "Bull", "BULL", "bulls", "Bulls", "BULLS"}, "6"},
        ScoreCase{"AllBearWords", dl, {"bear", "Bear", "BEAR", "bears", "Bears", "BEARS"}, "-6"},
        ScoreCase{"BullMissesCountNothing", dl, {"bullish", "bear ", "bUll", "in", "BEARs"}, "0"},
        ScoreCase{"TwoBullThreeBear", dl, {"bull", "bear", "Bull", "bear", "BEAR"}, "-1"},
        ScoreCase{
            "FourteenthRowCounts", dl, {"", "", "", "", "", "", "", "", "", "", "", "", "", "bull"}, "1"},
        ScoreCase{"NinthRowCounts", ox, {"", "", "", "", "", "", "", "", "in"}, "1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CountScore, OverwritesWhatWasTypedIntoAScoreCell) {
    const Profile &p = oxbrind::profile();
    Table t = set_up(p, defaults(p));
    t.set_cell(2, 1, "in");
    // Neither the number nor the text typed here is read; the score is worked out from the
    // judgement cells alone.
    t.set_cell(2, 11, "5");
    t.set_cell(3, 11, "abc");
    count_score(t, p);
    EXPECT_EQ(t.cell(2, 11), "1");
    EXPECT_EQ(t.cell(3, 11), "0");
}

TEST(CountScore, WordsOutsideTheJudgementCellsCountNothing) {
    const Profile &p = oxbrind::profile();
    Table t = set_up(p, defaults(p));
    t.set_cell(2, 0, "in");  // header
    t.set_cell(2, 10, "in"); // separator
    t.set_cell(1, 1, "in");  // label
    // The header lies right before the first indicator row and the separator right after the last,
    // so a range one row too wide would give column 2 a score.
    count_score(t, p);
    EXPECT_THAT(scores(t, p), ElementsAreArray(nineZeros));
}

TEST_P(DataFile, ClearTableKeepsHeadersLabelsAndScoreCaption) {
    Table fresh = set_up(p, defaults(p));
    // Odd columns get a plus word and even ones a minus word, so each column has a score other
    // than 0 for clearing to undo: column 2 comes to -9 in oxbrind and -14 in dallowen.
    for (int c = 2; c <= 10; ++c)
        for (int r = 1; r <= p.indicator_rows(); ++r)
            t.set_cell(c, r, c % 2 ? p.plusWords[0] : p.minusWords[0]);
    count_score(t, p);
    ASSERT_NE(t.cell(2, p.score_row()), "0");
    EXPECT_TRUE(has_judgements(t, p));

    clear_table(t, p);
    EXPECT_FALSE(has_judgements(t, p));
    for (int c = 0; c < t.cols(); ++c)
        for (int r = 0; r < t.rows(); ++r)
            EXPECT_EQ(t.cell(c, r), fresh.cell(c, r)) << c << ", " << r;
}

// ---- The settings window's geometry buttons ------------------------------------------------

TEST(RowHeightButtons, TextOffsetFollowsTheHeightBeforeEachPress) {
    const Profile &p = oxbrind::profile();
    Settings s = defaults(p);
    Table t = set_up(p, s);
    // Each press works out the offset from the height as it was before the press, so the offset
    // lags by one. Going up, heights 20 to 26 give 0, 0, 1, 2, 2, 2, 3; going down, 20, 19, 18 and
    // 17 give 0, 0, -1, -2.
    std::vector<int> offsets;
    for (int i = 0; i < 7; ++i) {
        change_row_heights(t, s, p, +1);
        offsets.push_back(s.textOffset);
    }
    EXPECT_THAT(offsets, ElementsAre(0, 0, 1, 2, 2, 2, 3));
    EXPECT_EQ(s.rowHeight, 27);
    // Seven presses add 7 to each row, the separator included: 3 becomes 10 and 24 becomes 31.
    EXPECT_THAT(t.rowHeights, ElementsAre(27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 10, 31));

    s = defaults(p);
    t = set_up(p, s);
    offsets.clear();
    for (int i = 0; i < 4; ++i) {
        change_row_heights(t, s, p, -1);
        offsets.push_back(s.textOffset);
    }
    EXPECT_THAT(offsets, ElementsAre(0, 0, -1, -2));
    EXPECT_EQ(s.rowHeight, 16);
}

TEST(RowHeightButtons, OnePressMovesSeparatorAndScoreRowsUntilTheNextSetup) {
    for (const Profile *p : both_profiles()) {
        Settings s = defaults(*p);
        Table t = set_up(*p, s);
        change_row_heights(t, s, *p, +1);
        EXPECT_EQ(t.rowHeights[p->separator_row()], 4) << p->title;
        EXPECT_EQ(t.rowHeights[p->score_row()], 25) << p->title;
        EXPECT_EQ(t.rowHeights[0], 21) << p->title;
        // A new setup works from s.rowHeight, now 21. The separator goes back to 3, while the
        // score row comes to 21 + 4 = 25, the same as after the press.
        Table next = set_up(*p, s);
        EXPECT_EQ(next.rowHeights[p->separator_row()], 3) << p->title;
        EXPECT_EQ(next.rowHeights[p->score_row()], 25) << p->title;
    }
}

TEST(RowHeightButtons, DallowenHasNoTextOffset) {
    const Profile &p = dallowen::profile();
    Settings s = defaults(p);
    Table t = set_up(p, s);
    // In oxbrind five presses would bring the offset to 2; without hasTextOffset it is left at 0.
    for (int i = 0; i < 5; ++i)
        change_row_heights(t, s, p, +1);
    EXPECT_EQ(s.textOffset, 0);
    EXPECT_EQ(s.rowHeight, 25);
}

TEST(WidthButtons, ChangeTheirColumnsWithoutBounds) {
    const Profile &p = oxbrind::profile();
    Settings s = defaults(p);
    Table t = set_up(p, s);
    // Zero is no limit for a width: 45 - 50 = -5.
    for (int i = 0; i < 50; ++i)
        change_pair_col_width(t, s, -1);
    EXPECT_EQ(s.pairColWidth, -5);
    change_col0_width(t, s, -3);
    change_col1_width(t, s, +2);
    EXPECT_EQ(s.col0Width, -1);
    EXPECT_EQ(s.col1Width, 182);
    EXPECT_THAT(t.colWidths, ElementsAre(-1, 182, -5, -5, -5, -5, -5, -5, -5, -5, -5));
}

TEST(GeometryRange, HugeSettingsAndPressesStayWithinTenThousandPixels) {
    for (const Profile *p : both_profiles()) {
        Settings s = defaults(*p);
        // Adding 4 for the score row would overflow the largest int. setup_table first brings the
        // height into range, so the score row comes out at 10000 + 4.
        s.rowHeight = s.pairColWidth = s.col0Width = s.col1Width = std::numeric_limits<int>::max();
        Table t = set_up(*p, s);
        EXPECT_EQ(t.rowHeights.at(0), kMaxGeometry);
        EXPECT_EQ(t.rowHeights.at(p->score_row()), kMaxGeometry + 4);
        EXPECT_EQ(t.colWidths.at(5), kMaxGeometry);
        s = defaults(*p);
        s.rowHeight = s.pairColWidth = s.col0Width = s.col1Width = kMaxGeometry;
        t = set_up(*p, s);
        // A press limits each row after the step: the score row would go from 10004 to 10005 and
        // is brought to 10000, level with the others.
        change_row_heights(t, s, *p, +1);
        change_pair_col_width(t, s, +1);
        change_col0_width(t, s, +1);
        change_col1_width(t, s, +1);
        EXPECT_EQ(s.rowHeight, kMaxGeometry);
        EXPECT_EQ(s.pairColWidth, kMaxGeometry);
        EXPECT_EQ(s.col0Width, kMaxGeometry);
        EXPECT_EQ(s.col1Width, kMaxGeometry);
        EXPECT_EQ(t.rowHeights.at(0), kMaxGeometry);
        EXPECT_EQ(t.rowHeights.at(p->score_row()), kMaxGeometry)
            << "the score row is at the top of the range too";
        EXPECT_EQ(t.colWidths.at(3), kMaxGeometry);
        s.rowHeight = s.col0Width = -kMaxGeometry;
        t = set_up(*p, s);
        change_row_heights(t, s, *p, -1);
        change_col0_width(t, s, -1);
        EXPECT_EQ(s.rowHeight, -kMaxGeometry);
        EXPECT_EQ(s.col0Width, -kMaxGeometry);
        EXPECT_EQ(t.rowHeights.at(0), -kMaxGeometry);
    }
}

TEST(WidthButtons, ActOnTheCurrentWidthsNotTheSettings) {
    const Profile &p = oxbrind::profile();
    Settings s = defaults(p);
    Table t = set_up(p, s);
    // Makes one column differ from s.pairColWidth. The press adds one to each column's own width,
    // 60 to 61 and 45 to 46, and does not copy one setting to all.
    t.colWidths[4] = 60; // however it came to be different
    change_pair_col_width(t, s, +1);
    EXPECT_EQ(t.colWidths[4], 61);
    EXPECT_EQ(t.colWidths[3], 46);
}

TEST_P(DataFile, ResetToDefaultRestoresGeometryAndOptionsButNotTheUpdateCheck) {
    Settings s = defaults(p);
    // The options and the line width are moved off their defaults first, so that the checks below
    // show what the reset puts back. checkForUpdates is turned off to show that it stays off.
    s.saveOnAppClose = false;
    s.loadOnStartup = false;
    s.checkForUpdates = false;
    t.gridLineWidth = 1;
    for (int i = 0; i < 6; ++i) {
        change_row_heights(t, s, p, +1);
        change_pair_col_width(t, s, -1);
        change_col0_width(t, s, -1);
        change_col1_width(t, s, +1);
    }
    // Acts on both arguments: t must match a table set up anew, and s must hold the reset values.
    // In oxbrind the six presses had left a height of 26 and a text offset of 2.
    reset_to_default(t, s, p);
    Table fresh = set_up(p, defaults(p));
    EXPECT_EQ(t.colWidths, fresh.colWidths);
    EXPECT_EQ(t.rowHeights, fresh.rowHeights);
    EXPECT_EQ(t.gridLineWidth, 2);
    EXPECT_TRUE(s.saveOnAppClose);
    EXPECT_TRUE(s.loadOnStartup);
    EXPECT_FALSE(s.checkForUpdates);
    EXPECT_EQ(s.textOffset, 0);
    EXPECT_EQ(s.pairColWidth, 45);
    EXPECT_EQ(s.rowHeight, 20);
    EXPECT_EQ(s.col0Width, p.reset.col0Width);
    EXPECT_EQ(s.col1Width, p.reset.col1Width);
}

} // namespace
} // namespace scoregrid
