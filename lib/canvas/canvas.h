#pragma once
// A small canvas in plain C++ (no Qt) that records what is painted on it: the pen (colour, width),
// lines, filled rectangles, rows of a filled shape (bars, bevelled blocks), ellipse and arc outlines,
// polylines, and texts in rectangles with their fill colour, font colour and style. A program's core
// paints its board or cells on a Canvas and its tests read the list of operations; the image control
// (forms/image.h) replays the list on a new bitmap, the grid (forms/grid.h) on a cell.
// Coordinates are pixels, x to the right and y down. A line from (x1, y1) to (x2, y2) colours its
// start pixel but not its end pixel, so a row "from (0, y) to (W, y)"
// covers the pixels 0 to W - 1.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace canvas {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int r, int g, int b) {
    return (Rgb(r & 0xFF) << 16) | (Rgb(g & 0xFF) << 8) | Rgb(b & 0xFF);
}
constexpr int red(Rgb c) {
    return int((c >> 16) & 0xFF);
}
constexpr int green(Rgb c) {
    return int((c >> 8) & 0xFF);
}
constexpr int blue(Rgb c) {
    return int(c & 0xFF);
}
constexpr Rgb black = 0x000000, white = 0xFFFFFF;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point &) const = default;
};

// A rectangle with exclusive right and bottom edges.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect &) const = default;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct Op {
    enum class Kind {
        Pen,        // colour, width: the pen of the operations that follow
        Line,       // points[0] -> points[1] in the pen, the end pixel left out
        FillRect,   // rect filled in colour, no outline
        Ellipse,    // outline, in the pen, of the ellipse inscribed in rect; not filled
        Arc,        // part of that outline, counter-clockwise on the screen from the ray through
                    // points[0] to the ray through points[1]; the same point twice gives the whole turn
        Polyline,   // points joined in order by lines in the pen
        Fill,       // colour: the fill colour, the ground of the texts that follow
        FontColour, // colour: the colour of the texts that follow
        FontStyle,  // bold, italic: the style of the texts that follow
        Text,       // text in rect: left and top aligned, one line, clipped to rect, on the fill colour
    };
    Kind kind = Kind::Pen;
    Rgb colour = black;
    int width = 1;
    Rect rect;
    std::vector<Point> points;
    bool bold = false, italic = false;
    std::string text;

    bool operator==(const Op &) const = default;
};

using Ops = std::vector<Op>;

class Canvas {
  public:
    // A new canvas has the default pen of a new bitmap: black, width 1, at (0, 0).
    Canvas() = default;

    void setPen(Rgb colour, int width = 1);
    Rgb penColour() const { return pen_; }
    int penWidth() const { return width_; }

    // MoveTo / LineTo: lineTo draws from the current position to (x, y), end pixel left out,
    // and makes (x, y) the current position.
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    Point penPos() const { return pos_; }
    // moveTo(x1, y1), lineTo(x2, y2).
    void line(int x1, int y1, int x2, int y2);
    // One pixel row y from x1 up to but not including x2, and one pixel column x from y1 up to y2 (excluded).
    void hline(int x1, int x2, int y) { line(x1, y, x2, y); }
    void vline(int x, int y1, int y2) { line(x, y1, x, y2); }

    void fillRect(const Rect &rect, Rgb colour);
    // The fill colour: the ground of later texts, and what fillRect(rect) fills with. It starts as
    // white; fillRect(rect, colour) leaves it as it is.
    void setFill(Rgb colour);
    Rgb fillColour() const { return fill_; }
    // rect in the fill colour (recorded as a FillRect in that colour).
    void fillRect(const Rect &rect) { fillRect(rect, fill_); }
    void setFontColour(Rgb colour);
    void setFontStyle(bool bold, bool italic);
    // text in rect, in the font colour and style, left and top aligned, one line, clipped to rect,
    // with the fill colour behind it (as far as it reaches). Recorded as given; an empty text or
    // rectangle draws nothing.
    void textRect(const Rect &rect, std::string text);
    // Rows of a filled shape in the pen colour, one line per row: row k (y + k) runs from x + insets[k]
    // up to but not including x + width - insets[k]. All insets 0 give a solid bar; larger insets at the
    // top and bottom rows give a block with bevelled corners. (Recorded as Line operations.)
    void fillRows(int x, int y, int width, const std::vector<int> &insets);

    void ellipse(const Rect &box);
    void arc(const Rect &box, Point start, Point end);
    void polyline(const std::vector<Point> &points);

    const Ops &ops() const { return ops_; }
    // The operations so far; the canvas starts empty again (the pen stays as it is).
    Ops take() { return std::exchange(ops_, {}); }

  private:
    Ops ops_;
    Point pos_;
    Rgb pen_ = black;
    int width_ = 1;
    Rgb fill_ = white;
};

// This rectangle with its left and right edges dx further in and its top and bottom edges dy.
constexpr Rect inset(const Rect &r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
}

// The insets of a bevelled block `rows` high whose corners are cut by `corner` (top rows first, mirrored
// at the bottom): bevel_insets(29, {8, 6, 4, 2}) gives 8, 6, 4, 2, 0, ..., 0, 2, 4, 6, 8.
std::vector<int> bevel_insets(int rows, const std::vector<int> &corner);

} // namespace canvas
