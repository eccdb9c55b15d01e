// What a screen reader reads through Qt's accessibility interfaces: windows as windows, fields by the
// labels beside them, charts by their titles, and the string grid as a table of cells.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include <vector>

#include "forms/accessible.h"
#include "forms/chart.h"
#include "forms/controls.h"
#include "forms/grid.h"
#include "forms/label.h"
#include "forms/testing.h"

namespace {

using forms::testing::accessible;
using forms::testing::accessible_name;
using forms::testing::accessible_role;

// A plain QWidget that stands for a window by having no parent. With no Q_OBJECT its meta-object
// is still QWidget's, so Qt sees the same class name for it as for the child panel made below.
struct AWindow : QWidget {};

TEST(Accessible, WindowsReadAsWindowsAndTheirPartsAsBefore) {
    AWindow window;
    auto *panel = new QWidget(&window);
    auto *frame = forms::panel(&window, 0, 0, 10, 10);
    // A QMainWindow without a parent is checked too, so that the window role does not hang on the
    // test's own class.
    QMainWindow main;
    window.setWindowTitle("Board");
    EXPECT_EQ(accessible_role(&window), QAccessible::Window);
    EXPECT_EQ(accessible_name(&window), "Board");
    EXPECT_EQ(accessible_role(panel), QAccessible::Client);
    EXPECT_EQ(accessible_role(frame), QAccessible::Pane) << "a panel, not a window";
    EXPECT_EQ(accessible_role(&main), QAccessible::Window);
}

TEST(Accessible, AFieldIsNamedByTheCaptionBesideItAsShown) {
    AWindow window;
    // In a caption "&&" stands for one shown ampersand. The field must take its name from the
    // shown form, not from the doubled source text.
    QLabel *label = forms::auto_label(&window, "Copy && paste here:", 0, 0, window.font());
    QLineEdit *field = forms::edit(&window, "", 0, 20, 100);
    forms::name_by(field, label);
    EXPECT_EQ(accessible_name(field), "Copy & paste here:");
    EXPECT_EQ(label->text(), "Copy & paste here:") << "the caption shows as before";
    EXPECT_EQ(accessible_role(field), QAccessible::EditableText);
}

TEST(Accessible, AChartReadsByItsTitleUnlessNamed) {
    AWindow window;
    auto *chart = new forms::Chart(&window);
    chart->setTitle("Sum results");
    EXPECT_EQ(accessible_role(chart), QAccessible::Chart);
    EXPECT_EQ(accessible_name(chart), "Sum results");
    chart->setAccessibleName("Running sum");
    EXPECT_EQ(accessible_name(chart), "Running sum");
}

class AccessibleGrid : public ::testing::Test {
  protected:
    // Each cell holds "column/row", so a test can tell from the text alone which cell it reached.
    // The grid's own calls take the column first, while Qt's cellAt() takes the row first:
    // cellAt(2, 1) is column 1 of row 2 and reads "1/2".
    AccessibleGrid() {
        grid.setColCount(3);
        grid.setRowCount(4);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 4; ++r)
                grid.setCell(c, r, QString("%1/%2").arg(c).arg(r));
        grid.resize(300, 200);
        grid.show();
    }
    // Asks for the interface afresh at each call and gives null when the grid has none, so a test
    // can assert on it instead of crashing.
    QAccessibleTableInterface *table() {
        QAccessibleInterface *iface = accessible(&grid);
        return iface ? iface->tableInterface() : nullptr;
    }
    forms::StringGrid grid;
};

TEST_F(AccessibleGrid, WithoutHeadingsItIsATableOfPlainCells) {
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(accessible_role(&grid), QAccessible::Table);
    EXPECT_EQ(table()->rowCount(), 4);
    EXPECT_EQ(table()->columnCount(), 3);
    QAccessibleInterface *cell = table()->cellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "1/2");
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    // With no headings set, a cell has no header cells at all. The first row and column are not
    // taken for headings by default.
    EXPECT_TRUE(cell->tableCellInterface()->rowHeaderCells().isEmpty());
    EXPECT_TRUE(cell->tableCellInterface()->columnHeaderCells().isEmpty());
    EXPECT_EQ(table()->columnDescription(1), "");
    EXPECT_EQ(table()->cellAt(2, 1), cell) << "one interface per cell";
    // The interface fetched before the change is asked again after it, so it has to read the
    // grid's present text and not a copy taken when it was made.
    grid.setCell(1, 2, "typed");
    EXPECT_EQ(cell->text(QAccessible::Name), "typed");
}

