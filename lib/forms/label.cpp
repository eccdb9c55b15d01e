#include "forms/label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QPalette>

#include "forms/controls.h"
#include "forms/guard.h"

namespace forms {

namespace {

int g_later = 0;
const char *const kSizeLater = "forms_sizeWhenShown";

// Sizes a label as it is first shown, before it is painted. (Not at its polish: showing a window
// polishes the windows it owns too, shown or not.)
class SizeWhenShown final : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            watched->setProperty(kSizeLater, QVariant());
            static_cast<QLabel *>(watched)->adjustSize();
        }
        return false;
    }
};

} // namespace

void size_to_caption(QLabel *label) {
    if (label->property(kSizeLater).isValid())
        return; // sized as it is shown, with the caption it has then
    if (g_later > 0 && !label->isVisible()) {
        static SizeWhenShown sizer;
        label->setProperty(kSizeLater, true);
        label->installEventFilter(&sizer);
        return;
    }
    label->adjustSize();
}

SizeLabelsLater::SizeLabelsLater() { ++g_later; }

SizeLabelsLater::~SizeLabelsLater() { --g_later; }

Label::Label(QWidget *parent, const QString &caption, int left, int top, const QFont &f, const QColor &colour)
    : QLabel(parent), caption_(caption) {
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

void Label::showCaption() {
    setText(showAccelChar_ ? caption_text(caption_) : caption_);
    size_to_caption(this);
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

} // namespace forms
