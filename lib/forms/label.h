#pragma once
// A label: sized to its caption (auto-size), no background of its own (a board under it shows
// through), its own font and text colour, moved by Left/Top. OnClick runs when the left button is
// pressed and released over it; OnMouseDown when any button is pressed over it (the button and the
// point within the label). A double click is one click: its second press is a mouse-down only. Both run
// through the guard. Captions are shown as caption_text does ("&&" shows one ampersand, a single "&" marks an
// accelerator) unless setShowAccelChar(false) shows them as they stand.
//
// A label that acts as a button is made a keyboard stop (setKeyStop): Tab reaches it (a mouse click
// leaves the focus where it is), the arrow keys go to the next or previous stop among its siblings,
// Space and Return do what a left click does, the menu key and Shift+F10 what a right-button press
// does. Its focus frame is the style's, drawn only once the keyboard has been used in its window (a
// mouse user's window stays as it is drawn). A screen reader reads it as a button with a press action
// (forms/accessible.cpp), named by its accessible name where one is set, else by its caption.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <functional>
#include <vector>

#include "forms/controls.h"

namespace forms {

// A class of its own for Qt (Q_OBJECT): a screen reader's interface is chosen by class name.
class Label : public QLabel {
    Q_OBJECT

  public:
    // An invalid colour keeps the window's text colour.
    Label(QWidget *parent, const QString &caption, int left, int top, const QFont &font,
          const QColor &colour = QColor());

    QString caption() const { return caption_; }
    void setCaption(const QString &caption); // the label resizes to it
    void setShowAccelChar(bool show);

    int Left() const { return x(); }
    int Top() const { return y(); }
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }

    QColor colour() const;
    void setColour(const QColor &colour);
    void setLabelFont(const QFont &font); // the label resizes to its caption in the new font

    std::function<void()> OnClick;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
    // A key pressed while the label has the focus, before the label's own keys: true when handled.
    std::function<bool(int key)> OnKey;

    void setKeyStop(bool on = true);
    bool keyStop() const;
    // What a left click and what a right-button press in its middle do (through the guard).
    void click();
    void rightClick();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void showCaption();
    void mouseDown(QMouseEvent *event);
    void moveFocus(bool forward);
    QString caption_;
    bool showAccelChar_ = true;
    bool leftPressed_ = false;
};

// Tab and the arrow keys go through these keyboard stops in this order, the first right after `after`
// (when given). Called again when the order changes (labels that moved).
void key_stop_order(QWidget *after, const std::vector<Label *> &labels);

// Whether a window shows its focus cues: once the keyboard has been used in it (Tab to a control, a
// key on a stop), as the desktop the programs come from shows them. Qt's own mark for it
// (Qt::WA_KeyboardFocusChange), which its styles draw focus frames by.
bool keyboard_cues(const QWidget *window);

} // namespace forms
