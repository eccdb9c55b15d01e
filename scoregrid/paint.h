#pragma once
// How a cell is painted over the grid's plain painting, as a list of operations on a small canvas
// (fill colour, font colour and style, fill a rectangle, draw a text inset in a rectangle). The
// window replays the list on its grid's canvas; tests read it directly.
#include <string>
#include <string_view>
#include <vector>

#include "scoregrid/profile.h"

namespace scoregrid {

// A rectangle with exclusive right and bottom edges.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect &) const = default;
};

// This rectangle with its left and right edges dx further in and its top and bottom edges dy.
inline Rect inset(const Rect &r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

enum class FontStyle { Regular, Bold, BoldItalic };

struct PaintOp {
    enum class Kind {
        SetFill,       // colour: the fill colour, also the background of later texts
        SetFontColour, // colour
        SetFontStyle,  // style
        FillRect,      // rect, in the fill colour
        DrawText,      // text in rect: left and top aligned, one line, clipped, background filled
    };
    Kind kind = Kind::SetFill;
    Rgb colour = 0;
    FontStyle style = FontStyle::Regular;
    Rect rect;
    std::string text;

    bool operator==(const PaintOp &) const = default;

    static PaintOp set_fill(Rgb c) { return make(Kind::SetFill, c); }
    static PaintOp set_font_colour(Rgb c) { return make(Kind::SetFontColour, c); }
    static PaintOp set_font_style(FontStyle s) {
        PaintOp op = make(Kind::SetFontStyle, 0);
        op.style = s;
        return op;
    }
    static PaintOp fill_rect(const Rect &r) {
        PaintOp op = make(Kind::FillRect, 0);
        op.rect = r;
        return op;
    }
    static PaintOp draw_text(const Rect &r, std::string t) {
        PaintOp op = make(Kind::DrawText, 0);
        op.rect = r;
        op.text = std::move(t);
        return op;
    }

  private:
    static PaintOp make(Kind k, Rgb c) {
        PaintOp op;
        op.kind = k;
        op.colour = c;
        return op;
    }
};

// The painting of cell (col, row) with text t in rect, for a grid of rowCount rows. textOffset
// counts only where the profile has one.
std::vector<PaintOp> draw_cell_ops(const Profile &profile, int textOffset, int rowCount, int col, int row,
                                   const Rect &rect, std::string_view t);

} // namespace scoregrid
