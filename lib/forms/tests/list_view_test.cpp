// The report list view: columns, rows, headings that do nothing, row text colours chosen while painting.
#include <QApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/list_view.h"
#include "forms/testing.h"

using forms::testing::recorder;

namespace {

// How many pixels of the image have exactly this colour.
int count_colour(const QImage &image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST(ListView, ColumnsRowsAndQuietHeadings) {
    QWidget w;
    forms::ListView list(&w, 8, 79, 425, 194);
    list.addColumn("Symbol", 100);
    list.addColumn("Market state", 200);
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.heading(1), "Market state");
    EXPECT_EQ(list.columnWidth(0), 100);
    EXPECT_FALSE(list.header()->sectionsClickable());
    EXPECT_EQ(list.addRow({"EURUSD", "Sideways - dead"}), 0);
    EXPECT_EQ(list.addRow({"GBPUSD", "Up trend - volatile"}), 1);
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(1, 0), "GBPUSD");
    EXPECT_EQ(list.cell(5, 0), "");
    list.clearRows();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.columnCount(), 2);
}

TEST(ListView, TheProgramsRowsAreReadAsTheyAreAskedForAndChangesKeepTheSelection) {
    QWidget w;
    w.resize(440, 200);
    forms::ListView list(&w, 0, 0, 430, 190);
    list.addColumn("Symbol", 100);
    list.addColumn("Market state", 300);
    std::vector<QString> rows = {"a", "b", "c", "d"};
    int asked = 0;
    list.setRows(4, [&](int row, int column) {
        ++asked;
        return row < int(rows.size()) ? rows[std::size_t(row)] + QString::number(column) : QString();
    });
    w.show();
    forms::testing::process_events();
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.cell(2, 1), "c1");
    EXPECT_GT(asked, 0);
    list.selectRow(2);

    rows[1] = "B"; // a row replaced in place
    list.replaceRows(1, 1, 1);
    EXPECT_EQ(list.cell(1, 0), "B0");
    EXPECT_EQ(list.selectionModel()->selectedRows(), QModelIndexList{list.model()->index(2, 0)});
    rows[2] = "C"; // the selected row itself
    list.replaceRows(2, 1, 1);
    EXPECT_EQ(list.selectionModel()->selectedRows(), QModelIndexList{list.model()->index(2, 0)});

    rows.erase(rows.begin()); // a row before the selected one goes: the selection moves up with its row
    list.replaceRows(0, 1, 0);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.cell(0, 0), "B0");
    EXPECT_EQ(list.selectionModel()->selectedRows(), QModelIndexList{list.model()->index(1, 0)});

    rows.push_back("e");
    list.replaceRows(3, 0, 1);
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(list.cell(3, 1), "e1");
    EXPECT_EQ(list.cell(9, 0), "") << "no such row";

    list.replaceRows(10, 5, 0); // past the end: nothing to change
    list.replaceRows(2, 99, 0); // more than there are: the rest of them
    EXPECT_EQ(list.rowCount(), 2);
}

TEST(ListView, TheHandlerColoursTheWholeRowWhenItIsPainted) {
    QWidget w;
    w.resize(440, 200);
    forms::ListView list(&w, 0, 0, 430, 190);
    list.addColumn("Symbol", 100);
    list.addColumn("Market state", 300);
    list.addRow({"EURUSD", "Up trend - strong, steady"});
    list.addRow({"USDJPY", "Other"});
    std::vector<int> asked;
    list.OnCustomDrawItem = [&](int row, QColor &colour) {
        asked.push_back(row);
        if (list.cell(row, 1) == "Up trend - strong, steady")
            colour = QColor(0, 150, 0);
    };
    w.show();
    const QImage shot = list.viewport()->grab().toImage();
    EXPECT_GT(count_colour(shot, qRgb(0, 150, 0)), 20);
    EXPECT_EQ(list.rowTextColour(1), list.normalTextColour());
    EXPECT_EQ(list.rowTextColour(0), QColor(0, 150, 0));
    // Once per row for both columns.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 0), std::count(asked.begin(), asked.end(), 1));
    // Both columns of the first row carry the colour: green pixels right of the first column too.
    const QImage second = shot.copy(100, 0, 300, shot.height());
    EXPECT_GT(count_colour(second, qRgb(0, 150, 0)), 20);
}

