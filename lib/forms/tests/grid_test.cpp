/*
 * Exercises a string grid widget through its public calls and through simulated keys, clicks and
 * paint events. A fixture builds a grid of 3 columns by 4 rows with known sizes, shows it, and
 * records what the edit event announces, so a test can compare both the stored cells and the exact
 * sequence of announcements. Painting tests render the viewport to an image and read pixels at
 * places computed from cellRect. Errors thrown by handlers are looked up in the shared recorder,
 * and only after pending events have run. Tests that replace a handler also lose what the
 * fixture's handler did, so they must record edits themselves if they need them.
 */
#include "forms/grid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "forms/application.h"
#include "forms/testing.h"

using forms::testing::recorder;

namespace {

// One announcement of the edit event. The column comes before the row, as in the grid's own calls,
// so {1, 2, "in"} is column 1, row 2.
struct Edit {
    int col, row;
    QString value;
    // Comparing whole vectors of edits relies on this: column, row and text must all match, and so
    // must the order and number of entries.
    bool operator==(const Edit &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Edit. A failed comparison then prints entries like (1, 2, 'in').
std::ostream &operator<<(std::ostream &os, const Edit &e) {
    return os << "(" << e.col << ", " << e.row << ", '" << e.value.toStdString() << "')";
}

// GoogleTest constructs a new fixture for each test, so every test starts with empty cells and an
// empty list of edits.
class Grid : public ::testing::Test {
  protected:
    // The pixel numbers in the tests follow from these sizes. Columns start at x 0, 32 and 84, and
    // rows start every 22 pixels, a height of 20 plus a line of 2. Changing a size here means
    // recomputing those numbers.
    Grid() {
        grid.setColCount(3);
        grid.setRowCount(4);
        grid.setGridLineWidth(2);
        grid.setColWidth(0, 30);
        grid.setColWidth(1, 50);
        grid.setColWidth(2, 40);
        for (int r = 0; r < 4; ++r)
            grid.setRowHeight(r, 20);
        grid.setFont(forms::font("Tahoma", 11));
        // The cells and their lines take 126 by 88 pixels, so at this size all of them are in view
        // and cellRect is not shifted by scrolling.
        grid.resize(300, 200);
        // This check runs on each announcement in every test that keeps this handler, so the order
        // of store first, event second is tested well beyond the editing tests that look at the
        // list.
        grid.OnSetEditText = [this](int c, int r, const QString &v) {
            edits.push_back({c, r, v});
            EXPECT_EQ(grid.cell(c, r), v) << "the grid stores the text before the event";
        };
        grid.show();
        // The window is shown and made active before the focus is set, because a widget gets the
        // keyboard focus only within an active window.
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
    }

    // Each call paints the viewport again and so runs OnDrawCell again. Tests that count calls or
    // read many pixels take one image and keep it. Its coordinates are the viewport's, the same as
    // cellRect's.
    QImage image() { return grid.viewport()->grab().toImage(); }
    QColor pixel(int x, int y) { return image().pixelColor(x, y); }

    forms::StringGrid grid;
    std::vector<Edit> edits;
};

// A cell starts after the widths and lines of all the cells before it: column 2 at 30 + 2 + 50 + 2
// = 84, row 3 at 3 * (20 + 2) = 66.
TEST_F(Grid, CellsFollowWidthsHeightsAndLineWidth) {
    EXPECT_EQ(grid.cellRect(0, 0), QRect(0, 0, 30, 20));
    EXPECT_EQ(grid.cellRect(1, 0), QRect(32, 0, 50, 20));
    EXPECT_EQ(grid.cellRect(2, 3), QRect(84, 66, 40, 20));
    // One pixel less for each line passed: column 2 moves from 84 to 82 and row 3 from 66 to 63.
    grid.setGridLineWidth(1);
    EXPECT_EQ(grid.cellRect(2, 3), QRect(82, 63, 40, 20));
    grid.setColWidth(1, -5); // shown as nothing, its line stays
    EXPECT_EQ(grid.cellRect(1, 0).width(), 0);
    // Column 0 ends at 30, its line takes one pixel, column 1 takes none and its line one more, so
    // column 2 starts at 32.
    EXPECT_EQ(grid.cellRect(2, 0).left(), 32);
    int c = -1, r = -1;
    // x 35 falls in column 2, which now covers 32 to 71, and y 25 in row 1, which covers 21 to 40.
    // The hidden column 1 is never hit.
    EXPECT_TRUE(grid.cellAt(QPoint(35, 25), c, r));
    EXPECT_EQ(std::tie(c, r), std::make_tuple(2, 1));
    EXPECT_FALSE(grid.cellAt(QPoint(250, 25), c, r));
}

// The setters clamp sizes to 10000 either way, which keeps the sums of positions far inside the
// range of int. A negative width is kept as a value, -10000 here, yet takes no room.
TEST_F(Grid, HugeSizesAreKeptWithinTenThousandPixels) {
    grid.setRowHeight(0, std::numeric_limits<int>::max());
    grid.setRowHeight(1, std::numeric_limits<int>::max());
    grid.setColWidth(0, std::numeric_limits<int>::max());
    grid.setColWidth(1, std::numeric_limits<int>::min());
    grid.setGridLineWidth(std::numeric_limits<int>::max());
    EXPECT_EQ(grid.rowHeight(0), 10000);
    EXPECT_EQ(grid.colWidth(1), -10000);
    EXPECT_EQ(grid.gridLineWidth(), 10000);
    // The four terms of x are column 0, its line, the hidden column 1 and its line, 30000 in all.
    // For y, two rows and two lines give 40000.
    EXPECT_EQ(grid.cellRect(2, 2), QRect(10000 + 10000 + 0 + 10000, 20000 + 20000, 40, 20));
    grid.viewport()->grab(); // paints without overflow
}

// Shrinking drops the texts outside the new counts for good, and growing again brings back empty
// cells. Cell (1, 2) fits in 2 columns by 3 rows, while (2, 3) does not.
TEST_F(Grid, CountsKeepTextsThatStillFit) {
    grid.setCell(1, 2, "kept");
    grid.setCell(2, 3, "dropped");
    grid.setColCount(2);
    grid.setRowCount(3);
    grid.setColCount(3);
    grid.setRowCount(4);
    EXPECT_EQ(grid.cell(1, 2), "kept");
    EXPECT_EQ(grid.cell(2, 3), "");
    // Reading outside the grid gives an empty text and no error.
    EXPECT_EQ(grid.cell(7, 7), "");
}

TEST_F(Grid, PlainPaintingIsWhiteWithTheTextTwoPixelsInAndTheSelectedCellFramed) {
    grid.setCell(1, 1, "W");
    // The selection goes elsewhere so that cell (1, 1) is painted without a frame.
    grid.setCurrent(2, 2);
    const QImage img = image();
    const QRect plain = grid.cellRect(1, 1);
    EXPECT_EQ(img.pixelColor(plain.left() + 1, plain.top() + 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(plain.right() - 1, plain.bottom() - 1), QColor(Qt::white));
    // The text's ink starts at the offset and not before it.
    int firstInkX = -1, firstInkY = -1;
    for (int y = plain.top(); y <= plain.bottom() && firstInkY < 0; ++y)
        for (int x = plain.left(); x <= plain.right(); ++x)
            if (img.pixelColor(x, y).lightness() < 128) {
                firstInkY = y;
                break;
            }
    for (int x = plain.left(); x <= plain.right() && firstInkX < 0; ++x)
        for (int y = plain.top(); y <= plain.bottom(); ++y)
            if (img.pixelColor(x, y).lightness() < 128) {
                firstInkX = x;
                break;
            }
    EXPECT_GE(firstInkX, plain.left() + 2);
    // The upper bound leaves two pixels for the blank space a glyph may have on its left side.
    EXPECT_LE(firstInkX, plain.left() + 4);
    EXPECT_GE(firstInkY, plain.top() + 2);

    // The selected cell keeps its ground inside a frame of the highlight colour, 2 pixels wide.
    const QRect selected = grid.cellRect(2, 2);
    const QRgb highlight = grid.palette().color(QPalette::Highlight).rgb();
    EXPECT_EQ(img.pixel(selected.center()), QColor(Qt::white).rgb());
    for (QPoint frame : {selected.topLeft(), selected.topLeft() + QPoint(1, 1), selected.bottomRight(),
                         QPoint(selected.center().x(), selected.bottom() - 1),
                         QPoint(selected.left(), selected.center().y())})
        EXPECT_EQ(img.pixel(frame), highlight) << frame.x() << ", " << frame.y();
    for (QPoint inside : {selected.topLeft() + QPoint(2, 2), selected.bottomRight() - QPoint(2, 2)})
        EXPECT_EQ(img.pixel(inside), QColor(Qt::white).rgb()) << inside.x() << ", " << inside.y();
    // The lines between cells.
    EXPECT_EQ(img.pixel(plain.right() + 1, plain.center().y()), grid.gridLineColour().rgb());
    EXPECT_EQ(img.pixel(plain.right() + 2, plain.center().y()), grid.gridLineColour().rgb());
    EXPECT_EQ(img.pixel(plain.center().x(), plain.bottom() + 2), grid.gridLineColour().rgb());
}

TEST_F(Grid, DrawCellPaintsOverThePlainPaintingWithTheCanvas) {
    std::vector<std::tuple<int, int, QRect>> calls;
    // Keeps the selection frame away from the cells in column 1 whose pixels are read below.
    grid.setCurrent(0, 3);
    grid.setCell(1, 1, "text that is far too long for its cell");
    grid.OnDrawCell = [&](int c, int r, const QRect &rect, forms::GridCanvas &canvas) {
        calls.emplace_back(c, r, rect);
        if (c == 1 && r == 0) {
            canvas.setFillColour(QColor(0xF1, 0xEA, 0x8D));
            canvas.fillRect(rect);
        }
        if (c == 1 && r == 1) {
            EXPECT_EQ(canvas.fillColour(), QColor(Qt::white)) << "starts as the plain painting left it";
            canvas.setFillColour(QColor(0, 0xD2, 0));
            canvas.setFontColour(QColor(0xFF, 0, 0));
            canvas.setFontStyle(true, true);
            EXPECT_TRUE(canvas.font().bold());
            canvas.textRect(rect.adjusted(8, 3, -8, -3), grid.cell(c, r));
        }
    };
    const QImage img = image();
    // One paint calls the handler once for each of the 3 * 4 cells. The assertion has to stop the
    // test here, because calls.back() on an empty vector is undefined.
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(std::get<2>(calls.back()), grid.cellRect(std::get<0>(calls.back()), std::get<1>(calls.back())));

    EXPECT_EQ(img.pixelColor(grid.cellRect(1, 0).center()), QColor(0xF1, 0xEA, 0x8D));
    // Cell (1, 1) is at (32, 22) with a size of 50 by 20, so the inset covers x 40 to 73 and y 25
    // to 38.
    const QRect inset = grid.cellRect(1, 1).adjusted(8, 3, -8, -3);
    // Behind the text the fill colour, the inset's edges stay as they were, the text is clipped.
    EXPECT_EQ(img.pixelColor(inset.left(), inset.top()), QColor(0, 0xD2, 0));
    EXPECT_EQ(img.pixelColor(inset.left() - 1, inset.top()), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(inset.right() + 1, inset.center().y()), QColor(Qt::white));
    // Smoothed glyph edges blend the red text with the green ground, so the test counts clearly
    // red pixels instead of expecting one exact colour. The bare fill has no red and never counts.
    int red = 0;
    for (int y = inset.top(); y <= inset.bottom(); ++y)
        for (int x = inset.left(); x <= inset.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            red += p.red() > 150 && p.green() < 120;
        }
    EXPECT_GT(red, 5);
}

// A canvas's operations replayed on the cell paint what the same calls on the grid's canvas paint,
// and leave their colours and style in force.
TEST_F(Grid, ReplayedCanvasOperationsPaintAsTheGridCanvasDoes) {
    grid.setCell(1, 1, "text that is far too long for its cell");
    grid.OnDrawCell = [&](int c, int r, const QRect &rect, forms::GridCanvas &canvas) {
        if (c != 1 || r != 1)
            return;
        canvas.setFillColour(QColor(0xF1, 0xEA, 0x8D));
        canvas.fillRect(rect);
        canvas.setFontColour(QColor(0xAA, 0, 0));
        canvas.setFontStyle(true, true);
        canvas.textRect(rect.adjusted(8, 3, -8, -3), grid.cell(c, r));
    };
    const QImage called = image();
    grid.OnDrawCell = [&](int c, int r, const QRect &rect, forms::GridCanvas &canvas) {
        if (c != 1 || r != 1)
            return;
        // These rectangles hold the edges just past the cell, so right is left + width, 82 for
        // this cell, where QRect::right() would give 81. The parameter named canvas does not hide
        // the namespace, since a name before :: is looked up only among namespaces and types.
        const canvas::Rect cell{rect.left(), rect.top(), rect.left() + rect.width(),
                                rect.top() + rect.height()};
        canvas::Canvas ops;
        ops.setFill(canvas::rgb(0xF1, 0xEA, 0x8D));
        ops.fillRect(cell);
        ops.setFontColour(canvas::rgb(0xAA, 0, 0));
        ops.setFontStyle(true, true);
        // Insetting {32, 22, 82, 42} by 8 and 3 gives {40, 25, 74, 39}, the same pixels as
        // rect.adjusted(8, 3, -8, -3) in the direct calls.
        ops.textRect(canvas::inset(cell, 8, 3), grid.cell(c, r).toStdString());
        canvas.replay(ops.ops());
        EXPECT_EQ(canvas.fillColour(), QColor(0xF1, 0xEA, 0x8D));
        EXPECT_EQ(canvas.fontColour(), QColor(0xAA, 0, 0));
        EXPECT_TRUE(canvas.font().bold());
        EXPECT_TRUE(canvas.font().italic());
    };
    const QImage replayed = image();
    EXPECT_EQ(replayed, called);
    // Two images in which neither handler painted would be equal as well, so this makes sure that
    // something was drawn.
    EXPECT_NE(called.pixelColor(grid.cellRect(1, 1).center()), QColor(Qt::white));
}

// The handler paints the selected cell as any other, starting from the same ground; the frame comes
// over what it painted.
TEST_F(Grid, TheSelectedCellKeepsTheHandlersColoursInsideItsFrame) {
    grid.setCurrent(1, 1);
    grid.setCell(1, 1, "out");
    // Collects the fill colour each cell starts with. The selected cell must be white like the
    // others, and a colour set for one cell must not carry over to the next.
    std::vector<QColor> startingFills;
    grid.OnDrawCell = [&](int c, int r, const QRect &rect, forms::GridCanvas &canvas) {
        startingFills.push_back(canvas.fillColour());
        if (c == 1 && r == 1) {
            canvas.setFillColour(QColor(0xD2, 0, 0));
            canvas.fillRect(rect);
        }
    };
    const QImage img = image();
    for (const QColor &fill : startingFills)
        EXPECT_EQ(fill, QColor(Qt::white));
    const QRect cell = grid.cellRect(1, 1);
    EXPECT_EQ(img.pixelColor(cell.center()), QColor(0xD2, 0, 0));
    // The handler filled the whole cell including this corner, so the highlight here shows that
    // the frame is painted after the handler.
    EXPECT_EQ(img.pixelColor(cell.topLeft()), grid.palette().color(QPalette::Highlight));
}

// Qt does not support exceptions passing through its event delivery, so the error has to be held
// back during the paint and shown from the event loop. Only cell (0, 0) throws, which makes one
// message.
TEST_F(Grid, AnExceptionInTheDrawHandlerIsReportedAndPaintingGoesOn) {
    grid.OnDrawCell = [](int c, int r, const QRect &, forms::GridCanvas &) {
        if (c == 0 && r == 0)
            throw std::runtime_error("draw failed");
    };
    image();
    forms::testing::process_events(); // the box comes after the paint, never inside it
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"draw failed"});
}

// The first key replaces the old text and opens the editor. Later keys are still sent to the grid
// and reach the text being edited.
TEST_F(Grid, TypingStartsTheEditorAndEveryChangeIsAnnounced) {
    grid.setCurrent(1, 2);
    grid.setCell(1, 2, "old");
    QTest::keyClick(&grid, Qt::Key_I);
    ASSERT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.editor()->geometry(), grid.cellRect(1, 2));
    QTest::keyClick(&grid, Qt::Key_N);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(grid.cell(1, 2), "i");
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_FALSE(grid.editorMode());
    // Three changes and then the close, which announces the final text once more even though it
    // did not change. The setCell call above is not announced, because only editing raises the
    // event.
    EXPECT_EQ(edits, (std::vector<Edit>{{1, 2, "i"}, {1, 2, "in"}, {1, 2, "i"}, {1, 2, "i"}}));
}

// Ctrl+V and Delete work on a selected cell with no editor open and replace its whole text.
TEST_F(Grid, PasteAndDeletionAreChangesToo) {
    QApplication::clipboard()->setText("out");
    grid.setCurrent(2, 1);
    grid.setCell(2, 1, "in");
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.cell(2, 1), "out");
    QTest::keyClick(&grid, Qt::Key_Escape); // back to what the cell had when the editor opened
    EXPECT_EQ(grid.cell(2, 1), "in");
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(grid.cell(2, 1), "");
    QTest::keyClick(&grid, Qt::Key_Return);
    // The paste gives "out". Escape gives "in" twice, once for the restored text and once for the
    // close. Delete gives the empty text, and Return announces it again on closing.
    EXPECT_EQ(edits, (std::vector<Edit>{{2, 1, "out"}, {2, 1, "in"}, {2, 1, "in"}, {2, 1, ""}, {2, 1, ""}}));
}

