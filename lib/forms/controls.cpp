/*
 * Makes and adjusts the plain widgets of a form at given positions, and draws the small pictures
 * some buttons carry. The factory functions create a child of the given parent, set it up and
 * place it; push buttons also get a key filter that lets Return press them. Label captions go
 * through set_caption, which stores the text and then has the label sized, at once or when it is
 * first shown. That choice rests on a shared counter, which SizeLabelsLater objects raise for as
 * long as they live.
 */
#include "forms/controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>
#include <QVariant>
#include <algorithm>
#include <utility>
#include <vector>

namespace forms {

namespace {

// An event filter that runs an action when one of its keys is pressed on the widget without
// modifiers. It is the widget's child, so Qt deletes it along with the widget.
class PlainKey final : public QObject {
  public:
    PlainKey(QWidget *w, std::initializer_list<int> keys, std::function<void()> action)
        : QObject(w), keys_(keys), action_(std::move(action)) {
        w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is masked out because the keypad's Enter carries it. Shift+Return,
        // by contrast, is left to the widget.
        if (std::find(keys_.begin(), keys_.end(), key->key()) == keys_.end() ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Holding the key down runs the action once; the repeats are still swallowed, so the
        // widget does not act on them either.
        if (!key->isAutoRepeat())
            action_();
        return true;
    }

  private:
    std::vector<int> keys_;
    std::function<void()> action_;
};

// Return or Enter on a focused push button presses it, as Space does.
QPushButton *pressed_by_return(QPushButton *b) {
    // The filter belongs to b, so the captured pointer is not used after the button is gone.
    on_plain_key(b, {Qt::Key_Return, Qt::Key_Enter}, [b] { b->click(); });
    return b;
}

} // namespace

// Nothing needs to keep the new object, as w owns it. Qt asks the filter installed last first, so
// a later call for the same key and widget takes precedence over an earlier one.
void on_plain_key(QWidget *w, std::initializer_list<int> keys, std::function<void()> action) {
    new PlainKey(w, keys, std::move(action));
}

QFrame *panel(QWidget *parent, int left, int top, int width, int height) {
    auto *p = new QFrame(parent);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    place(p, left, top, width, height);
    return p;
}

QPushButton *button(QWidget *parent, const QString &caption, int left, int top, int width, int height,
                    std::optional<QFont> f) {
    auto *b = new QPushButton(caption, parent);
    if (f)
        b->setFont(*f);
    place(b, left, top, width, height);
    return pressed_by_return(b);
}

QCheckBox *check_box(QWidget *parent, const QString &caption, int left, int top, int width, int height) {
    auto *b = new QCheckBox(caption, parent);
    place(b, left, top, width, height);
    return b;
}

// Shows a state without announcing it: the box's signals are blocked during the change, so
// handlers connected to it do not run. The blocker restores the earlier blocking state on return.
void show_checked(QCheckBox *box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

void press_on_return(QPushButton *button, std::initializer_list<QLineEdit *> fields) {
    for (QLineEdit *field : fields)
        QObject::connect(field, &QLineEdit::returnPressed, button, [button] {
            // The button is the connection's context, so deleting it ends the connection. isHidden
            // tells whether the button itself was hidden, not whether a parent is.
            if (!button->isHidden())
                button->click(); // a disabled button takes no click
        });
}

void default_button(QPushButton *button, std::initializer_list<QLineEdit *> fields) {
    button->setDefault(true);
    press_on_return(button, fields);
}

QLineEdit *edit(QWidget *parent, const QString &text, int left, int top, int width, int height,
                std::optional<QFont> f) {
    auto *e = new QLineEdit(text, parent);
    if (f)
        e->setFont(*f);
    place(e, left, top, width, height);
    return e;
}

QLabel *auto_label(QWidget *parent, const QString &caption, int left, int top, const QFont &f) {
    auto *label = new QLabel(parent);
    // The font goes on before the caption, since set_caption may measure the label at once.
    label->setFont(f);
    label->move(left, top);
    set_caption(label, caption);
    return label;
}

// "Save && &close" becomes "Save & close". An ampersand at the very end has nothing to mark and is
// kept as it is.
QString caption_text(const QString &caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i; // "&&" shows one ampersand; "&x" marks an accelerator and shows x
        out += caption[i];
    }
    return out;
}

void set_caption(QLabel *label, const QString &caption) {
    label->setTextFormat(Qt::PlainText); // a caption is text: "<b>" in it is shown, not taken as markup
    label->setText(caption_text(caption));
    size_to_caption(label);
}

// Changes one role and keeps the rest of the widget's palette. setColor without a group sets all
// groups, so a disabled widget shows this colour too instead of the palette's grey.
void set_font_colour(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

QPalette classic_palette() {
    const QColor face(240, 240, 240), black(0, 0, 0), white(255, 255, 255), grey(109, 109, 109);
    // The constructor takes window text, button, light, dark, mid, text, bright text, base and
    // window, in that order.
    QPalette p(black, face, white, QColor(160, 160, 160), QColor(160, 160, 160), black, white, white, face);
    p.setColor(QPalette::ButtonText, black);
    p.setColor(QPalette::Midlight, QColor(227, 227, 227));
    p.setColor(QPalette::Shadow, QColor(105, 105, 105));
    p.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    p.setColor(QPalette::Highlight, QColor(0, 120, 215));
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, black);
    p.setColor(QPalette::PlaceholderText, grey);
    // The disabled colours must come after the calls above: those set a role for all groups and
    // would overwrite the grey with black.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    p.setColor(QPalette::Disabled, QPalette::Base, face);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    return p;
}

void use_classic_colours(QWidget *w) {
    w->setPalette(classic_palette());
}

// Qt's widget size leaves out the window's frame, so these are the inner measures. Minimum and
// maximum become equal, which keeps the user from resizing the window.
void fix_client_size(QWidget *window, int width, int height) {
    window->setFixedSize(width, height);
}

QSlider *track_bar(QWidget *parent, int min, int max, int position, int left, int top, int width,
                   int height) {
    auto *bar = new QSlider(Qt::Horizontal, parent);
    // The range comes before the value, because a slider clamps its value to the current range:
    // 150 for a bar of 100 to 200 would first be cut to the default maximum of 99.
    bar->setRange(min, max);
    bar->setValue(position);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(1);
    bar->setPageStep(1); // a click beside the thumb moves it one step
    place(bar, left, top, width, height);
    return bar;
}

// Shapes are laid out in fractions of the size, so one drawing serves any size. The ground stays
// transparent and shows what lies beneath.
QPixmap glyph(Glyph g, int size, const QColor &colour) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = size;
    auto arrow = [&](bool left) {
        // A shaft with a head: the head's point at the side the arrow shows.
        QPolygonF shape;
        const double mid = s / 2, shaft = s * 0.18, head = s * 0.42;
        shape << QPointF(s * 0.08, mid) << QPointF(s * 0.5, mid - head) << QPointF(s * 0.5, mid - shaft)
              << QPointF(s * 0.92, mid - shaft) << QPointF(s * 0.92, mid + shaft)
              << QPointF(s * 0.5, mid + shaft) << QPointF(s * 0.5, mid + head);
        // The shape is laid out pointing left; the right arrow mirrors it about the middle. At
        // size 100 the point moves from x = 8 to x = 92.
        if (!left)
            for (QPointF &pt : shape)
                pt.setX(s - pt.x());
        p.setPen(QPen(colour.darker(140), 1));
        p.setBrush(colour);
        p.drawPolygon(shape);
    };
    switch (g) {
    case Glyph::ArrowLeft:
        arrow(true);
        break;
    case Glyph::ArrowRight:
        arrow(false);
        break;
    case Glyph::ArrowsUpDown: {
        const double mid = s / 2, w = s * 0.32;
        QPolygonF up, down;
        // At size 100 the upper triangle spans y = 6 to 42 and the lower one 58 to 94, which
        // leaves a gap of 16 between their bases.
        up << QPointF(mid, s * 0.06) << QPointF(mid + w, s * 0.42) << QPointF(mid - w, s * 0.42);
        down << QPointF(mid, s * 0.94) << QPointF(mid + w, s * 0.58) << QPointF(mid - w, s * 0.58);
        p.setPen(QPen(colour.darker(140), 1));
        p.setBrush(colour);
        p.drawPolygon(up);
        p.drawPolygon(down);
        break;
    }
    case Glyph::CheckMark: {
        QPen pen(colour, s * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath path;
        path.moveTo(s * 0.16, s * 0.52);
        path.lineTo(s * 0.40, s * 0.78);
        path.lineTo(s * 0.86, s * 0.20);
        p.drawPath(path);
        break;
    }
    case Glyph::Cross: {
        QPen pen(colour, s * 0.16, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(s * 0.2, s * 0.2), QPointF(s * 0.8, s * 0.8));
        p.drawLine(QPointF(s * 0.8, s * 0.2), QPointF(s * 0.2, s * 0.8));
        break;
    }
    }
    return pm;
}

QPushButton *picture_button(QWidget *parent, const QPixmap &picture, int left, int top, int width,
                            int height) {
    auto *b = new QPushButton(parent);
    b->setIcon(QIcon(picture));
    // Without this the style's default icon size would apply, and a larger picture would be scaled
    // down.
    b->setIconSize(picture.size());
    place(b, left, top, width, height);
    return pressed_by_return(b);
}

namespace {

// A count rather than a flag, so that SizeLabelsLater objects may nest: when an inner one ends,
// the count drops from 2 to 1 and labels still wait.
int g_later = 0;
// The dynamic property that marks a label as waiting for its first show. It is set together with
// the event filter and cleared together with it.
const char *const kSizeLater = "forms_sizeWhenShown";

// Sizes a label as it is first shown, before it is painted. (Not at its polish: showing a window
// polishes the windows it owns too, shown or not.)
class SizeWhenShown final : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // An invalid value removes the property, so later captions size the label at once
            // again.
            watched->setProperty(kSizeLater, QVariant());
            static_cast<QLabel *>(watched)->adjustSize();
        }
        // The event goes on to the label, which must still handle its own show.
        return false;
    }
};

} // namespace

// A waiting label stays so after the last SizeLabelsLater is gone, until it is shown; captions set
// meanwhile cost no measuring. A label already visible is sized at once, as no first show would
// come to do it.
void size_to_caption(QLabel *label) {
    if (label->property(kSizeLater).isValid())
        return; // sized as it is shown, with the caption it has then
    if (g_later > 0 && !label->isVisible()) {
        // One filter serves all labels: it keeps no state of its own and works on whichever label
        // the event is for.
        static SizeWhenShown sizer;
        label->setProperty(kSizeLater, true);
        label->installEventFilter(&sizer);
        return;
    }
    label->adjustSize();
}

SizeLabelsLater::SizeLabelsLater() {
    ++g_later;
}

SizeLabelsLater::~SizeLabelsLater() {
    --g_later;
}

} // namespace forms
