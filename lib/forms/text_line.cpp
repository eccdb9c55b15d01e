/*
 * Paints single lines of text, keeping their layouts for reuse in each font style. text_rect cuts
 * the text to what its rectangle can show, fetches the layout from GridFonts and passes it with
 * the same style's font to draw_line. Layouts are made with the fonts that reset sets, so reset
 * drops them all.
 */
#include "forms/text_line.h"

#include <QPainter>
#include <algorithm>

namespace forms {

void GridFonts::reset(const QFont &base) {
    for (int i = 0; i < 4; ++i) {
        fonts_[i] = base;
        // Bit 0 is bold and bit 1 italic, as in index(): 3 is both.
        fonts_[i].setBold(i & 1);
        fonts_[i].setItalic(i & 2);
        texts_[i].clear();
    }
}

// The reference points into the cache, which a later call may clear or rehash, so use it at once.
const QStaticText &GridFonts::text(bool bold, bool italic, const QString &text) const {
    QHash<QString, QStaticText> &cache = texts_[index(bold, italic)];
    auto it = cache.find(text);
    if (it != cache.end())
        return *it;
    if (cache.size() > 4096) // a grid shows a few hundred texts; edits should not grow this for ever
        cache.clear();
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), fonts_[index(bold, italic)]);
    return *cache.insert(text, laidOut);
}

QString visible_part(const QString &text, int pixels) {
    // Counts on a character taking about a pixel or more: 100 pixels keep 116 characters, a
    // negative width 16.
    const qsizetype keep = std::max(0, pixels) + 16;
    return text.size() > keep ? text.left(keep) : text;
}

void draw_line(QPainter &painter, const QRect &clip, QPoint at, const QStaticText &text, const QFont &font,
               const QColor &colour, const QColor *fill) {
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    if (fill)
        painter.fillRect(QRect(at, text.size().toSize()) & clip, *fill);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawStaticText(at, text);
    painter.restore();
}

void text_rect(QPainter &painter, const TextState &state, const QRect &rect, const QString &text) {
    if (!state.fonts || !rect.isValid() || text.isEmpty())
        return;
    const GridFonts &fonts = *state.fonts;
    draw_line(painter, rect, rect.topLeft(),
              fonts.text(state.bold, state.italic, visible_part(text, rect.width())),
              fonts.font(state.bold, state.italic), state.fontColour, &state.fill);
}

} // namespace forms
