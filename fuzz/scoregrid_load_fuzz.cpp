// The score-grid readers on arbitrary bytes, for both programs' tables: a data file fills the
// judgement cells without a crash and loads back the same after a save; a settings file either reads
// or fails with an error (leaving usable settings for the table), and settings written then read are
// the same settings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "dallowen/profile.h"
#include "oxbrind/profile.h"
#include "scoregrid/paint.h"
#include "scoregrid/settings_file.h"
#include "scoregrid/table.h"
#include "textfile/textfile.h"

namespace {

// The settings as read (a failed read keeps the lines before the failure) set up the table, the
// buttons press on it, and the sizes add up as the grid adds them: no overflow anywhere.
void check_geometry(const scoregrid::Profile &p, scoregrid::Settings settings) {
    scoregrid::Table table;
    scoregrid::setup_table(table, p, settings);
    for (int delta : {+1, -1}) {
        scoregrid::change_row_heights(table, settings, p, delta);
        scoregrid::change_pair_col_width(table, settings, delta);
        scoregrid::change_col0_width(table, settings, delta);
        scoregrid::change_col1_width(table, settings, delta);
    }
    int width = 0, height = 0;
    for (int w : table.colWidths)
        width += std::max(0, w) + table.gridLineWidth;
    for (int h : table.rowHeights)
        height += std::max(0, h) + table.gridLineWidth;
    const canvas::Rect cell{0, 0, width, height};
    for (int c = 0; c < table.cols(); ++c)
        scoregrid::draw_cell_ops(p, settings.textOffset, table.rows(), c, 0, cell, table.cell(c, 0));
}

void check_profile(const scoregrid::Profile &p, const std::vector<std::string> &lines) {
    scoregrid::Settings settings;
    scoregrid::reset_settings(p, settings);
    scoregrid::Table table;
    scoregrid::setup_table(table, p, settings);
    scoregrid::apply_data_lines(table, p, lines);
    scoregrid::count_score(table, p);
    for (int c = 0; c < table.cols(); ++c)
        for (int r = 0; r < table.rows(); ++r)
            scoregrid::draw_cell_ops(p, 0, table.rows(), c, r, {0, 0, 45, 20}, table.cell(c, r));

    // Loaded cells hold no comma, so a save loads back to the same cells.
    const std::vector<std::string> saved = scoregrid::data_lines(table, p);
    scoregrid::Table again;
    scoregrid::setup_table(again, p, settings);
    scoregrid::apply_data_lines(again, p, textfile::split_lines(textfile::join_lines(saved)));
    if (scoregrid::data_lines(again, p) != saved)
        __builtin_trap();

    scoregrid::Settings read;
    try {
        scoregrid::read_settings_lines(p, lines, read);
    } catch (const textfile::Error &) {
        check_geometry(p, read); // what a failed read leaves is still used for the table
        return;
    }
    // Settings written then read are the same settings.
    const std::vector<std::string> written = scoregrid::settings_lines(p, read);
    if (textfile::split_lines(textfile::join_lines(written)) != written)
        __builtin_trap();
    scoregrid::Settings back;
    scoregrid::read_settings_lines(p, textfile::split_lines(textfile::join_lines(written)), back);
    if (!(back == read))
        __builtin_trap();
    check_geometry(p, read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> lines = textfile::split_lines(textfile::decode_text(bytes));
    check_profile(oxbrind::profile(), lines);
    check_profile(dallowen::profile(), lines);
    return 0;
}
