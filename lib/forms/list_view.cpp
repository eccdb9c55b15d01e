#include "forms/list_view.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "forms/controls.h"
#include "forms/deferred.h"

namespace forms {

// The most characters of a cell that are drawn: more than any column can show. Laying out a text of
// megabytes (one stray line of a large file) froze every paint for seconds; the row keeps its text.
constexpr qsizetype kMaxDrawnChars = 4096;

QString drawn_cell_text(const QString &text) {
    if (text.size() <= kMaxDrawnChars)
        return text;
    qsizetype keep = kMaxDrawnChars;
    if (text.at(keep - 1).isHighSurrogate())
        --keep; // a character of two UTF-16 units is kept whole or not at all
    return text.left(keep) + QChar(0x2026); // marked as cut, should a column ever be that wide
}

// Paints each cell in the text colour its row was given.
class ListViewDelegate : public QStyledItemDelegate {
  public:
    explicit ListViewDelegate(ListView *view) : QStyledItemDelegate(view), view_(view) {}

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = drawn_cell_text(option->text);
        if (view_->paintingColour_.isValid())
            option->palette.setColor(QPalette::Text, view_->paintingColour_);
    }

  private:
    ListView *view_;
};

ListView::ListView(QWidget *parent, int left, int top, int width, int height) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(false); // a heading does nothing when clicked
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    setColumnCount(0);
    setItemDelegate(new ListViewDelegate(this));
    use_classic_colours(this); // the rows' own text colours stand on its white
    place(this, left, top, width, height);
}

void ListView::addColumn(const QString &caption, int width) {
    QStringList labels;
    for (int c = 0; c < columns_; ++c)
        labels << headerItem()->text(c);
    labels << caption;
    ++columns_;
    setColumnCount(columns_);
    setHeaderLabels(labels);
    setColumnWidth(columns_ - 1, width);
}

void ListView::clearRows() {
    clear();
}

int ListView::addRow(const QStringList &cells) {
    auto *item = new QTreeWidgetItem(cells);
    addTopLevelItem(item);
    return topLevelItemCount() - 1;
}

int ListView::rowCount() const {
    return topLevelItemCount();
}

QString ListView::cell(int row, int col) const {
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(col) : QString();
}

QColor ListView::normalTextColour() const {
    return palette().color(QPalette::Text);
}

QColor ListView::rowTextColour(int row) const {
    QColor colour = normalTextColour();
    if (OnCustomDrawItem) {
        QColor chosen = colour;
        if (deferred_guard([&] { OnCustomDrawItem(row, chosen); }) && chosen.isValid())
            colour = chosen;
    }
    return colour;
}

void ListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const {
    paintingColour_ = rowTextColour(index.row()); // once per row, for all its columns
    QTreeWidget::drawRow(painter, option, index);
    paintingColour_ = QColor();
}

} // namespace forms