TEST_F(AccessibleGrid, HeadingsNameTheRowsAndColumns) {
    // Row 0 becomes the heading row and column 1 the heading column. Column 0 stays an ordinary
    // column to the left of the headings, which shows that the heading column need not be the
    // first.
    grid.setHeadings(0, 1);
    // The cell at row 3, column 2 finds its row header in column 1 of the same row, "1/3", and its
    // column header in row 0 of the same column, "2/0".
    QAccessibleTableCellInterface *cell = table()->cellAt(3, 2)->tableCellInterface();
    ASSERT_EQ(cell->rowHeaderCells().size(), 1);
    EXPECT_EQ(cell->rowHeaderCells()[0]->text(QAccessible::Name), "1/3");
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    EXPECT_EQ(cell->columnHeaderCells()[0]->text(QAccessible::Name), "2/0");
    EXPECT_EQ(table()->cellAt(0, 2)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(table()->cellAt(3, 1)->role(), QAccessible::RowHeader);
    EXPECT_EQ(table()->cellAt(0, 1)->role(), QAccessible::Cell) << "where the headings meet";
    EXPECT_EQ(table()->rowDescription(3), "1/3");
    EXPECT_EQ(table()->columnDescription(2), "2/0");

    // setCurrent() takes the column first, so this is the same cell as cellAt(3, 2) above. The
    // open editor is named by the row heading, then the column heading.
    grid.setCurrent(2, 3);
    grid.showEditor();
    EXPECT_EQ(accessible_name(grid.editor()), "1/3, 2/0");
    grid.hideEditor();
    // This cell lies in the heading column. Its own cell interface lists it as its row's header,
    // but the editor opened on it gets no name from that.
    grid.setCurrent(1, 3);
    grid.showEditor();
    EXPECT_EQ(accessible_name(grid.editor()), "") << "a heading has no headings";
    grid.hideEditor();
}

// (The focus event that goes with it reaches a reader only while accessibility is active, which
// Qt's offscreen platform never is.)
TEST_F(AccessibleGrid, TheSelectedCellHasTheFocusWhileTheGridHasIt) {
    // A widget has the keyboard focus only in the active window, so the grid's window is made
    // active before setFocus().
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.setCurrent(2, 1);
    // The key moves the selection from column 2, row 1 to column 2, row 2. The checks below look
    // at both cells, the new one and the one left behind.
    QTest::keyClick(&grid, Qt::Key_Down);
    ASSERT_TRUE(grid.hasFocus());
    EXPECT_EQ(accessible(&grid)->focusChild(), table()->cellAt(2, 2));
    EXPECT_TRUE(table()->cellAt(2, 2)->state().focused);
    EXPECT_FALSE(table()->cellAt(1, 2)->state().selected);
    // Focus and selection are separate states: losing the focus takes the focused cell away from
    // the reader but leaves the cell selected.
    grid.clearFocus();
    EXPECT_EQ(accessible(&grid)->focusChild(), nullptr);
    EXPECT_TRUE(table()->cellAt(2, 2)->state().selected);
    EXPECT_FALSE(table()->cellAt(2, 2)->state().focused);
}

// A cell's text reads by characters and edits as typed: the grid stores the change and raises its
// set-edit-text event, a line break ending what goes in.
TEST_F(AccessibleGrid, ACellsTextReadsByCharactersAndEditsAsTyped) {
    // Every set-edit-text event is kept in order, with the column as x and the row as y, so the
    // test can compare the whole sequence and not just the last text.
    std::vector<std::pair<QPoint, QString>> edits;
    grid.OnSetEditText = [&](int c, int r, const QString &v) { edits.push_back({QPoint(c, r), v}); };
    QAccessibleInterface *cell = table()->cellAt(2, 1);
    QAccessibleTextInterface *text = cell->textInterface();
    QAccessibleEditableTextInterface *editable = cell->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(text->characterCount(), 3);
    // An end of -1 means up to the end of the text. Otherwise the end is exclusive, so (1, 2) is
    // the single character at offset 1.
    EXPECT_EQ(text->text(0, -1), "1/2");
    EXPECT_EQ(text->text(1, 2), "/");
    // Both start at -1, which is no valid offset here, so the comparison below also proves that
    // the call filled them in.
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), "2");
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(2, 3));
    EXPECT_TRUE(cell->rect().contains(text->characterRect(0)));
    // QRect::right() is the last pixel inside the rectangle, so this lets the first character
    // reach the left edge of the second by one pixel at most.
    EXPECT_LT(text->characterRect(0).right(), text->characterRect(1).left() + 1);

    // Offset 3 is the end of "1/2". Only "x" goes in, because the line break ends the insertion
    // and "lost" is dropped.
    editable->insertText(3, "x\r\nlost");
    EXPECT_EQ(grid.cell(1, 2), "1/2x");
    // Removes offsets 0 and 1, the "1/" of "1/2x". The replacement that follows then swaps the "2"
    // for "in".
    editable->deleteText(0, 2);
    EXPECT_EQ(grid.cell(1, 2), "2x");
    editable->replaceText(0, 1, "in");
    EXPECT_EQ(grid.cell(1, 2), "inx");
    // Exactly one event for each of the three edits, each carrying the full new text and not just
    // the part that changed.
    EXPECT_EQ(edits, (std::vector<std::pair<QPoint, QString>>{
                         {QPoint(1, 2), "1/2x"}, {QPoint(1, 2), "2x"}, {QPoint(1, 2), "inx"}}));
    EXPECT_EQ(grid.col(), 0) << "the selection stays where it was";

    // An editor open on the cell takes the change as if typed, and goes on.
    grid.setCurrent(1, 2);
    grid.showEditor();
    // The same interface, fetched before the editor opened, now has to go through the editor: both
    // the editor's text and the stored cell change, and the editor stays open.
    editable->insertText(0, "+");
    EXPECT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.editor()->text(), "+inx");
    EXPECT_EQ(grid.cell(1, 2), "+inx");
    EXPECT_EQ(edits.back(), std::make_pair(QPoint(1, 2), QString("+inx")));
    grid.hideEditor();
}

