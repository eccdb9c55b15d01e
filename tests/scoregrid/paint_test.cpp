/*
 * Checks the exact list of drawing operations that draw_cell_ops returns for one grid cell, under
 * two profiles. Small builders make the expected operations, each case pairs a cell position and
 * text with such a list, and one parameterised test compares the two. The tables show that
 * painting runs in layers: header or label first, then judgement word, then separator or score
 * row, with later layers drawn over earlier ones. Because whole lists are compared, an extra,
 * missing or reordered operation fails a case even if the final picture would look the same.
 */
#include "scoregrid/paint.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support.h"

// Readable failures: one op per line (found by argument-dependent lookup).
namespace canvas {
void PrintTo(const Op &op, std::ostream *os) {
    // Six hex digits and the terminating null need seven bytes; snprintf would cut off a longer
    // value rather than overrun the buffer.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", op.colour);
    switch (op.kind) {
    case Op::Kind::Fill:
        *os << "fill #" << hex;
        break;
    case Op::Kind::FontColour:
        *os << "font #" << hex;
        break;
    case Op::Kind::FontStyle:
        *os << "style" << (op.bold ? " bold" : "") << (op.italic ? " italic" : "");
        break;
    case Op::Kind::FillRect:
        *os << "fillRect #" << hex;
        break;
    case Op::Kind::Text:
        *os << "text '" << op.text << "' at " << op.rect.left << "," << op.rect.top << "-" << op.rect.right
            << "," << op.rect.bottom;
        break;
    // A kind without its own case still prints its number, so a failed comparison shows that an
    // operation was there.
    default:
        *os << "op " << static_cast<int>(op.kind);
        break;
    }
}

} // namespace canvas

