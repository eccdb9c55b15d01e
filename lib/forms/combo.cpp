#include "forms/combo.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <QTimer>

#include "forms/controls.h"
#include "forms/guard.h"

namespace forms {

// The items of a combo box's list one after another in one UTF-8 text, with where each ends: a box
// that lists every symbol of a long log holds 100,000 items, and the default model makes an object
// of several hundred bytes of each. An item's text is made when the list shows it or it is asked for.
class ComboItems : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(ends_.size());
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return item(index.row());
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (!index.isValid() || index.row() >= rowCount() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return false;
        replace(index.row(), value.toString().toStdString());
        dataChanged(index, index);
        return true;
    }
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || row > rowCount() || count <= 0)
            return false;
        beginInsertRows(parent, row, row + count - 1);
        ends_.insert(ends_.begin() + row, std::size_t(count), start(row)); // empty items
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        const std::size_t from = start(row), to = ends_[std::size_t(row + count - 1)];
        text_.erase(from, to - from);
        ends_.erase(ends_.begin() + row, ends_.begin() + row + count);
        for (std::size_t k = std::size_t(row); k < ends_.size(); ++k)
            ends_[k] -= to - from;
        endRemoveRows();
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }

    QString item(int row) const {
        const std::size_t from = start(row);
        return QString::fromUtf8(text_.data() + from, qsizetype(ends_[std::size_t(row)] - from));
    }
    QStringList items() const {
        QStringList out;
        out.reserve(rowCount());
        for (int k = 0; k < rowCount(); ++k)
            out << item(k);
        return out;
    }
    void set_items(const QStringList &items) {
        beginResetModel();
        text_.clear();
        ends_.clear();
        ends_.reserve(std::size_t(items.size()));
        for (const QString &item : items) {
            text_ += item.toStdString();
            ends_.push_back(text_.size());
        }
        endResetModel();
    }
    void append(const std::vector<std::string> &items) {
        if (items.empty())
            return;
        const int first = rowCount();
        beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
        std::size_t size = text_.size();
        for (const std::string &item : items)
            size += item.size();
        text_.reserve(size);
        ends_.reserve(ends_.size() + items.size());
        for (const std::string &item : items) {
            text_ += item;
            ends_.push_back(text_.size());
        }
        endInsertRows();
    }

  private:
    std::size_t start(int row) const { return row == 0 ? 0 : ends_[std::size_t(row - 1)]; }
    void replace(int row, const std::string &text) {
        const std::size_t from = start(row), old = ends_[std::size_t(row)] - from;
        text_.replace(from, old, text);
        for (std::size_t k = std::size_t(row); k < ends_.size(); ++k)
            ends_[k] = ends_[k] - old + text.size();
    }
    std::string text_;
    std::vector<std::size_t> ends_; // item k ends where item k + 1 starts
};

ComboBox::ComboBox(QWidget *parent, int left, int top, int width, int height, const QStringList &items,
                   std::optional<QFont> f)
    : QComboBox(parent), items_(new ComboItems(this)) {
    setModel(items_);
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
    if (model() == items_)
        return items_->items();
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.push_back(itemText(i));
    return out;
}

void ComboBox::setItems(const QStringList &list) {
    const QString kept = currentText();
    settingText_ = true;
    if (model() == items_) {
        items_->set_items(list); // at once, not item by item
    } else {
        clear();
        addItems(list);
    }
    setCurrentIndex(-1);
    setEditText(kept);
    settingText_ = false;
}

void ComboBox::addListItems(const std::vector<std::string> &items) {
    const QString kept = currentText();
    settingText_ = true;
    if (model() == items_) {
        items_->append(items);
    } else {
        for (const std::string &item : items)
            addItem(QString::fromStdString(item));
    }
    if (currentText() != kept)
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
