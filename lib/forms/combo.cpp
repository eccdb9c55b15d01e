#include "forms/combo.h"

#include <QLineEdit>
#include <QTimer>

#include "forms/controls.h"
#include "forms/guard.h"

namespace forms {

ComboBox::ComboBox(QWidget *parent, int left, int top, int width, int height, const QStringList &items,
                   std::optional<QFont> f)
    : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // what is typed stays as typed
    setDuplicatesEnabled(true);
    if (f)
        setFont(*f);
    place(this, left, top, width, height);
    setItems(items);
    setText(QString());
    // Qt picks the item that matches the typed text when the edit loses focus or takes Enter, and
    // announces it as a choice; that is no choice of the user's and raises nothing here. (It would
    // also run the handler while the window is being destroyed, as focus leaves it.)
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &) { textEdited(); });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { chosen(); });
}

void ComboBox::setText(const QString &text) {
    settingText_ = true;
    setEditText(text);
    settingText_ = false;
}

QStringList ComboBox::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.push_back(itemText(i));
    return out;
}

void ComboBox::setItems(const QStringList &list) {
    const QString kept = currentText();
    settingText_ = true;
    clear();
    addItems(list);
    setCurrentIndex(-1);
    setEditText(kept);
    settingText_ = false;
}

void ComboBox::addListItem(const QString &item) {
    const QString kept = currentText();
    settingText_ = true;
    addItem(item);
    if (currentText() != kept)
        setEditText(kept);
    settingText_ = false;
}

void ComboBox::textEdited() {
    if (settingText_)
        return;
    // A choice changes the text first and is announced right after, in the same event: the choice
    // then raises no second change. The mark is cleared once this event is over, and only after the
    // handler has returned, so that a box the handler opens cannot clear it too early.
    changedSinceChoice_ = true;
    if (OnChange)
        guard([this] { OnChange(); });
    QTimer::singleShot(0, this, [this] { changedSinceChoice_ = false; });
}

void ComboBox::chosen() {
    if (settingText_)
        return;
    if (changedSinceChoice_) {
        changedSinceChoice_ = false;
        return; // announced already by the change of the text
    }
    if (OnChange)
        guard([this] { OnChange(); });
}

} // namespace forms
