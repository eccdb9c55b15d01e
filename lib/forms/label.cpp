/*
 * Makes a text label that can be clicked and, as a keyboard stop, worked by keys. Mouse events and
 * the label's own keys end in the same OnClick and OnMouseDown handlers, which run through the
 * guard. The caption as given is kept apart from the text shown, which is worked out from it again
 * on a change. The window's keyboard mark is shared state: key presses and keyboard focus set it,
 * and painting reads it to decide on a focus frame.
 */
#include "forms/label.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVariant>

#include "forms/accessible.h"
#include "forms/controls.h"
#include "forms/guard.h"

namespace forms {

namespace {

// Qt's mark of a window whose focus the keyboard moved, which its styles draw focus frames by.
void show_keyboard_cues(QWidget *window) {
    if (window->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    // Only a label with the focus draws a frame, so no other label has to be repainted.
    for (Label *label : window->findChildren<Label *>())
        if (label->hasFocus())
            label->update();
}

} // namespace

Label::Label(QWidget *parent, const QString &caption, int left, int top, const QFont &f, const QColor &colour)
    : QLabel(parent), caption_(caption) {
    // Without this QLabel would guess the format, and a caption with tags in it could be shown as
    // rich text.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false); // the board under it shows through
    setFont(f);
    if (colour.isValid())
        set_font_colour(this, colour);
    move(left, top);
    showCaption();
}

void Label::setCaption(const QString &caption) {
    caption_ = caption;
    showCaption();
}

void Label::setShowAccelChar(bool show) {
    showAccelChar_ = show;
    showCaption();
}

// The text is set before the label is sized, so the size fits the new caption and not the old one.
void Label::showCaption() {
    setText(showAccelChar_ ? caption_text(caption_) : caption_);
    size_to_caption(this);
    caption_changed(this);
}

QColor Label::colour() const {
    return palette().color(QPalette::WindowText);
}

void Label::setColour(const QColor &colour) {
    set_font_colour(this, colour);
}

void Label::setLabelFont(const QFont &f) {
    setFont(f);
    size_to_caption(this);
}

void Label::mousePressEvent(QMouseEvent *event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    mouseDown(event);
}

void Label::mouseDoubleClickEvent(QMouseEvent *event) {
    // Qt's default takes the second press for a new one, which would make a double click two clicks.
    leftPressed_ = false;
    mouseDown(event);
}

void Label::mouseDown(QMouseEvent *event) {
    if (OnMouseDown) {
        const Qt::MouseButton button = event->button();
        const QPoint at = event->position().toPoint();
        guard([&] { OnMouseDown(button, at.x(), at.y()); });
    }
    event->accept();
}

// A left press outside the label or a release outside it makes no click. Releasing another button
// returns early and leaves a left press pending.
void Label::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = leftPressed_ && rect().contains(event->position().toPoint());
    leftPressed_ = false;
    if (click && OnClick)
        guard([&] { OnClick(); });
    event->accept();
}

void Label::setKeyStop(bool on) {
    if (keyStop() == on)
        return;
    setProperty(kKeyStopProperty, on);
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    renew_interface(this);
}

// A label never made a stop has no such property; the invalid QVariant reads as false.
bool Label::keyStop() const {
    return property(kKeyStopProperty).toBool();
}

void Label::click() {
    if (OnClick)
        guard([&] { OnClick(); });
}

void Label::rightClick() {
    if (OnMouseDown)
        guard([&] { OnMouseDown(Qt::RightButton, width() / 2, height() / 2); });
}

void Label::keyPressEvent(QKeyEvent *event) {
    if (!keyStop()) {
        QLabel::keyPressEvent(event);
        return;
    }
    show_keyboard_cues(window());
    const int key = event->key();
    // The Enter key of the number pad carries KeypadModifier; with it left in, the tests for no
    // modifier below would fail.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    bool handled = false;
    // If OnKey throws, handled stays false and the label's own keys still get their turn.
    if (OnKey && mods == Qt::NoModifier)
        guard([&] { handled = OnKey(key); });
    if (handled) {
        event->accept();
        return;
    }
    if (mods == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // A key held down clicks once; its repeats are still accepted below, so they don't reach
        // the parent.
        if (!event->isAutoRepeat())
            click();
    } else if ((mods == Qt::NoModifier && key == Qt::Key_Menu) ||
               (mods == Qt::ShiftModifier && key == Qt::Key_F10)) {
        rightClick();
    } else if (mods == Qt::NoModifier && (key == Qt::Key_Right || key == Qt::Key_Down)) {
        moveFocus(true);
    } else if (mods == Qt::NoModifier && (key == Qt::Key_Left || key == Qt::Key_Up)) {
        moveFocus(false);
    } else {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The next or previous keyboard stop among the label's siblings, in the focus chain, round the end.
void Label::moveFocus(bool forward) {
    // The focus chain is a ring through the whole window, so the walk ends back at this label;
    // with no other stop found, the focus stays.
    for (QWidget *w = forward ? nextInFocusChain() : previousInFocusChain(); w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        auto *label = dynamic_cast<Label *>(w);
        if (label && label->parentWidget() == parentWidget() && label->keyStop() && label->isVisible() &&
            label->isEnabled()) {
            label->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void Label::focusInEvent(QFocusEvent *event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason)
        show_keyboard_cues(window());
    QLabel::focusInEvent(event);
    update();
}

// The frame is drawn after the text, so it lies on top.
void Label::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    if (!hasFocus() || !keyboard_cues(window()))
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// For labels A and B after W, the calls link W to A, then A to B. With a null `after`, linking
// starts between A and B.
void key_stop_order(QWidget *after, const std::vector<Label *> &labels) {
    QWidget *previous = after;
    for (Label *label : labels) {
        label->setKeyStop();
        if (previous)
            QWidget::setTabOrder(previous, label);
        previous = label;
    }
}

bool keyboard_cues(const QWidget *window) {
    return window->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace forms
