#include "forms/list_view.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "forms/controls.h"
#include "forms/guard.h"

namespace forms {

// The most characters of a cell that are drawn: more than any column can show. Laying out a text of
// megabytes (one stray line of a large file) froze every paint for seconds; the row keeps its text.
constexpr qsizetype kMaxDrawnChars = 4096;

QString drawn_cell_text(const QString &text) {
    if (text.size() <= kMaxDrawnChars)
        return text;
    qsizetype keep = kMaxDrawnChars;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;                             // a character of two UTF-16 units is kept whole or not at all
    return text.left(keep) + QChar(0x2026); // marked as cut, should a column ever be that wide
}

// Paints each cell in the text colour its row was given, without a focus frame of its own (the
// whole row is the selection).
class ListViewDelegate : public QStyledItemDelegate {
  public:
    explicit ListViewDelegate(ListView *view) : QStyledItemDelegate(view), view_(view) {}

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = drawn_cell_text(option->text);
        option->palette.setColor(QPalette::Text, view_->paint_colour(index.row()));
        option->state &= ~QStyle::State_HasFocus;
    }

  private:
    ListView *view_;
};

// The rows of a ListView as Qt's views and the accessibility tree ask for them: a count, a text per
// cell from the list's owner, and the headings.
class ListModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(headings_.size());
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ || !text_)
            return QVariant();
        return text_(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= headings_.size())
            return QVariant();
        return headings_.at(section);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }

    void add_heading(const QString &caption) {
        const int at = int(headings_.size());
        beginInsertColumns(QModelIndex(), at, at);
        headings_ << caption;
        endInsertColumns();
    }
    QString heading(int column) const {
        return column >= 0 && column < headings_.size() ? headings_.at(column) : QString();
    }

    void reset(int rows, ListView::CellText text) {
        beginResetModel();
        rows_ = std::max(rows, 0);
        text_ = std::move(text);
        endResetModel();
    }
    void append_row() {
        beginInsertRows(QModelIndex(), rows_, rows_);
        ++rows_;
        endInsertRows();
    }
    void replace(int first, int removed, int inserted) {
        first = std::clamp(first, 0, rows_);
        removed = std::clamp(removed, 0, rows_ - first);
        inserted = std::max(inserted, 0);
        const int same = std::min(removed, inserted);
        if (removed > same) {
            beginRemoveRows(QModelIndex(), first + same, first + removed - 1);
            rows_ -= removed - same;
            endRemoveRows();
        }
        if (inserted > same) {
            beginInsertRows(QModelIndex(), first + same, first + inserted - 1);
            rows_ += inserted - same;
            endInsertRows();
        }
        if (same > 0 && !headings_.isEmpty())
            dataChanged(index(first, 0), index(first + same - 1, int(headings_.size()) - 1));
    }

  private:
    QStringList headings_;
    int rows_ = 0;
    ListView::CellText text_;
};

ListView::ListView(QWidget *parent, int left, int top, int width, int height)
    : QTableView(parent), model_(new ListModel(this)) {
    setModel(model_);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setSectionsClickable(false); // a heading does nothing when clicked
    header()->setSectionsMovable(false);
    header()->setHighlightSections(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItemDelegate(new ListViewDelegate(this));
    use_classic_colours(this); // the rows' own text colours stand on its white
    fit_row_height();
    place(this, left, top, width, height);
}

// Every row is as high as one line of the list's font in an item of its style.
void ListView::fit_row_height() {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Xg");
    const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    verticalHeader()->setDefaultSectionSize(std::max(size.height(), 1));
}

void ListView::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit_row_height();
}

void ListView::addColumn(const QString &caption, int width) {
    model_->add_heading(caption);
    setColumnWidth(columnCount() - 1, width);
}

int ListView::columnCount() const {
    return model_->columnCount();
}

QString ListView::heading(int column) const {
    return model_->heading(column);
}

void ListView::setRows(int rows, CellText text) {
    own_.clear();
    model_->reset(rows, std::move(text));
}

void ListView::replaceRows(int first, int removed, int inserted) {
    model_->replace(first, removed, inserted);
}

void ListView::clearRows() {
    own_.clear();
    model_->reset(0, [this](int row, int column) {
        return row < int(own_.size()) ? own_[std::size_t(row)].value(column) : QString();
    });
}

int ListView::addRow(const QStringList &cells) {
    if (own_.empty())
        clearRows(); // from now on the list holds its rows
    own_.push_back(cells);
    model_->append_row();
    return rowCount() - 1;
}

int ListView::rowCount() const {
    return model_->rowCount();
}

QString ListView::cell(int row, int col) const {
    return model_->data(model_->index(row, col), Qt::DisplayRole).toString();
}

QRect ListView::rowRect(int row) const {
    QRect rect;
    for (int c = 0; c < columnCount(); ++c)
        rect |= visualRect(model_->index(row, c));
    return rect;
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

QColor ListView::paint_colour(int row) const {
    if (row != paintedRow_) {
        paintedRow_ = row;
        paintedColour_ = rowTextColour(row);
    }
    return paintedColour_;
}

// Qt's view scrolls the pressed cell into view once the double-click time and 100 ms have passed
// after a click, and paints it again then even where no scrolling was needed: a second paint of the
// same picture half a second after every click on a row.
void ListView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (hint == EnsureVisible && index.isValid() && viewport()->rect().contains(visualRect(index)))
        return;
    QTableView::scrollTo(index, hint);
}

void ListView::paintEvent(QPaintEvent *event) {
    paintedRow_ = -1; // each paint asks each row it draws once
    QTableView::paintEvent(event);
    paintedRow_ = -1;
}

} // namespace forms