// The selection is at (0, 0) without a setCurrent call. Opening with F2 announces nothing, so the
// two entries come from the typed letter and from the close.
TEST_F(Grid, F2KeepsTheTextAndAnnouncesOnlyTheClose) {
    grid.setCell(0, 0, "abc");
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.editor()->text(), "abc");
    EXPECT_TRUE(edits.empty());
    QTest::keyClick(&grid, Qt::Key_D);
    QTest::keyClick(&grid, Qt::Key_Down); // closes and moves
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(edits, (std::vector<Edit>{{0, 0, "abcd"}, {0, 0, "abcd"}}));
}

// Inside the event the handler may write to the very cell being edited. The editor keeps showing
// "5" while the cell holds "count", so the two can differ while it is open.
TEST_F(Grid, AHandlerRewritingTheEditedCellLeavesTheEditorAloneUntilItCloses) {
    grid.OnSetEditText = [this](int c, int r, const QString &v) {
        edits.push_back({c, r, v});
        grid.setCell(c, r, "count"); // as a score row recounts over what was typed
    };
    grid.setCurrent(2, 3);
    QTest::keyClick(&grid, Qt::Key_5);
    EXPECT_EQ(grid.editor()->text(), "5");
    EXPECT_EQ(grid.cell(2, 3), "count");
    // Closing announces the edit again, which runs the handler a second time, so the cell ends as
    // "count" and not as the typed "5".
    grid.hideEditor();
    EXPECT_EQ(grid.cell(2, 3), "count");
    EXPECT_EQ(edits.size(), 2u);
}

