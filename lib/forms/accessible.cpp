#include "forms/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <typeinfo>
#include <utility>

#include "forms/label.h"

namespace forms {

namespace {

// A top-level window of the program's own class.
class WindowAccessible final : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// A panel that group_by gave a heading.
constexpr const char *kGroupProperty = "forms_group";
// A label whose caption names a control (name_by), and one left out as part of a word (read_as_one).
constexpr const char *kNamesProperty = "forms_names";
constexpr const char *kPartProperty = "forms_partOfWord";

// A label that acts as a button: a press action (a left click), and "show menu" where a right-button
// press does something. Focusable, since it is a keyboard stop.
class LabelButton final : public QAccessibleWidget {
  public:
    explicit LabelButton(Label *label) : QAccessibleWidget(label, QAccessible::Button) {}
    Label *label() const { return static_cast<Label *>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = label()->accessibleName();
            return name.isEmpty() ? label()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (label()->OnMouseDown)
            names << showMenuAction();
        return names << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action == pressAction())
            label()->click();
        else if (action == showMenuAction() && label()->OnMouseDown)
            label()->rightClick();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString &action) const override {
        if (action == pressAction())
            return {QStringLiteral("Space")};
        if (action == showMenuAction())
            return {QStringLiteral("Shift+F10")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// A label left out of what a reader reads: the first of its word reads for it.
class WordPart final : public QAccessibleWidget {
  public:
    explicit WordPart(QWidget *label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// Answers for the suite's own classes. Inside ~QWidget an object's class reads as QWidget, so a window
// being destroyed is never given a new interface here (Qt's own factory leaves it alone then too).
QAccessibleInterface *factory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("QWidget") && widget->isWindow() && typeid(*widget) != typeid(QWidget))
        return new WindowAccessible(widget);
    if (className == QLatin1String("forms::Label")) {
        if (auto *label = static_cast<Label *>(widget); label->keyStop())
            return new LabelButton(label);
        if (widget->property(kPartProperty).toBool())
            return new WordPart(widget);
    }
    // Qt reads a plain frame as a border, which a desktop reader calls a frame, as it calls a window.
    if (className == QLatin1String("QFrame"))
        return new QAccessibleWidget(widget, widget->property(kGroupProperty).toBool() ? QAccessible::Grouping
                                                                                       : QAccessible::Pane);
    return nullptr;
}

} // namespace

// Qt keeps the first interface it makes for a widget, so this has to run before any widget here is
// asked for one.
void install_accessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void name_by(QWidget *control, const QLabel *label) {
    control->setAccessibleName(label->text());
    const_cast<QLabel *>(label)->setProperty(kNamesProperty, QVariant::fromValue(QPointer<QWidget>(control)));
}

void caption_changed(QLabel *label) {
    const QVariant named = label->property(kNamesProperty);
    if (!named.isValid())
        return;
    if (QWidget *control = named.value<QPointer<QWidget>>())
        control->setAccessibleName(label->text());
}

void renew_interface(QWidget *widget) {
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void read_as_one(const std::vector<QLabel *> &parts) {
    QString word;
    for (const QLabel *part : parts)
        word += part->text();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        parts[i]->setProperty(kPartProperty, true);
        renew_interface(parts[i]);
    }
    if (!parts.empty())
        parts.front()->setAccessibleName(word);
}

// The factory looks at the mark on QFrame panels only; another kind of panel gets just the name.
// Set it before a reader first asks for the panel, since the role is fixed when the interface is
// made.
void group_by(QWidget *panel, const QLabel *heading) {
    panel->setProperty(kGroupProperty, true);
    panel->setAccessibleName(heading->text());
}

} // namespace forms
