#include "forms/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <typeinfo>

namespace forms {

namespace {

// A top-level window of the program's own class.
class WindowAccessible final : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// A panel that group_by gave a heading.
constexpr const char *kGroupProperty = "forms_group";

// Answers for the suite's own classes. Inside ~QWidget an object's class reads as QWidget, so a window
// being destroyed is never given a new interface here (Qt's own factory leaves it alone then too).
QAccessibleInterface *factory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("QWidget") && widget->isWindow() && typeid(*widget) != typeid(QWidget))
        return new WindowAccessible(widget);
    if (className == QLatin1String("QFrame") && widget->property(kGroupProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

} // namespace

void install_accessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void name_by(QWidget *control, const QLabel *label) {
    control->setAccessibleName(label->text());
}

void group_by(QWidget *panel, const QLabel *heading) {
    panel->setProperty(kGroupProperty, true);
    panel->setAccessibleName(heading->text());
}

} // namespace forms