// At an edge an arrow key leaves the selection where it is; it neither wraps around nor leaves the
// grid.
TEST_F(Grid, ArrowsMoveTheSelectionWithinTheGrid) {
    grid.setCurrent(0, 0);
    QTest::keyClick(&grid, Qt::Key_Left);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(std::make_pair(grid.col(), grid.row()), std::make_pair(0, 0));
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(std::make_pair(grid.col(), grid.row()), std::make_pair(1, 2));
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_TRUE(edits.empty());
}

// Each key from cell (1, 1) of the 3 x 4 grid: where the selection goes, and no edit on the way.
TEST_F(Grid, NavigationKeysMoveTheSelection) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int col, row;
    };
    const Case cases[] = {
        {Qt::Key_Home, Qt::NoModifier, 0, 1},      {Qt::Key_End, Qt::NoModifier, 2, 1},
        {Qt::Key_Home, Qt::ControlModifier, 0, 0}, {Qt::Key_End, Qt::ControlModifier, 2, 3},
        {Qt::Key_PageUp, Qt::NoModifier, 1, 0},    {Qt::Key_PageDown, Qt::NoModifier, 1, 3},
        {Qt::Key_Left, Qt::NoModifier, 0, 1},      {Qt::Key_Right, Qt::NoModifier, 2, 1},
        {Qt::Key_Up, Qt::NoModifier, 1, 0},        {Qt::Key_Down, Qt::NoModifier, 1, 2},
    };
    for (const Case &c : cases) {
        // Each case starts again from the middle, so that one case's result does not shift the
        // next one's.
        grid.setCurrent(1, 1);
        QTest::keyClick(&grid, c.key, c.modifiers);
        EXPECT_EQ(std::make_pair(grid.col(), grid.row()), std::make_pair(c.col, c.row))
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
    EXPECT_FALSE(grid.editorMode());
    EXPECT_TRUE(edits.empty());
}

