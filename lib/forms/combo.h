#pragma once
// An editable drop-down combo box: free text plus a list to choose from, no
// completion while typing, nothing added to the list by Enter. OnChange runs through the guard on every
// edit of the text (each keystroke, deletion, paste) and on every choice from the list, the same item
// chosen again included. Text and items set by the program raise nothing, and so does focus leaving the
// box or Enter with a text that matches an item.
#include <QComboBox>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

class ComboItems;

class ComboBox : public QComboBox {
  public:
    ComboBox(QWidget *parent, int left, int top, int width, int height = 21, const QStringList &items = {},
             std::optional<QFont> font = std::nullopt);

    QString text() const { return currentText(); }
    void setText(const QString &text);

    QStringList items() const;
    // Replaces the list; the text stays as it was.
    void setItems(const QStringList &items);
    // Appends one item (duplicates allowed); the text stays.
    void addListItem(const QString &item);
    // Appends many (UTF-8) at once, as a long file's symbols; the text stays.
    void addListItems(const std::vector<std::string> &items);

    std::function<void()> OnChange;

  private:
    ComboItems *items_; // the list, kept compact
    void textEdited();
    void chosen();
    bool changedSinceChoice_ = false;
    bool settingText_ = false;
};

} // namespace forms
