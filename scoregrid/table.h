#pragma once
// The score table as data: a matrix of cell texts addressed (column, row) from 0, the column widths,
// row heights and grid line width, and what the program does with it: set-up from the settings,
// scoring, clearing, and the data file of judgement cells. No painting and no window here; the
// window copies the table into its grid and back.
#include <string>
#include <string_view>
#include <vector>

#include "scoregrid/profile.h"
#include "scoregrid/settings_file.h"

namespace scoregrid {

class Table {
  public:
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    // Cells keep their texts where they are still inside; new cells are empty.
    void resize(int cols, int rows);

    const std::string &cell(int col, int row) const { return cells_.at(index(col, row)); }
    void set_cell(int col, int row, std::string text) { cells_.at(index(col, row)) = std::move(text); }

    std::vector<int> colWidths;
    std::vector<int> rowHeights;
    int gridLineWidth = 1;

  private:
    std::size_t index(int col, int row) const;
    int cols_ = 0, rows_ = 0;
    std::vector<std::string> cells_; // column by column
};

// +1 for a plus word, -1 for a minus word, 0 for any other text (exact, case-sensitive).
int word_value(const Profile &profile, std::string_view text);

// Size, geometry, header and label texts, and "0" in every score cell.
void setup_table(Table &table, const Profile &profile, const Settings &settings);
// Row heights and column widths from the settings: every row rowHeight, the separator 3, the score
// row rowHeight + 4; column 0 col0Width, column 1 col1Width, the rest pairColWidth.
void apply_geometry(Table &table, const Profile &profile, const Settings &settings);

// Rewrites every score cell from the judgement cells of its column.
void count_score(Table &table, const Profile &profile);
// Empties every judgement cell and recounts.
void clear_table(Table &table, const Profile &profile);
// True when some judgement cell holds a text.
bool has_judgements(const Table &table, const Profile &profile);

// The data file: one line per currency column, each judgement followed by ",".
std::vector<std::string> data_lines(const Table &table, const Profile &profile);
// Fills the judgement cells from those lines: a missing line or field reads as empty, text after
// the last field and lines after the last column are dropped. Scores are not recounted.
void apply_data_lines(Table &table, const Profile &profile, const std::vector<std::string> &lines);

// Writes the judgement cells to path (saved safely: a failed save leaves the old file whole).
void save_data(const Table &table, const Profile &profile, const std::string &path);
// Reads path into the judgement cells; a file that cannot be read changes no cell. Throws
// textfile::FileError.
void load_data(Table &table, const Profile &profile, const std::string &path);

// ---- The settings window's geometry buttons ------------------------------------------------------
// Each press changes the table at once and the setting with it; no bound is checked other than the
// geometry range of the settings (kMaxGeometry).
// Columns 2 to the last, and pairColWidth.
void change_pair_col_width(Table &table, Settings &settings, int delta);
void change_col0_width(Table &table, Settings &settings, int delta);
void change_col1_width(Table &table, Settings &settings, int delta);
// Every row, the separator and score rows included; where the profile has a text offset it follows
// the row height before the press: round((rowHeight - default row height) / 2), halves to even.
void change_row_heights(Table &table, Settings &settings, const Profile &profile, int delta);
// Grid line width 2, the reset values of the settings, and the table's geometry from them.
void reset_to_default(Table &table, Settings &settings, const Profile &profile);

} // namespace scoregrid