// An Alt or Ctrl chord belongs to the window (a menu's accelerator, a shortcut): one that nothing
// takes leaves the cell as it was, not replaced by the chord's letter.
TEST_F(Grid, AChordWithAltOrCtrlDoesNotStartEditing) {
    grid.setCurrent(1, 2);
    grid.setCell(1, 2, "in");
    const Qt::KeyboardModifiers chords[] = {Qt::AltModifier, Qt::ControlModifier,
                                            Qt::AltModifier | Qt::ShiftModifier};
    for (Qt::KeyboardModifiers modifiers : chords) {
        QTest::keyClick(&grid, Qt::Key_Q, modifiers);
        EXPECT_FALSE(grid.editorMode());
        EXPECT_EQ(grid.cell(1, 2), "in");
    }
    EXPECT_TRUE(edits.empty());
}

// The editor's own context menu takes the focus as a popup: the editor stays open under it, and its
// Paste goes into the cell like a typed change.
TEST_F(Grid, TheEditorsContextMenuLeavesItOpenAndItsPasteIsStored) {
    QApplication::clipboard()->setText("out");
    grid.setCurrent(2, 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(grid.editorMode());
    const QPoint at(3, 3);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid.editor()->mapToGlobal(at));
    QApplication::sendEvent(grid.editor(), &menuEvent);
    // The menu has to be still open when sendEvent returns, since it is found as the active popup.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    EXPECT_TRUE(grid.editorMode()) << "the menu closed the editor";
    QAction *paste = nullptr;
    for (QAction *a : menu->actions())
        if (a->text().remove('&').startsWith("Paste"))
            paste = a;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    forms::testing::process_events();
    EXPECT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.editor()->text(), "out");
    EXPECT_EQ(grid.cell(2, 1), "out");
    // Only the paste is listed. A second entry would mean that the editor had closed on the way.
    EXPECT_EQ(edits, (std::vector<Edit>{{2, 1, "out"}}));
}