namespace scoregrid {

using canvas::inset;
using canvas::Op;
using canvas::Ops;
using canvas::Rect;

namespace {

// Every expected rectangle derives from this one, and the test passes the same cell to
// draw_cell_ops, so its position can change without touching the tables.
const Rect cell{100, 50, 145, 70}; // a 45 x 20 cell

// Sets only kind and colour; the other fields stay as a new Op has them.
Op colour_op(Op::Kind kind, Rgb c) {
    Op op;
    op.kind = kind;
    op.colour = c;
    return op;
}
Op fill(Rgb c) {
    return colour_op(Op::Kind::Fill, c);
}
Op fillCell(Rgb c) {
    Op op = colour_op(Op::Kind::FillRect, c);
    op.rect = cell;
    return op;
}
Op font(Rgb c) {
    return colour_op(Op::Kind::FontColour, c);
}
// One operation carries both flags, so switching from bold to bold italic is a single further step
// that states bold again.
Op style(bool bold, bool italic) {
    Op op;
    op.kind = Op::Kind::FontStyle;
    op.bold = bold;
    op.italic = italic;
    return op;
}
// dx and dy are the insets from the cell that place the text: 8, 3 for headers and labels, 2, 3
// for judgement words and 8, 4 for scores in the judgement columns, before any text offset.
Op text(const std::string &t, int dx, int dy) {
    Op op;
    op.kind = Op::Kind::Text;
    op.rect = inset(cell, dx, dy);
    op.text = t;
    return op;
}

struct PaintCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits or underscores. Both tables can have a "Header" because their prefixes
    // differ.
    const char *name;
    const Profile *profile;
    // Column comes first, then row, both counted from 0 with the headers included.
    int col, row;
    std::string t;
    int textOffset;
    // An empty list means that draw_cell_ops adds nothing and the cell keeps its plain painting.
    Ops expected;
};

class DrawCell : public ::testing::TestWithParam<PaintCase> {};

// The row count comes from the profile while the cases write out their row numbers, so a change in
// a profile's number of rows can mean moving its separator and score cases.
TEST_P(DrawCell, RunsTheStepsInOrder) {
    const PaintCase &k = GetParam();
    EXPECT_EQ(draw_cell_ops(*k.profile, k.textOffset, k.profile->table_rows(), k.col, k.row, cell, k.t),
              k.expected);
}

const Profile *ox = &oxbrind::profile();
const Profile *dl = &dallowen::profile();
// Red is the high byte, as in 0xFF0000. These two are the profiles' fill colours for headers,
// labels and separators.
constexpr Rgb yellow = 0xF1EA8D, blue = 0xA6CAF0;
const Op bold = style(true, false), boldItalic = style(true, true);

// Here row 10 is the separator and row 11 the score row. "In", "in" and "OUT" count as judgement
// words but "iN" does not, so matching is not simply case-blind. Layers do not exclude each other:
// "in" in a header is drawn as header text and again as a judgement, and in the separator it is
// drawn and then covered by the fill. A score is coloured by its sign, while "0" and "5x" add
// nothing. The text offset is added to the vertical inset: with 3, a judgement goes from 3 to 6
// and a score from 4 to 7.
INSTANTIATE_TEST_SUITE_P(
    Oxbrind, DrawCell,
    ::testing::Values(
        PaintCase{"Corner", ox, 0, 0, "", 0, {font(0), bold, text("", 8, 3)}},
        PaintCase{"LabelColumnHeader", ox, 1, 0, "", 0, {font(0), bold, text("", 8, 3)}},
        PaintCase{
            "Header", ox, 2, 0, "EUR", 0, {fill(yellow), fillCell(yellow), font(0), bold, text("EUR", 8, 3)}},
        PaintCase{
            "Label", ox, 1, 3, "CPI", 0, {fill(yellow), fillCell(yellow), font(0), bold, text("CPI", 8, 3)}},
        PaintCase{"Column0TextIsDarkRedOnWhite",
                  ox,
                  0,
                  4,
                  "x",
                  0,
                  {font(0), bold, font(0xAA0000), text("x", 8, 3)}},
        PaintCase{"In", ox, 3, 2, "In", 0, {font(0x008000), text("In", 2, 3)}},
        PaintCase{"Out", ox, 3, 2, "OUT", 0, {font(0xFF0000), text("OUT", 2, 3)}},
        PaintCase{"OtherTextKeepsThePlainPainting", ox, 3, 2, "iN", 0, {}},
        PaintCase{"InTypedIntoAHeaderIsDrawnTwice",
                  ox,
                  4,
                  0,
                  "in",
                  0,
                  {fill(yellow), fillCell(yellow), font(0), bold, text("in", 8, 3), font(0x008000),
                   text("in", 2, 3)}},
        PaintCase{"ScoreCaption",
                  ox,
                  1,
                  11,
                  "Score +/-",
                  0,
                  {fill(yellow), fillCell(yellow), font(0), bold, text("Score +/-", 8, 3), fill(0xFFFFFF),
                   fillCell(0xFFFFFF), font(0), boldItalic, text("Score +/-", 8, 3)}},
        PaintCase{"ScoreRowColumn0",
                  ox,
                  0,
                  11,
                  "",
                  0,
                  {font(0), bold, font(0xAA0000), text("", 8, 3), fill(0xFFFFFF), fillCell(0xFFFFFF), font(0),
                   boldItalic, text("", 8, 3)}},
        PaintCase{"PositiveScore",
                  ox,
                  5,
                  11,
                  "3",
                  0,
                  {fill(0x00D200), fillCell(0x00D200), font(0), boldItalic, text("3", 8, 4)}},
        PaintCase{"NegativeScore",
                  ox,
                  5,
                  11,
                  "-3",
                  0,
                  {fill(0xD20000), fillCell(0xD20000), font(0), boldItalic, text("-3", 8, 4)}},
        PaintCase{"ZeroScoreKeepsThePlainPainting", ox, 5, 11, "0", 0, {}},
        PaintCase{"ScoreThatIsNoNumberKeepsThePlainPainting", ox, 5, 11, "5x", 0, {}},
        PaintCase{
            "SeparatorColumn0StaysWhite", ox, 0, 10, "", 0, {font(0), bold, font(0xAA0000), text("", 8, 3)}},
        PaintCase{
            "SeparatorLabel",
            ox,
            1,
            10,
            "",
            0,
            {fill(yellow), fillCell(yellow), font(0), bold, text("", 8, 3), fill(yellow), fillCell(yellow)}},
        PaintCase{"Separator",
                  ox,
                  6,
                  10,
                  "in",
                  0,
                  {font(0x008000), text("in", 2, 3), fill(yellow), fillCell(yellow)}},
        PaintCase{"TextOffsetMovesJudgements", ox, 3, 2, "in", 3, {font(0x008000), text("in", 2, 6)}},
        PaintCase{"TextOffsetMovesHeaders",
                  ox,
                  2,
                  0,
                  "EUR",
                  3,
                  {fill(yellow), fillCell(yellow), font(0), bold, text("EUR", 8, 6)}},
        PaintCase{"TextOffsetMovesScores",
                  ox,
                  5,
                  11,
                  "1",
                  3,
                  {fill(0x00D200), fillCell(0x00D200), font(0), boldItalic, text("1", 8, 7)}}),
    [](const auto &info) { return std::string(info.param.name); });

// The separator is row 15 and the score row 16. Unlike the other profile, column 0 is filled below
// the header, both for group names and in the separator; in the score row that blue is then
// painted over in white. The judgement words differ too, so "in" is ordinary text here. This
// profile ignores the text offset: passing 5 still leaves "bull" at a vertical inset of 3.
INSTANTIATE_TEST_SUITE_P(
    Dallowen, DrawCell,
    ::testing::Values(
        PaintCase{
            "Header", dl, 10, 0, "CNY", 0, {fill(blue), fillCell(blue), font(0), bold, text("CNY", 8, 3)}},
        PaintCase{"GroupIsDarkRedOnBlue",
                  dl,
                  0,
                  1,
                  "Goverment",
                  0,
                  {fill(blue), fillCell(blue), font(0), bold, font(0xAA0000), text("Goverment", 8, 3)}},
        PaintCase{"Label",
                  dl,
                  1,
                  14,
                  "GDP quarterly",
                  0,
                  {fill(blue), fillCell(blue), font(0), bold, text("GDP quarterly", 8, 3)}},
        PaintCase{"Bull", dl, 2, 14, "BULLS", 0, {font(0x008000), text("BULLS", 2, 3)}},
        PaintCase{"Bear", dl, 2, 1, "Bear", 0, {font(0xFF0000), text("Bear", 2, 3)}},
        PaintCase{"InIsOrdinaryText", dl, 2, 1, "in", 0, {}},
        PaintCase{"SeparatorColumn0IsFilled",
                  dl,
                  0,
                  15,
                  "",
                  0,
                  {fill(blue), fillCell(blue), font(0), bold, font(0xAA0000), text("", 8, 3), fill(blue),
                   fillCell(blue)}},
        PaintCase{"SeparatorJudgementColumn", dl, 7, 15, "", 0, {fill(blue), fillCell(blue)}},
        PaintCase{"ScoreRowColumn0IsWhite",
                  dl,
                  0,
                  16,
                  "",
                  0,
                  {fill(blue), fillCell(blue), font(0), bold, font(0xAA0000), text("", 8, 3), fill(0xFFFFFF),
                   fillCell(0xFFFFFF), font(0), boldItalic, text("", 8, 3)}},
        PaintCase{"NegativeScore",
                  dl,
                  2,
                  16,
                  "-1",
                  0,
                  {fill(0xD20000), fillCell(0xD20000), font(0), boldItalic, text("-1", 8, 4)}},
        PaintCase{"NoTextOffset", dl, 2, 3, "bull", 5, {font(0x008000), text("bull", 2, 3)}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace scoregrid
