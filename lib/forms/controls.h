#pragma once
// Controls made at their place in the parent's client area, as a window's design lists them:
// panels, buttons, check boxes, edits, labels that size themselves to their caption, a track bar,
// and picture buttons with the small glyphs drawn for this suite (green arrows, a check mark, a
// cross); captions, text colours and a window's fixed client size.
//
// The windows were designed with the classic VCL, the window toolkit of Delphi and C++Builder: the
// programs keep its names (TForm1, Unit1, Button1Click, OnClick, Left and Top), and this layer gives
// its controls' behaviour where Qt's differs. Each control's comment says that behaviour itself.
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QSlider>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>

namespace forms {

// Absolute placement in the parent's client area.
inline void place(QWidget *w, int left, int top, int width, int height) {
    w->setGeometry(left, top, width, height);
}
QFrame *panel(QWidget *parent, int left, int top, int width, int height);
// A font is given where the design gives one; otherwise the control takes its window's. Return or
// Enter on a focused button presses it, as Space does (buttons and picture buttons alike).
QPushButton *button(QWidget *parent, const QString &caption, int left, int top, int width, int height,
                    std::optional<QFont> font = std::nullopt);
QCheckBox *check_box(QWidget *parent, const QString &caption, int left, int top, int width, int height = 17);
// A check box's handler goes on its state change (QCheckBox::toggled), so that it runs however the
// box changes: a click, a key, a screen reader's Toggle action or code. A box that shows a setting as
// it is (a window that opens, a file just read) is set through this, which runs no handler.
void show_checked(QCheckBox *box, bool checked);
// Return or Enter in any of the fields presses the button (unless it is disabled or hidden), as a
// dialog's default button does; default_button also shows it as the window's default button, and
// press_on_return leaves it as it looks (the action of a second group of fields).
void default_button(QPushButton *button, std::initializer_list<QLineEdit *> fields);
void press_on_return(QPushButton *button, std::initializer_list<QLineEdit *> fields);
// Runs action when one of these keys is pressed without a modifier (the keypad's Enter counts as none)
// and reaches w (from w's focused control, where that leaves the key alone), and takes the key. Not
// run again while the key repeats.
void on_plain_key(QWidget *w, std::initializer_list<int> keys, std::function<void()> action);
QLineEdit *edit(QWidget *parent, const QString &text, int left, int top, int width, int height = 21,
                std::optional<QFont> font = std::nullopt);
// A label that sizes itself to its caption (auto-size).
QLabel *auto_label(QWidget *parent, const QString &caption, int left, int top, const QFont &font);
// A caption as shown: "&&" shows one ampersand, a single "&" marks an accelerator and is not shown.
QString caption_text(const QString &caption);
void set_caption(QLabel *label, const QString &caption);
// The text colour of a label (or any control that draws its text in the window-text colour).
void set_font_colour(QWidget *w, const QColor &colour);
// The light colours the windows were designed with, whatever the system palette: button-face windows
// (240, 240, 240), white lists and edits, black text. A window or control whose design fixes the colours
// of its texts or of what they stand on (a white chart, a painted board) takes them, with everything on
// it, so that those texts stay readable under a dark palette too. Called before w sets colours of its own.
QPalette classic_palette();
void use_classic_colours(QWidget *w);
// A window whose client area is fixed at width x height (single border, not resizable).
void fix_client_size(QWidget *window, int width, int height);
// Outer size: the client area plus frame, caption bar (and menu bar where the window has one). A window
// with handlers of forms/window.h counts the frame its window manager tells (X11), known from before the
// window is first mapped on; otherwise Qt's frame, known once the window manager has placed the window.
QSize outer_size(const QWidget *window);

// A horizontal track bar from min to max at position, ticks below; its valueChanged signal is the
// change event (connect with forms::on).
QSlider *track_bar(QWidget *parent, int min, int max, int position, int left, int top, int width, int height);

enum class Glyph { ArrowLeft, ArrowRight, ArrowsUpDown, CheckMark, Cross };
// A glyph on a transparent size x size picture.
QPixmap glyph(Glyph g, int size = 23, const QColor &colour = QColor(0, 128, 0));

// A button that shows only a picture, centred.
QPushButton *picture_button(QWidget *parent, const QPixmap &picture, int left, int top, int width,
                            int height);

// Sizes the label to its text now, or, for a label made while a SizeLabelsLater lives, as it is first
// shown, with the caption it has then. Every label that sizes itself to its caption goes through this.
void size_to_caption(QLabel *label);

// Laying a caption out in its font (a fontconfig match and a face for each font) is work for when a
// window built hidden at the start, a settings window, is first opened: while one of these lives,
// size_to_caption waits for the label's first showing. forms::Program makes its secondary windows so.
class SizeLabelsLater {
  public:
    SizeLabelsLater();
    ~SizeLabelsLater();
    SizeLabelsLater(const SizeLabelsLater &) = delete;
    SizeLabelsLater &operator=(const SizeLabelsLater &) = delete;
};

} // namespace forms