// A click on a cell that is not selected only selects it, and a click on the selected cell opens
// the editor. The click on another cell closes it, which announces the text although nothing was
// typed.
TEST_F(Grid, AClickSelectsAndASecondClickEdits) {
    const QPoint inCell = grid.cellRect(1, 3).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, inCell);
    EXPECT_EQ(std::make_pair(grid.col(), grid.row()), std::make_pair(1, 3));
    EXPECT_FALSE(grid.editorMode());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, inCell);
    EXPECT_TRUE(grid.editorMode());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.cellRect(0, 0).center());
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(edits, (std::vector<Edit>{{1, 3, ""}}));
}

// Only a cell's own pixels are in it: a click on a grid line, or past the last cell, selects nothing.
TEST_F(Grid, AClickOnAGridLineIsInNoCell) {
    // Column 0 covers x 0 to 29, its line 30 and 31, column 1 starts at 32; row 0 covers y 0 to 19.
    int c = -1, r = -1;
    EXPECT_TRUE(grid.cellAt({29, 19}, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(0, 0));
    EXPECT_TRUE(grid.cellAt({32, 22}, c, r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(1, 1));
    // The last two points lie past the grid: the columns and lines add up to 30 + 2 + 50 + 2 + 40
    // + 2 = 126, the rows to 4 * 22 = 88.
    for (QPoint line :
         {QPoint(30, 5), QPoint(31, 5), QPoint(5, 20), QPoint(5, 21), QPoint(126, 5), QPoint(5, 88)})
        EXPECT_FALSE(grid.cellAt(line, c, r)) << line.x() << ", " << line.y();
    grid.setCurrent(2, 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    EXPECT_EQ(std::make_pair(grid.col(), grid.row()), std::make_pair(2, 2));
}

// Cells that go away take an open editor with them: what was typed lands in none of the cells that stay.
TEST_F(Grid, RemovingTheEditedCellClosesItsEditor) {
    grid.setCurrent(2, 3);
    QTest::keyClicks(&grid, "x");
    ASSERT_TRUE(grid.editorMode());
    grid.setColCount(2);
    EXPECT_FALSE(grid.editorMode());
    // With the editor gone, Return must not store the typed "x" in any of the remaining cells,
    // which the loop then checks.
    QTest::keyClick(&grid, Qt::Key_Return);
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(grid.cell(col, row), "") << col << ", " << row;
}

TEST_F(Grid, LongTextsAndShrunkenCellsPaintWithoutTrouble) {
    grid.setCell(1, 1, QString(1000000, QChar('x')));
    grid.setColWidth(0, 0);
    grid.setRowHeight(2, -3);
    int drawn = 0;
    grid.OnDrawCell = [&](int c, int r, const QRect &rect, forms::GridCanvas &canvas) {
        ++drawn;
        if (c == 0 || r == 2) // shrunken to nothing: not even handed out
            ADD_FAILURE() << "cell " << c << ", " << r << " painted";
        // A width of -10 makes an empty rectangle. The call must leave no ink, or the white check
        // on the neighbouring cell below would fail.
        canvas.textRect(QRect(rect.left() + 30, rect.top(), -10, 5), "an inverted rectangle draws nothing");
    };
    const QImage img = image();
    // Of the 12 cells, column 0 hides 4 and row 2 hides 2 more in the other two columns, which
    // leaves 6.
    EXPECT_EQ(drawn, 6);
    const QRect next = grid.cellRect(2, 1); // the long text stays in its own cell
    for (int x = next.left(); x < next.left() + 10; ++x)
        for (int y = next.top(); y <= next.bottom(); ++y)
            ASSERT_EQ(img.pixel(x, y), QColor(Qt::white).rgb()) << x << "," << y;
    grid.setCurrent(1, 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    // A QLineEdit holds 32767 characters by default and cuts off longer texts, so the grid's
    // editor needs a higher limit to avoid shortening a cell just by opening it.
    EXPECT_EQ(grid.editor()->text().size(), 1000000); // the editor takes the whole text
}

// Unscrolled, cell (2, 3) covers x 84 to 123 and y 66 to 85, outside a 60 by 50 grid. Selecting it
// must scroll it into view, and cellRect must follow the scrolled position.
TEST_F(Grid, ScrollsWhenTheCellsDoNotFit) {
    grid.resize(60, 50);
    grid.setCurrent(2, 3);
    const QRect r = grid.cellRect(2, 3);
    EXPECT_TRUE(grid.viewport()->rect().contains(r.bottomRight())) << r.x() << "," << r.y();
}

} // namespace

namespace {

TEST_F(Grid, AFailingEditHandlerWhileFocusLeavesShowsItsBoxAfterwards) {
    grid.setCurrent(1, 1);
    QTest::keyClick(&grid, Qt::Key_I);
    ASSERT_TRUE(grid.editorMode());
    // Set only after the first key, so typing "i" goes through the fixture's handler and the throw
    // comes from the announcement on closing.
    grid.OnSetEditText = [](int, int, const QString &) {
        throw std::runtime_error("'i' is not a valid integer value");
    };
    // The event is sent straight to the editor, so no real change of focus is needed. Its mouse
    // reason closes the editor, unlike the popup case in the context menu test.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(grid.editor(), &out);
    EXPECT_FALSE(grid.editorMode());
    // The text is stored before the handler runs, so it stays in the cell although the handler
    // threw.
    EXPECT_EQ(grid.cell(1, 1), "i");
    EXPECT_TRUE(recorder().messages.empty()); // not while focus is moving
    forms::testing::process_events();
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"'i' is not a valid integer value"}));
}

} // namespace
