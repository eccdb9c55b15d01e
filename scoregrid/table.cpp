/*
 * Keeps the score table's texts and sizes, and derives the scores and the data file from them. Row
 * 0 holds the currency names, rows 1 to indicator_rows() the judgements; a separator row and a
 * score row have places of their own, and columns 0 and 1 hold groups and labels. setup_table has
 * to run first, since cells are addressed by the profile's dimensions and a smaller table throws.
 * Scores are stored as text and go stale when a judgement changes, until count_score runs.
 */
#include "scoregrid/table.h"

#include <algorithm>
#include <stdexcept>

#include "textfile/textfile.h"

namespace scoregrid {

namespace {
constexpr int firstCurrencyCol = 2;
constexpr int separatorHeight = 3;
constexpr int scoreRowExtra = 4;
} // namespace

// Checks both coordinates itself, since cells_.at sees only the combined number: with 12 rows, (0,
// 12) would otherwise give 12, the same cell as (1, 0). A valid (2, 3) gives 2 * 12 + 3 = 27.
std::size_t Table::index(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row) +
                                ") is outside the table");
    return static_cast<std::size_t>(col) * rows_ + row;
}

// Needs a second buffer because the row count is part of each cell's position: going from 12 to 17
// rows moves (1, 0) from 12 to 17. index() works with the old dimensions, so cols_ and rows_ may
// change only after the loop.
void Table::resize(int cols, int rows) {
    std::vector<std::string> cells(static_cast<std::size_t>(cols) * rows);
    for (int c = 0; c < std::min(cols, cols_); ++c)
        for (int r = 0; r < std::min(rows, rows_); ++r)
            cells[static_cast<std::size_t>(c) * rows + r] = std::move(cells_[index(c, r)]);
    cells_ = std::move(cells);
    cols_ = cols;
    rows_ = rows;
    colWidths.resize(cols, 64);
    rowHeights.resize(rows, 24);
}

int word_value(const Profile &profile, std::string_view text) {
    auto in = [text](const std::vector<std::string> &words) {
        return std::find(words.begin(), words.end(), text) != words.end();
    };
    if (in(profile.plusWords))
        return 1;
    if (in(profile.minusWords))
        return -1;
    return 0;
}

void apply_geometry(Table &table, const Profile &profile, const Settings &settings) {
    const int rowHeight = clamp_geometry(settings.rowHeight);
    std::fill(table.rowHeights.begin(), table.rowHeights.end(), rowHeight);
    // Must follow the fill, which gives these two rows the common height as well. With rowHeight
    // 20 the ordinary rows get 20, the separator 3 and the score row 24.
    table.rowHeights.at(profile.separator_row()) = separatorHeight;
    table.rowHeights.at(profile.score_row()) = rowHeight + scoreRowExtra;
    table.colWidths.at(0) = clamp_geometry(settings.col0Width);
    table.colWidths.at(1) = clamp_geometry(settings.col1Width);
    std::fill(table.colWidths.begin() + firstCurrencyCol, table.colWidths.end(),
              clamp_geometry(settings.pairColWidth));
}

// resize keeps old texts, so on a table already in use the judgements survive while every score
// becomes "0"; count_score is then needed to make them agree.
void setup_table(Table &table, const Profile &profile, const Settings &settings) {
    table.resize(profile.table_cols(), profile.table_rows());
    table.gridLineWidth = 2;
    apply_geometry(table, profile, settings);
    for (std::size_t i = 0; i < profile.currencies.size(); ++i)
        table.set_cell(firstCurrencyCol + static_cast<int>(i), 0, profile.currencies[i]);
    for (int r = 1; r <= profile.indicator_rows(); ++r) {
        table.set_cell(1, r, profile.labels[r - 1]);
        if (static_cast<std::size_t>(r - 1) < profile.groups.size())
            table.set_cell(0, r, profile.groups[r - 1]);
    }
    table.set_cell(1, profile.score_row(), "Score +/-");
    for (int c = firstCurrencyCol; c < profile.table_cols(); ++c)
        table.set_cell(c, profile.score_row(), "0");
}

void count_score(Table &table, const Profile &profile) {
    for (int c = firstCurrencyCol; c < profile.table_cols(); ++c) {
        int n = 0;
        // Two plus words, one minus word and one unknown text add up to 2 - 1 + 0, stored as "1".
        for (int r = 1; r <= profile.indicator_rows(); ++r)
            n += word_value(profile, table.cell(c, r));
        table.set_cell(c, profile.score_row(), std::to_string(n));
    }
}

