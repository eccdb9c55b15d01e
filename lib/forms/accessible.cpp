/*
 * Supplies the role, name and state that a screen reader gets for string grids, the program's own
 * windows and headed panels. Once the factory is installed, Qt calls it when a widget's interface
 * is first needed, and a null answer leaves the widget to Qt's own. For a grid the answer is a
 * table that makes its cells on demand. Table and cells read sizes, texts and selection from the
 * live grid at each call, so there is no copy to keep in step. The focus announcement finds the
 * current cell through the same table, so a reader meets the same cell object either way.
 */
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

namespace forms {

namespace {

// A top-level window of the program's own class.
class WindowAccessible final : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// A panel that group_by gave a heading.
constexpr const char *kGroupProperty = "forms_group";

class GridTable;

// One cell of a string grid. Its name is its text; a cell of the heading row or column is a column
// or row header.
class GridCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    // The column comes first here, as in the grid's own calls, while the table interface's cellAt
    // takes the row first.
    GridCell(StringGrid *grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

    // The place is fixed but the grid is not: after a cut from 10 rows to 5, the cell of row 7 is
    // invalid, and it is valid again if the grid grows back. The other methods test this before
    // they touch the grid's contents.
    bool isValid() const override { return grid_ && col_ < grid_->colCount() && row_ < grid_->rowCount(); }
    // A cell is no QObject, so Qt can't find it through one; the table has to register it and keep
    // its id.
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
        // Cell rectangles are in viewport coordinates, while a reader expects screen coordinates;
        // childAt goes the opposite way.
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override {
        if (!isValid())
            return QAccessible::Cell;
        // With heading row 0 and heading column 0, column 3 of row 0 is a column header and column
        // 0 of row 2 a row header. The corner, being both, stays a plain cell. A negative heading
        // index matches no cell.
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
        // While the editor is open the cell gives up the focus, in agreement with the table's
        // focusChild, so that two objects don't claim it at once.
        s.focused = s.selected && grid_->hasFocus() && !grid_->editorMode();
        const QRect r = grid_->cellRect(col_, row_);
        s.invisible = r.isEmpty() || !grid_->isVisible();
        // A cell partly scrolled out still intersects the viewport and counts as on screen.
        s.offscreen = s.invisible || !grid_->viewport()->rect().intersects(r);
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override {
        // The cast must come before the conversion to void: the table cell base lies at another
        // address within the object than the first base.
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
    // Becomes null when the grid is destroyed, so a cell that outlives it turns invalid instead of
    // reaching a dead widget.
    QPointer<StringGrid> grid_;
    int col_, row_;
};

// A string grid as a table: its cells are its children, row by row. The cell editor, while open,
// has the focus. No row or column can be selected as a whole: the grid selects one cell.
class GridTable final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridTable(StringGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // Registered cells belong to Qt's accessibility cache, and having no QObject they don't go
    // with the grid; deleting by id frees each cell and its entry.
    ~GridTable() override {
        for (const auto &[place, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
    }

    StringGrid *grid() const { return static_cast<StringGrid *>(widget()); }

    int childCount() const override { return grid()->colCount() * grid()->rowCount(); }
    QAccessibleInterface *child(int index) const override {
        const int cols = grid()->colCount();
        // This also guards the division: with no columns childCount is 0, so every index is turned
        // away before cols divides it.
        if (index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / cols, index % cols);
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child || child->parent() != this)
            return -1;
        auto *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
        // The inverse of child: with 4 columns, row 2 and column 1 give 2 * 4 + 1 = 9, and
        // child(9) gives back row 9 / 4 = 2 and column 9 % 4 = 1.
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
        // The key is (column, row), the reverse of the argument order; both the lookup and the
        // insertion must keep to it.
        auto it = cells_.find({column, row});
        if (it == cells_.end()) {
            auto *cell = new GridCell(grid(), column, row);
            it = cells_.emplace(std::pair{column, row}, QAccessible::registerAccessibleInterface(cell)).first;
        }
        // The map holds ids, not pointers, so the interface is looked up afresh at each call.
        return QAccessible::accessibleInterface(it->second);
    }
    int selectedCellCount() const override { return childCount() > 0 ? 1 : 0; }
    QList<QAccessibleInterface *> selectedCells() const override {
        // If the grid's current position is out of range, cellAt gives null and the list is empty.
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
    // Nothing needs updating here: cells are kept by place and hold no text.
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

// For column 3, row 5 under heading row 0 this gives the cell at row 0, column 3. Going through
// the table yields the registered cell that child would also return, not a second object for the
// same place.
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
    // Qt tries a widget's class name and then its base classes' names, so QWidget also comes up
    // for derived windows that no earlier name settled. The typeid test compares the real C++
    // type, which leaves plain QWidget windows to Qt.
    if (className == QLatin1String("QWidget") && widget->isWindow() && typeid(*widget) != typeid(QWidget))
        return new WindowAccessible(widget);
    if (className == QLatin1String("QFrame") && widget->property(kGroupProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Grouping);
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

// The text is copied at the call; if the caption changes later, the control keeps the old name
// until this is called again.
void name_by(QWidget *control, const QLabel *label) {
    control->setAccessibleName(label->text());
}

// The factory looks at the mark on QFrame panels only; another kind of panel gets just the name.
// Set it before a reader first asks for the panel, since the role is fixed when the interface is
// made.
void group_by(QWidget *panel, const QLabel *heading) {
    panel->setProperty(kGroupProperty, true);
    panel->setAccessibleName(heading->text());
}

void announce_current_cell(StringGrid *grid) {
    // Without an active reader no table or cells are built. With the editor open the focus is the
    // editor's, and announcing the cell would draw the reader away from it.
    if (!QAccessible::isActive() || !grid->hasFocus() || grid->editorMode())
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleInterface *cell = table && table->tableInterface()
                                     ? table->tableInterface()->cellAt(grid->row(), grid->col())
                                     : nullptr;
    if (!cell)
        return;
    // The event is made from the interface because the cell has no QObject to name; it can live on
    // the stack, as it is used only during the call below.
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace forms
