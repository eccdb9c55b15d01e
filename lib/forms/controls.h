#pragma once
// Further controls of the classic windows: a track bar, and picture buttons with the small glyphs
// drawn for this suite (green arrows, a check mark, a cross).
#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

namespace forms {

// A horizontal track bar from min to max at position, ticks below; its valueChanged signal is the
// change event (connect with forms::on).
QSlider *track_bar(QWidget *parent, int min, int max, int position, int left, int top, int width, int height);

enum class Glyph { ArrowLeft, ArrowRight, ArrowsUpDown, CheckMark, Cross };
// A glyph on a transparent size x size picture.
QPixmap glyph(Glyph g, int size = 23, const QColor &colour = QColor(0, 128, 0));

// A button that shows only a picture, centred.
QPushButton *picture_button(QWidget *parent, const QPixmap &picture, int left, int top, int width, int height);

} // namespace forms