TEST(ListView, AFailingColourHandlerShowsOneBoxAfterThePaint) {
    QWidget w;
    w.resize(300, 200);
    forms::ListView list(&w, 0, 0, 290, 190);
    list.addColumn("Symbol", 100);
    for (int i = 0; i < 5; ++i)
        list.addRow({"S" + QString::number(i), "x"});
    bool inPaint = false;
    recorder().whileOpen = [&](const forms::testing::Message &) { EXPECT_FALSE(inPaint); };
    list.OnCustomDrawItem = [&](int, QColor &) {
        inPaint = true;
        struct Reset {
            bool &b;
            ~Reset() { b = false; }
        } reset{inPaint};
        throw std::runtime_error("colour failed");
    };
    w.show();
    list.viewport()->grab();
    list.viewport()->grab(); // a second paint fails the same way
    EXPECT_TRUE(recorder().messages.empty());
    forms::testing::process_events();
    list.viewport()->grab();
    forms::testing::process_events();
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"colour failed"}));
}

// Records the longest text the list asks the style to draw in a cell.
class CellTextStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
        if (element == CE_ItemViewItem)
            if (auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option))
                longest = std::max(longest, item->text.size());
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable qsizetype longest = 0;
};

TEST(ListView, AVeryLongCellIsDrawnCutAndKeptWhole) {
    // One stray line of megabytes must not be laid out on every paint (each took seconds).
    CellTextStyle style;
    QWidget w;
    w.resize(440, 200);
    forms::ListView list(&w, 0, 0, 430, 190);
    list.setStyle(&style);
    list.addColumn("Symbol", 100);
    list.addColumn("Market state", 300);
    const QString huge(1'000'000, QChar('A'));
    list.addRow({"", huge});
    list.addRow({"EURUSD", "Sideways - dead"});
    w.show();
    list.viewport()->grab();
    EXPECT_GE(style.longest, 300) << "at least what the column can show";
    EXPECT_LE(style.longest, 10'000);
    EXPECT_EQ(list.cell(0, 1), huge) << "the row keeps its whole text";
    list.setStyle(nullptr);
}

// The drawn part of a cell: up to 4096 UTF-16 units as they stand, a longer text cut to that and
// marked; a character of two units at the cut is left out whole, never halved.
TEST(ListView, TheCutOfALongCellKeepsEveryCharacterWhole) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"), cut(QChar(0x2026));
    const QString a = QStringLiteral("A");
    const struct {
        QString text, drawn;
    } cases[] = {
        {"", ""},
        {a.repeated(4096), a.repeated(4096)},
        {a.repeated(4097), a.repeated(4096) + cut},
        {a.repeated(4095) + emoji, a.repeated(4095) + cut},
        {a.repeated(4094) + emoji + a, a.repeated(4094) + emoji + cut},
        {a.repeated(4094) + emoji, a.repeated(4094) + emoji},
    };
    for (const auto &c : cases)
        EXPECT_EQ(forms::drawn_cell_text(c.text), c.drawn) << c.text.size();
}

} // namespace

// A click on a row paints it as it is selected, and then nothing more: the item view scrolls the
// clicked row into view once a double click can no longer come (the double-click time and 100 ms
// later), which for a row in full view changed nothing but painted the row again. A row the
// viewport shows only in part is still scrolled into full view then.
TEST(ListView, AClickOnARowInViewPaintsNothingMoreLater) {
    QWidget w;
    w.resize(440, 200);
    forms::ListView list(&w, 0, 0, 430, 190);
    list.addColumn("Symbol", 100);
    list.addColumn("Market state", 300);
    list.setRows(50,
                 [](int row, int column) { return QString::number(row) + "/" + QString::number(column); });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
    const int later = QApplication::doubleClickInterval() + 300;

    forms::testing::PaintCount paints;
    list.viewport()->installEventFilter(&paints);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.rowRect(1).center());
    QTest::qWait(30);
    EXPECT_EQ(list.currentIndex().row(), 1);
    EXPECT_GE(paints.count, 1) << "the selection is painted";
    paints.count = 0;
    QTest::qWait(later);
    EXPECT_EQ(paints.count, 0) << "paints after the click's own one";
    list.viewport()->removeEventFilter(&paints);

    // The last row shown, cut by the viewport's bottom edge: it is brought into full view.
    int cut = list.rowAt(list.viewport()->height() - 1);
    ASSERT_GE(cut, 0);
    if (list.rowRect(cut).bottom() < list.viewport()->height() - 1)
        ++cut; // the edge fell between two rows: the next one is not shown at all
    const QRect partly = list.rowRect(cut);
    ASSERT_LT(partly.top(), list.viewport()->height());
    ASSERT_GE(partly.bottom(), list.viewport()->height());
    const int scrolled = list.verticalScrollBar()->value();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(partly.center().x(), partly.top() + 1));
    QTest::qWait(later);
    EXPECT_EQ(list.currentIndex().row(), cut);
    EXPECT_GT(list.verticalScrollBar()->value(), scrolled);
    EXPECT_LE(list.rowRect(cut).bottom(), list.viewport()->height() - 1);
}