void clear_table(Table &table, const Profile &profile) {
    for (int c = firstCurrencyCol; c < profile.table_cols(); ++c)
        for (int r = 1; r <= profile.indicator_rows(); ++r)
            table.set_cell(c, r, std::string());
    count_score(table, profile);
}

bool has_judgements(const Table &table, const Profile &profile) {
    for (int c = firstCurrencyCol; c < profile.table_cols(); ++c)
        for (int r = 1; r <= profile.indicator_rows(); ++r)
            if (!table.cell(c, r).empty())
                return true;
    return false;
}

std::vector<std::string> data_lines(const Table &table, const Profile &profile) {
    std::vector<std::string> lines;
    for (int c = firstCurrencyCol; c < profile.table_cols(); ++c) {
        std::string line;
        // The comma ends a field rather than separating two: "in", "" and "out" give "in,,out,".
        // apply_data_lines depends on the last comma.
        for (int r = 1; r <= profile.indicator_rows(); ++r)
            line += table.cell(c, r) + ",";
        lines.push_back(std::move(line));
    }
    return lines;
}

void apply_data_lines(Table &table, const Profile &profile, const std::vector<std::string> &lines) {
    for (int c = firstCurrencyCol; c < profile.table_cols(); ++c) {
        const std::size_t line = static_cast<std::size_t>(c - firstCurrencyCol);
        std::string_view rest = line < lines.size() ? std::string_view(lines[line]) : std::string_view();
        for (int r = 1; r <= profile.indicator_rows(); ++r) {
            const std::size_t comma = rest.find(',');
            // Without a comma rest stays as it is, so the later rows of this column are emptied
            // too. For three rows, "in,out" gives "in", "" and "", because no comma ends "out".
            if (comma == std::string_view::npos) {
                table.set_cell(c, r, std::string()); // no comma left: no field for this row
                continue;
            }
            table.set_cell(c, r, std::string(rest.substr(0, comma)));
            rest.remove_prefix(comma + 1);
        }
    }
}

void save_data(const Table &table, const Profile &profile, const std::string &path) {
    textfile::write_lines(path, data_lines(table, profile));
}

void load_data(Table &table, const Profile &profile, const std::string &path) {
    const std::vector<std::string> lines = textfile::read_lines(path); // before any cell changes
    apply_data_lines(table, profile, lines);
}

namespace {
// A size changed by a button press, kept within the geometry range.
void change(int &size, int delta) {
    // Adds in long long so that the sum cannot overflow int before the clamp; 10000 + 1 is brought
    // back to 10000.
    size = clamp_geometry(static_cast<long long>(size) + delta);
}
} // namespace

void change_pair_col_width(Table &table, Settings &settings, int delta) {
    for (std::size_t c = firstCurrencyCol; c < table.colWidths.size(); ++c)
        change(table.colWidths[c], delta);
    change(settings.pairColWidth, delta);
}

void change_col0_width(Table &table, Settings &settings, int delta) {
    change(table.colWidths.at(0), delta);
    change(settings.col0Width, delta);
}

void change_col1_width(Table &table, Settings &settings, int delta) {
    change(table.colWidths.at(1), delta);
    change(settings.col1Width, delta);
}

void change_row_heights(Table &table, Settings &settings, const Profile &profile, int delta) {
    for (int &h : table.rowHeights)
        change(h, delta);
    // Uses the row height from before the change below, so the order matters. Dividing as double
    // keeps the half for the rounding: with a default of 20, a row height of 21 gives 0.5 and
    // offset 0, while 23 gives 1.5 and offset 2.
    if (profile.hasTextOffset)
        settings.textOffset = clamp_geometry(static_cast<long long>(textfile::round_half_even(
            (static_cast<double>(settings.rowHeight) - profile.reset.rowHeight) / 2.0)));
    change(settings.rowHeight, delta);
}

void reset_to_default(Table &table, Settings &settings, const Profile &profile) {
    table.gridLineWidth = 2;
    // Must come before apply_geometry, which takes the sizes from settings. Cell texts and scores
    // stay as they are.
    reset_settings(profile, settings);
    apply_geometry(table, profile, settings);
}

} // namespace scoregrid
