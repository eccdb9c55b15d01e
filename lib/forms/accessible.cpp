#include "forms/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <map>
#include <typeinfo>
#include <utility>

#include "forms/grid.h"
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

class GridTable;

// One cell of a string grid. Its name is its text; a cell of the heading row or column is a column
// or row header.
class GridCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    GridCell(StringGrid *grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

    bool isValid() const override { return grid_ && col_ < grid_->colCount() && row_ < grid_->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        return QAccessible::queryAccessibleInterface(grid_.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name || t == QAccessible::Value)
            return grid_->cell(col_, row_);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = grid_->cellRect(col_, row_);
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override {
        if (!isValid())
            return QAccessible::Cell;
        const bool headingRow = row_ == grid_->headingRow(), headingCol = col_ == grid_->headingCol();
        if (headingRow && !headingCol)
            return QAccessible::ColumnHeader;
        if (headingCol && !headingRow)
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = s.selectable = s.editable = true;
        s.selected = isSelected();
        s.focused = s.selected && grid_->hasFocus() && !grid_->editorMode();
        const QRect r = grid_->cellRect(col_, row_);
        s.invisible = r.isEmpty() || !grid_->isVisible();
        s.offscreen = s.invisible || !grid_->viewport()->rect().intersects(r);
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this)
                                                    : nullptr;
    }

    bool isSelected() const override { return isValid() && grid_->col() == col_ && grid_->row() == row_; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

  private:
    QPointer<StringGrid> grid_;
    int col_, row_;
};

// A string grid as a table: its cells are its children, row by row. The cell editor, while open,
// has the focus. No row or column can be selected as a whole: the grid selects one cell.
class GridTable final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridTable(StringGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridTable() override {
        for (const auto &[place, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
    }

    StringGrid *grid() const { return static_cast<StringGrid *>(widget()); }

    int childCount() const override { return grid()->colCount() * grid()->rowCount(); }
    QAccessibleInterface *child(int index) const override {
        const int cols = grid()->colCount();
        if (index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / cols, index % cols);
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child || child->parent() != this)
            return -1;
        auto *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
        return cell ? cell->rowIndex() * grid()->colCount() + cell->columnIndex() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        int col = 0, row = 0;
        if (!grid()->cellAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)), col, row))
            return nullptr;
        return cellAt(row, col);
    }
    QAccessibleInterface *focusChild() const override {
        if (grid()->editorMode())
            return QAccessible::queryAccessibleInterface(grid()->editor());
        if (grid()->hasFocus())
            return cellAt(grid()->row(), grid()->col());
        return nullptr;
    }
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override {
        if (row < 0 || column < 0 || row >= grid()->rowCount() || column >= grid()->colCount())
            return nullptr;
        auto it = cells_.find({column, row});
        if (it == cells_.end()) {
            auto *cell = new GridCell(grid(), column, row);
            it = cells_.emplace(std::pair{column, row}, QAccessible::registerAccessibleInterface(cell)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int selectedCellCount() const override { return childCount() > 0 ? 1 : 0; }
    QList<QAccessibleInterface *> selectedCells() const override {
        if (QAccessibleInterface *cell = cellAt(grid()->row(), grid()->col()))
            return {cell};
        return {};
    }
    QString columnDescription(int column) const override {
        return grid()->headingRow() >= 0 ? grid()->cell(column, grid()->headingRow()) : QString();
    }
    QString rowDescription(int row) const override {
        return grid()->headingCol() >= 0 ? grid()->cell(grid()->headingCol(), row) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->colCount(); }
    int rowCount() const override { return grid()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

  private:
    // Cells are made when first asked for and kept, by place, for the table's life (a cell beyond a
    // shrunken grid reads as invalid).
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// A heading cell has no headings of its own.
bool is_heading(const StringGrid &grid, int col, int row) {
    return row == grid.headingRow() || col == grid.headingCol();
}

QList<QAccessibleInterface *> GridCell::columnHeaderCells() const {
    if (!isValid() || grid_->headingRow() < 0 || is_heading(*grid_, col_, row_))
        return {};
    QAccessibleInterface *table = parent();
    QAccessibleInterface *heading = table && table->tableInterface()
                                        ? table->tableInterface()->cellAt(grid_->headingRow(), col_)
                                        : nullptr;
    return heading ? QList<QAccessibleInterface *>{heading} : QList<QAccessibleInterface *>{};
}

QList<QAccessibleInterface *> GridCell::rowHeaderCells() const {
    if (!isValid() || grid_->headingCol() < 0 || is_heading(*grid_, col_, row_))
        return {};
    QAccessibleInterface *table = parent();
    QAccessibleInterface *heading = table && table->tableInterface()
                                        ? table->tableInterface()->cellAt(row_, grid_->headingCol())
                                        : nullptr;
    return heading ? QList<QAccessibleInterface *>{heading} : QList<QAccessibleInterface *>{};
}

// Answers for the suite's own classes. Inside ~QWidget an object's class reads as QWidget, so a window
// being destroyed is never given a new interface here (Qt's own factory leaves it alone then too).
QAccessibleInterface *factory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("forms::StringGrid"))
        return new GridTable(static_cast<StringGrid *>(widget));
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

void group_by(QWidget *panel, const QLabel *heading) {
    panel->setProperty(kGroupProperty, true);
    panel->setAccessibleName(heading->text());
}

void announce_current_cell(StringGrid *grid) {
    if (!QAccessible::isActive() || !grid->hasFocus() || grid->editorMode())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleInterface *cell = table && table->tableInterface()
                                     ? table->tableInterface()->cellAt(grid->row(), grid->col())
                                     : nullptr;
    if (!cell)
        return;
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace forms