// A reader asks a table for a column's header through the column's first cell: in the heading row a
// heading is its own column's header (and in the heading column its own row's).
TEST_F(AccessibleGrid, AHeadingIsTheHeaderOfItsOwnColumnOrRow) {
    grid.setHeadings(0, 1);
    // Turns header cells into their names, so that a failed comparison prints texts and not
    // pointers.
    auto names = [](const QList<QAccessibleInterface *> &list) {
        QStringList out;
        for (QAccessibleInterface *i : list)
            out << i->text(QAccessible::Name);
        return out;
    };
    EXPECT_EQ(names(table()->cellAt(0, 2)->tableCellInterface()->columnHeaderCells()), QStringList{"2/0"});
    EXPECT_EQ(names(table()->cellAt(0, 2)->tableCellInterface()->rowHeaderCells()), QStringList{});
    EXPECT_EQ(names(table()->cellAt(3, 1)->tableCellInterface()->rowHeaderCells()), QStringList{"1/3"});
    EXPECT_EQ(names(table()->cellAt(3, 1)->tableCellInterface()->columnHeaderCells()), QStringList{});
    // Column 0 lies left of the heading column and still gets its row's heading, so the side on
    // which a cell lies does not matter.
    EXPECT_EQ(names(table()->cellAt(3, 0)->tableCellInterface()->rowHeaderCells()), QStringList{"1/3"});
    // The corner belongs to both the heading row and the heading column, and is a header of
    // neither.
    EXPECT_TRUE(table()->cellAt(0, 1)->tableCellInterface()->columnHeaderCells().isEmpty());
    EXPECT_TRUE(table()->cellAt(0, 1)->tableCellInterface()->rowHeaderCells().isEmpty());
}

TEST_F(AccessibleGrid, CellsBeyondAShrunkenGridAreGone) {
    // The pointer is held across the shrinking on purpose. An interface a reader already has must
    // stay callable and answer as invalid, with an empty name, once its row is gone.
    QAccessibleInterface *cell = table()->cellAt(3, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isValid());
    grid.setRowCount(2);
    EXPECT_FALSE(cell->isValid());
    EXPECT_EQ(cell->text(QAccessible::Name), "");
    EXPECT_EQ(table()->cellAt(3, 2), nullptr);
    // Two rows of three columns are left, so six children.
    EXPECT_EQ(accessible(&grid)->childCount(), 6);
    grid.setRowCount(4);
    EXPECT_TRUE(table()->cellAt(3, 2)->isValid());
    EXPECT_EQ(table()->cellAt(3, 2)->text(QAccessible::Name), "") << "a new row is empty";
}

} // namespace

namespace {

// A label's new caption renames the field it names (a step of a window that changes the caption).
TEST(Accessible, AFieldFollowsTheCaptionOfItsLabel) {
    AWindow window;
    auto *label = new forms::Label(&window, "Copy && paste data here:", 0, 0, window.font());
    QLineEdit *field = forms::edit(&window, "", 0, 20, 100);
    forms::name_by(field, label);
    EXPECT_EQ(accessible_name(field), "Copy & paste data here:");
    label->setCaption("Check data:");
    EXPECT_EQ(accessible_name(field), "Check data:");
    delete field;
    label->setCaption("Gone"); // the field went first: nothing to rename
}

// A word set over several labels reads as one name; the other parts are left out.
TEST(Accessible, AWordSetOverSeveralLabelsReadsAsOne) {
    AWindow window;
    std::vector<QLabel *> parts;
    // The pieces join without spaces: "Ket", "trid" and "ge" read as "Kettridge" on the first
    // label.
    for (const char *part : {"Ket", "trid", "ge"})
        parts.push_back(new forms::Label(&window, part, 0, 0, window.font()));
    forms::read_as_one(parts);
    // Widgets not yet shown report themselves invisible, so without this the check that the first
    // label is visible would fail, and the checks on the others would prove nothing.
    window.show();
    EXPECT_EQ(accessible_name(parts[0]), "Kettridge");
    EXPECT_FALSE(accessible(parts[0])->state().invisible);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        EXPECT_EQ(accessible_name(parts[i]), "") << i;
        EXPECT_TRUE(accessible(parts[i])->state().invisible) << i;
    }
    EXPECT_EQ(parts[1]->text(), "trid") << "the window shows what it showed";
}

} // namespace
