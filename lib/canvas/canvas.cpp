/*
 * Turns each drawing call into an Op appended to ops_, so nothing is painted here and the order of
 * calls is the order of painting. Lines and outlines copy pen_ and width_ as they stand at the
 * call, while a text carries no colour or style and depends on the Fill, FontColour and FontStyle
 * operations recorded before it. The position pos_ changes only in moveTo and lineTo, which line
 * and fillRows go through.
 */
#include "canvas/canvas.h"

#include <algorithm>

namespace canvas {

// The clamped width is both stored and recorded, so a width of -3 reaches the Pen operation and
// later lines as 1.
void Canvas::setPen(Rgb colour, int width) {
    pen_ = colour;
    width_ = std::max(width, 1);
    Op op;
    op.kind = Op::Kind::Pen;
    op.colour = pen_;
    op.width = width_;
    ops_.push_back(std::move(op));
}

// Records nothing: the position reaches the list only as the first point of the next lineTo.
void Canvas::moveTo(int x, int y) {
    pos_ = {x, y};
}

void Canvas::lineTo(int x, int y) {
    Op op;
    op.kind = Op::Kind::Line;
    op.colour = pen_;
    op.width = width_;
    // Reads pos_ before it is overwritten below; the other order would record a line from (x, y)
    // to itself.
    op.points = {pos_, {x, y}};
    ops_.push_back(std::move(op));
    pos_ = {x, y};
}

void Canvas::line(int x1, int y1, int x2, int y2) {
    moveTo(x1, y1);
    lineTo(x2, y2);
}

void Canvas::fillRect(const Rect &rect, Rgb colour) {
    Op op;
    op.kind = Op::Kind::FillRect;
    op.colour = colour;
    op.rect = rect;
    ops_.push_back(std::move(op));
}

// fill_ is kept besides the operation because the one-argument fillRect reads it.
void Canvas::setFill(Rgb colour) {
    fill_ = colour;
    Op op;
    op.kind = Op::Kind::Fill;
    op.colour = colour;
    ops_.push_back(std::move(op));
}

void Canvas::setFontColour(Rgb colour) {
    Op op;
    op.kind = Op::Kind::FontColour;
    op.colour = colour;
    ops_.push_back(std::move(op));
}

void Canvas::setFontStyle(bool bold, bool italic) {
    Op op;
    op.kind = Op::Kind::FontStyle;
    op.bold = bold;
    op.italic = italic;
    ops_.push_back(std::move(op));
}

void Canvas::textRect(const Rect &rect, std::string text) {
    Op op;
    op.kind = Op::Kind::Text;
    op.rect = rect;
    op.text = std::move(text);
    ops_.push_back(std::move(op));
}

// Leaves the position at the right end of the last row; empty insets record nothing and leave it
// alone.
void Canvas::fillRows(int x, int y, int width, const std::vector<int> &insets) {
    for (std::size_t k = 0; k < insets.size(); ++k) {
        const int row = y + int(k);
        line(x + insets[k], row, x + width - insets[k], row);
    }
}

void Canvas::ellipse(const Rect &box) {
    Op op;
    op.kind = Op::Kind::Ellipse;
    op.colour = pen_;
    op.width = width_;
    op.rect = box;
    ops_.push_back(std::move(op));
}

void Canvas::arc(const Rect &box, Point start, Point end) {
    Op op;
    op.kind = Op::Kind::Arc;
    op.colour = pen_;
    op.width = width_;
    op.rect = box;
    op.points = {start, end};
    ops_.push_back(std::move(op));
}

void Canvas::polyline(const std::vector<Point> &points) {
    Op op;
    op.kind = Op::Kind::Polyline;
    op.colour = pen_;
    op.width = width_;
    op.points = points;
    ops_.push_back(std::move(op)); // a polyline leaves the current position where it was
}

std::vector<int> bevel_insets(int rows, const std::vector<int> &corner) {
    // A negative row count becomes 0 before the cast, which would otherwise turn it into a huge
    // size.
    std::vector<int> insets(std::size_t(std::max(rows, 0)), 0);
    // The second bound keeps a corner longer than the block from writing outside insets.
    for (std::size_t k = 0; k < corner.size() && k < insets.size(); ++k) {
        insets[k] = corner[k];
        insets[insets.size() - 1 - k] = corner[k];
    }
    return insets;
}

} // namespace canvas
