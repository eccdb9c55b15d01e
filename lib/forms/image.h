#pragma once
// The image control: a bitmap shown at the control's top-left corner. Each
// paint discards the bitmap and paints a new one of the control's size (white, default pen) by
// replaying a canvas's operations (canvas/canvas.h); the control shows that bitmap until the next paint.
// On a high-density screen the bitmap has the screen's device pixels (a control of 100 x 50 at a
// device pixel ratio of 2 paints 200 x 100 pixels), the operations' positions staying in the control's
// own pixels, so lines and curves are drawn as finely as the screen shows them, not blown up.
// Painting happens in handlers (a resize, a move), never inside Qt's paint event, which only copies
// the bitmap. Mouse presses go through to the window, so labels placed over the board get their clicks.
#include <QImage>
#include <QWidget>
#include <functional>

#include "canvas/canvas.h"

class QPainter;

namespace forms {

struct TextState;

class Image : public QWidget {
  public:
    explicit Image(QWidget *parent, int left = 0, int top = 0, int width = 105, int height = 105);

    // Discards the picture; paints a new bitmap of the control's size with ops.
    void paint(const canvas::Ops &ops);
    // The same, drawn by draw on a fresh canvas. An exception escaping draw ends the drawing (what was
    // drawn stays on the new bitmap); its message is shown once after the paint, never inside it
    // (forms/guard.h).
    void paint(const std::function<void(canvas::Canvas &)> &draw);

    // The bitmap last painted (null before the first paint), at the device pixel ratio it was painted for.
    const QImage &bitmap() const { return bitmap_; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QImage bitmap_;
};

// Replays ops with painter, without antialiasing: each pixel is the pen's colour or untouched. On a
// bitmap of a device pixel ratio other than 1, ellipses and arcs are antialiased, their strokes as
// even as the pen (an aliased pen 1.5 device pixels wide lights one or two by turns).
// Texts are painted as the grid paints its cells (forms/text_line.h), with text's fonts and colours,
// which the fill, font colour and font style operations change; without text, in the painter's font
// in its styles, black on white to start with.
void replay(QPainter &painter, const canvas::Ops &ops, TextState *text = nullptr);
// A new white bitmap of width x height with ops replayed on it, in pixels of the given device pixel
// ratio (its size in device pixels is width x height times the ratio).
QImage render(const canvas::Ops &ops, int width, int height, qreal devicePixelRatio = 1);

} // namespace forms
