#pragma once
// Everything that makes one score-grid program different from the other: names, files, the table's
// labels and groups, the judgement words, the fill colour, which cells column 0 paints, the text
// offset, and the values "Reset to default" restores. The logic itself is shared and reads only this.
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace scoregrid {

using canvas::Rgb;

// The geometry settings and what "Reset to default" puts back.
struct Geometry {
    int pairColWidth = 0;
    int rowHeight = 0;
    int col0Width = 0;
    int col1Width = 0;
};

struct Profile {
    std::string title;   // s_title: the application title and the start of both captions
    std::string version; // s_ver
    std::string dataFile;
    std::string settingsFile;
    std::string extension; // always appended by "Save data as"
    std::string checkPath; // the published version on the update site
    std::string downloadPath;

    std::vector<std::string> currencies; // row 0, columns 2 ...
    std::vector<std::string> labels;     // column 1, one per indicator row
    std::vector<std::string> groups;     // column 0, one per indicator row ("" where no group starts)

    std::vector<std::string> plusWords;  // count +1, compared exactly
    std::vector<std::string> minusWords; // count -1, compared exactly

    Rgb headerFill = 0; // header, label (and group) and separator fill
    // Column 0 holds group names: it is filled like the labels, the separator row included.
    bool groupColumnFilled = false;
    // The texts move down by textOffset, a setting kept on its own line of the settings file,
    // which follows the row height.
    bool hasTextOffset = false;

    Geometry reset;

    int indicator_rows() const { return static_cast<int>(labels.size()); }
    // Header row, indicator rows, separator row, score row.
    int table_rows() const { return indicator_rows() + 3; }
    int table_cols() const { return static_cast<int>(currencies.size()) + 2; }
    int separator_row() const { return table_rows() - 2; }
    int score_row() const { return table_rows() - 1; }
};

// The colours both programs share.
namespace colours {
constexpr Rgb white = 0xFFFFFF;
constexpr Rgb black = 0x000000;
constexpr Rgb groupText = 0xAA0000; // column 0 below the header row
constexpr Rgb plusText = 0x008000;
constexpr Rgb minusText = 0xFF0000;
constexpr Rgb positiveScore = 0x00D200;
constexpr Rgb negativeScore = 0xD20000;
} // namespace colours

} // namespace scoregrid
