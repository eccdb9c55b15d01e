#include "scoregrid/paint.h"

#include "scoregrid/table.h"
#include "textfile/textfile.h"

namespace scoregrid {

namespace {

class Ops {
  public:
    void fill(Rgb colour, const Rect &rect) {
        ops_.push_back(PaintOp::set_fill(colour));
        ops_.push_back(PaintOp::fill_rect(rect));
    }
    void font(Rgb colour) { ops_.push_back(PaintOp::set_font_colour(colour)); }
    void style(FontStyle s) { ops_.push_back(PaintOp::set_font_style(s)); }
    void text(const Rect &rect, std::string_view t) {
        ops_.push_back(PaintOp::draw_text(rect, std::string(t)));
    }
    std::vector<PaintOp> take() { return std::move(ops_); }

  private:
    std::vector<PaintOp> ops_;
};

// The score a cell shows; a text that is no integer is painted like a zero.
int score_value(std::string_view t) {
    try {
        return textfile::str_to_int(t);
    } catch (const textfile::Error &) {
        return 0;
    }
}

} // namespace

std::vector<PaintOp> draw_cell_ops(const Profile &profile, int textOffset, int rowCount, int c, int r,
                                   const Rect &rect, std::string_view t) {
    const int dy = profile.hasTextOffset ? textOffset : 0;
    const bool labelColumn = c == 1 || (profile.groupColumnFilled && c == 0);
    Ops ops;

    if ((r == 0 && c >= 2) || (r >= 1 && labelColumn)) // 1. headers, labels (and groups)
        ops.fill(profile.headerFill, rect);

    if (r == 0 || c == 0 || c == 1) { // 2. texts of the header row and the first two columns
        ops.font(colours::black);
        ops.style(FontStyle::Bold);
        if (r >= 1 && c == 0)
            ops.font(colours::groupText);
        ops.text(inset(rect, 8, 3 + dy), t);
    }

    switch (word_value(profile, t)) { // 3. and 4. the judgement words, wherever they stand
    case 1:
        ops.font(colours::plusText);
        ops.text(inset(rect, 2, 3 + dy), t);
        break;
    case -1:
        ops.font(colours::minusText);
        ops.text(inset(rect, 2, 3 + dy), t);
        break;
    default:
        break;
    }

    const bool scoreRow = r == rowCount - 1;
    if (scoreRow && c <= 1) { // 5. the score caption
        ops.fill(colours::white, rect);
        ops.font(colours::black);
        ops.style(FontStyle::BoldItalic);
        ops.text(inset(rect, 8, 3 + dy), t);
    }

    if (scoreRow && c >= 2) { // 6. the scores; 0 keeps the plain painting
        const int v = score_value(t);
        if (v != 0) {
            ops.fill(v > 0 ? colours::positiveScore : colours::negativeScore, rect);
            ops.font(colours::black);
            ops.style(FontStyle::BoldItalic);
            ops.text(inset(rect, 8, 4 + dy), t);
        }
    }

    if (r == rowCount - 2 && (c >= 1 || profile.groupColumnFilled)) // 7. the separator row
        ops.fill(profile.headerFill, rect);

    return ops.take();
}

} // namespace scoregrid
