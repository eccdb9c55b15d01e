#include "forms/image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "forms/guard.h"
#include "forms/text_line.h"

namespace forms {

namespace {

QColor qcolour(canvas::Rgb c) {
    return QColor(canvas::red(c), canvas::green(c), canvas::blue(c));
}

QPen make_pen(canvas::Rgb colour, int width) {
    QPen pen(qcolour(colour));
    pen.setWidth(width);
    // A pen wider than one pixel has round ends and joins; a one-pixel line is exact either way.
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    return pen;
}

// A one-pixel line without its end pixel, as LineTo draws it: Qt's aliased one-pixel lines already
// leave out their last pixel.
// Rows and columns, the bulk of a board, are filled as one-pixel rectangles: the raster engine strokes
// a width-1 pen's line on its slow path (a 1920 x 1080 board of rows took 20 ms that way, 1 ms so).
// `shift` is the half pixel the painter is moved by for strokes (see replay), which fills leave out.
void thin_line(QPainter &p, canvas::Point a, canvas::Point b, qreal shift) {
    if (a == b)
        return;
    auto fill = [&](const QRect &r) {
        if (shift == 0)
            p.fillRect(r, p.pen().color());
        else
            p.fillRect(QRectF(r).translated(-shift, -shift), p.pen().color());
    };
    if (a.y == b.y) {
        fill(QRect(std::min(a.x, b.x + 1), a.y, std::abs(b.x - a.x), 1));
        return;
    }
    if (a.x == b.x) {
        fill(QRect(a.x, std::min(a.y, b.y + 1), 1, std::abs(b.y - a.y)));
        return;
    }
    p.drawLine(a.x, a.y, b.x, b.y);
}

// The angle in degrees, counter-clockwise from three o'clock, of the ray through pt from the centre of
// the outline as drawn (its last column and row are right - 1 and bottom - 1).
double ray_angle(const canvas::Rect &box, canvas::Point pt) {
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    const double a = std::atan2(-(pt.y - cy), pt.x - cx) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
}

// The outline of the ellipse in a bounding box, which leaves out its right and bottom edges: through
// the middle of the box's first and last pixel columns and rows, so that its pixels reach from left to
// right - 1 and from top to bottom - 1. (Qt's aliased one-pixel stroke lights the pixels whose middle
// it covers; an outline along pixel edges would fall a pixel short on one side.)
QRectF outline_box(const canvas::Rect &r) {
    return QRectF(r.left + 0.5, r.top + 0.5, std::max(r.width() - 1, 0), std::max(r.height() - 1, 0));
}

} // namespace

void replay(QPainter &painter, const canvas::Ops &ops, TextState *text) {
    // Without a text state, fonts are made from the painter's at the first text only.
    std::optional<GridFonts> ownFonts;
    TextState ownText;
    if (!text)
        text = &ownText;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    int width = 1;
    painter.setPen(make_pen(canvas::black, 1));
    // The classic pen paints the pixels right of and below its path: a one-pixel line at x = 40 is
    // pixel 40. On a bitmap of a higher device pixel ratio a stroke is centred on its path, so the
    // strokes of an odd width are moved by half a pixel to cover the device pixels of those pixels.
    // Ellipses and arcs are drawn through pixel middles already (outline_box) and are not moved.
    // There they are antialiased: an aliased curve of a pen 1.5 device pixels wide (a one-pixel pen
    // at 1.5 x) lights one or two pixels by turns, and steps at 2 x; at 1 x each pixel stays the
    // pen's colour or untouched.
    const bool scaled = painter.device() && painter.device()->devicePixelRatio() != 1;
    for (const canvas::Op &op : ops) {
        const bool stroke = op.kind == canvas::Op::Kind::Line || op.kind == canvas::Op::Kind::Polyline;
        const bool curve = op.kind == canvas::Op::Kind::Ellipse || op.kind == canvas::Op::Kind::Arc;
        const qreal shift = scaled && stroke && width % 2 == 1 ? 0.5 : 0;
        if (shift != 0)
            painter.translate(shift, shift);
        if (scaled && curve)
            painter.setRenderHint(QPainter::Antialiasing, true);
        switch (op.kind) {
        case canvas::Op::Kind::Pen:
            width = op.width;
            painter.setPen(make_pen(op.colour, op.width));
            break;
        case canvas::Op::Kind::Line:
            if (op.points.size() < 2)
                break;
            if (width <= 1)
                thin_line(painter, op.points[0], op.points[1], shift);
            else
                painter.drawLine(op.points[0].x, op.points[0].y, op.points[1].x, op.points[1].y);
            break;
        case canvas::Op::Kind::FillRect:
            if (op.rect.width() > 0 && op.rect.height() > 0)
                painter.fillRect(QRect(op.rect.left, op.rect.top, op.rect.width(), op.rect.height()),
                                 qcolour(op.colour));
            break;
        case canvas::Op::Kind::Ellipse:
            painter.drawEllipse(outline_box(op.rect));
            break;
        case canvas::Op::Kind::Arc: {
            if (op.points.size() < 2)
                break;
            const double start = ray_angle(op.rect, op.points[0]);
            double span = ray_angle(op.rect, op.points[1]) - start;
            if (span <= 0)
                span += 360.0; // the same ray twice: the whole turn
            // A one-pixel arc lights its end pixels too, as the classic arc does.
            const QPen pen = painter.pen();
            if (width <= 1) {
                QPen ends = pen;
                ends.setCapStyle(Qt::SquareCap);
                painter.setPen(ends);
            }
            painter.drawArc(outline_box(op.rect), int(std::lround(start * 16)), int(std::lround(span * 16)));
            painter.setPen(pen);
            break;
        }
        case canvas::Op::Kind::Polyline:
            if (op.points.size() < 2)
                break;
            if (width <= 1) {
                for (std::size_t i = 0; i + 1 < op.points.size(); ++i)
                    thin_line(painter, op.points[i], op.points[i + 1], shift);
            } else {
                QPolygon polygon;
                for (const canvas::Point &pt : op.points)
                    polygon << QPoint(pt.x, pt.y);
                painter.drawPolyline(polygon);
            }
            break;
        case canvas::Op::Kind::Fill:
            text->fill = qcolour(op.colour);
            break;
        case canvas::Op::Kind::FontColour:
            text->fontColour = qcolour(op.colour);
            break;
        case canvas::Op::Kind::FontStyle:
            text->bold = op.bold;
            text->italic = op.italic;
            break;
        case canvas::Op::Kind::Text:
            if (text == &ownText && !ownText.fonts) {
                ownFonts.emplace().reset(painter.font());
                text->fonts = &*ownFonts;
            }
            text_rect(painter, *text, QRect(op.rect.left, op.rect.top, op.rect.width(), op.rect.height()),
                      QString::fromUtf8(op.text.data(), qsizetype(op.text.size())));
            break;
        }
        if (shift != 0)
            painter.translate(-shift, -shift);
        if (scaled && curve)
            painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

QImage render(const canvas::Ops &ops, int width, int height, qreal devicePixelRatio) {
    if (width <= 0 || height <= 0)
        return QImage();
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    QImage image(int(std::ceil(width * ratio)), int(std::ceil(height * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    replay(painter, ops);
    return image;
}

Image::Image(QWidget *parent, int left, int top, int width, int height) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents); // clicks belong to the window and its labels
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(left, top, width, height);
}

void Image::paint(const canvas::Ops &ops) {
    bitmap_ = forms::render(ops, width(), height(), devicePixelRatio());
    update();
}

void Image::paint(const std::function<void(canvas::Canvas &)> &draw) {
    canvas::Canvas c;
    deferred_guard([&] { draw(c); });
    paint(c.ops());
}

void Image::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    // Where no bitmap lies (before the first paint, or beyond it after a resize) the window shows.
    const QRect covered =
        bitmap_.isNull() ? QRect() : QRect(QPoint(0, 0), bitmap_.deviceIndependentSize().toSize());
    const QRegion rest = QRegion(event->rect()).subtracted(covered);
    for (const QRect &r : rest)
        painter.fillRect(r, palette().color(QPalette::Window));
    if (!bitmap_.isNull())
        painter.drawImage(QPoint(0, 0), bitmap_);
}

} // namespace forms
