#pragma once
// One line of text in a rectangle, as the grid paints its cells: the grid's font in its four styles
// with the texts laid out in each, the colours and style in force, and the painting itself. The
// grid's plain painting, its draw-cell canvas and the replay of a canvas's texts (forms/image.h)
// paint through these.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QStaticText>
#include <QString>

class QPainter;

namespace forms {

// The grid's font in its four styles, and the laid-out texts painted in each: a repaint lays out
// only texts it has not painted before. Made again when the font changes.
class GridFonts {
  public:
    void reset(const QFont &base);
    const QFont &font(bool bold, bool italic) const { return fonts_[index(bold, italic)]; }
    const QStaticText &text(bool bold, bool italic, const QString &text) const;

  private:
    static int index(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }
    QFont fonts_[4];
    mutable QHash<QString, QStaticText> texts_[4];
};

// No more of a text than a width of `pixels` can show: painting a cell never lays out a line of a
// million characters that nobody sees.
QString visible_part(const QString &text, int pixels);

// One line of text with its top-left corner at `at`, clipped to `clip`, its background filled in
// `fill` when given (just behind the text, as far as it reaches).
void draw_line(QPainter &painter, const QRect &clip, QPoint at, const QStaticText &text, const QFont &font,
               const QColor &colour, const QColor *fill);

// What texts are painted with: the fonts, and the fill colour (their ground), font colour and
// style in force.
struct TextState {
    const GridFonts *fonts = nullptr;
    QColor fill = Qt::white, fontColour = Qt::black;
    bool bold = false, italic = false;
};

// text in rect: left and top aligned, one line, clipped to rect, the fill colour behind it. An
// invalid rectangle or an empty text draws nothing.
void text_rect(QPainter &painter, const TextState &state, const QRect &rect, const QString &text);

} // namespace forms
