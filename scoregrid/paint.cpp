#include "scoregrid/paint.h"

#include <string>

#include "scoregrid/table.h"
#include "textfile/textfile.h"

namespace scoregrid {

namespace {

using canvas::inset;
using canvas::Rect;

// The fill colour set and rect filled in it.
void fill(canvas::Canvas &c, Rgb colour, const Rect &rect) {
    c.setFill(colour);
    c.fillRect(rect);
}

// The score a cell shows; a text that is no integer is painted like a zero.
int score_value(std::string_view t) {
    try {
        return textfile::str_to_int(t);
    } catch (const textfile::Error &) {
        return 0;
    }
}

} // namespace

canvas::Ops draw_cell_ops(const Profile &profile, int textOffset, int rowCount, int c, int r,
                          const Rect &rect, std::string_view t) {
    const int dy = profile.hasTextOffset ? textOffset : 0;
    const bool labelColumn = c == 1 || (profile.groupColumnFilled && c == 0);
    canvas::Canvas paint;

    if ((r == 0 && c >= 2) || (r >= 1 && labelColumn)) // 1. headers, labels (and groups)
        fill(paint, profile.headerFill, rect);

    if (r == 0 || c == 0 || c == 1) { // 2. texts of the header row and the first two columns
        paint.setFontColour(colours::black);
        paint.setFontStyle(true, false);
        if (r >= 1 && c == 0)
            paint.setFontColour(colours::groupText);
        paint.textRect(inset(rect, 8, 3 + dy), std::string(t));
    }

    switch (word_value(profile, t)) { // 3. and 4. the judgement words, wherever they stand
    case 1:
        paint.setFontColour(colours::plusText);
        paint.textRect(inset(rect, 2, 3 + dy), std::string(t));
        break;
    case -1:
        paint.setFontColour(colours::minusText);
        paint.textRect(inset(rect, 2, 3 + dy), std::string(t));
        break;
    default:
        break;
    }

    const bool scoreRow = r == rowCount - 1;
    if (scoreRow && c <= 1) { // 5. the score caption
        fill(paint, colours::white, rect);
        paint.setFontColour(colours::black);
        paint.setFontStyle(true, true);
        paint.textRect(inset(rect, 8, 3 + dy), std::string(t));
    }

    if (scoreRow && c >= 2) { // 6. the scores; 0 keeps the plain painting
        const int v = score_value(t);
        if (v != 0) {
            fill(paint, v > 0 ? colours::positiveScore : colours::negativeScore, rect);
            paint.setFontColour(colours::black);
            paint.setFontStyle(true, true);
            paint.textRect(inset(rect, 8, 4 + dy), std::string(t));
        }
    }

    if (r == rowCount - 2 && (c >= 1 || profile.groupColumnFilled)) // 7. the separator row
        fill(paint, profile.headerFill, rect);

    return paint.take();
}

} // namespace scoregrid
