#pragma once
// A list in report view: columns with headings that do nothing when clicked, rows of texts of one
// height, the whole row selected. The rows are the program's own: the list asks for a cell's text
// only when it draws the cell or a screen reader reads it, so a list of 100,000 rows keeps no copy of
// them and has nothing to build or lay out row by row (a table view, not a tree). A short list may instead be
// handed its rows one by one (addRow); a list takes its rows one way or the other. OnCustomDrawItem runs for
// every row as it is painted and may set that row's text colour (it starts as the list's normal text colour);
// the colour applies to all the row's columns. It runs through the deferred guard: a failure is shown once
// after the paint, never inside it. A cell draws at most its first 4096 characters (then "…"), so a huge text
// cannot freeze the paint.
#include <QColor>
#include <QHeaderView>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

namespace forms {

// The part of a cell's text that is drawn: the text, or its first 4096 characters and "…" (a
// character of two UTF-16 units is not split).
QString drawn_cell_text(const QString &text);

class ListModel;

class ListView : public QTableView {
  public:
    ListView(QWidget *parent, int left, int top, int width, int height);

    // Appends a column with its heading and width in pixels.
    void addColumn(const QString &caption, int width);
    int columnCount() const;
    QString heading(int column) const;
    // setColumnWidth(col, width) and columnWidth(col) come from QTableView.
    // The headings.
    QHeaderView *header() const { return horizontalHeader(); }

    // The program's rows: `rows` of them, the text of a cell from `text` (asked for as the cell is
    // drawn or read; a row past the program's own ones may be asked for and gets "").
    using CellText = std::function<QString(int row, int column)>;
    void setRows(int rows, CellText text);
    // The program's rows changed: from row `first` on, `removed` rows gave way to `inserted` others,
    // and the rows before and after them stayed. Rows replaced one for one are drawn anew where they
    // are, keeping their selection; the others are taken out or put in, the rest of the selection and
    // the scroll position stay.
    void replaceRows(int first, int removed, int inserted);

    // Rows the list holds itself.
    void clearRows();
    int addRow(const QStringList &cells); // returns the row's index

    int rowCount() const;
    QString cell(int row, int col) const;
    // The row's rectangle in the viewport, all columns.
    QRect rowRect(int row) const;

    QColor normalTextColour() const;

    using CustomDrawItem = std::function<void(int row, QColor &textColour)>;
    CustomDrawItem OnCustomDrawItem;

    // The text colour a row is painted in now (the handler's choice, or the normal colour when it fails
    // or there is none); what the paint itself uses.
    QColor rowTextColour(int row) const;

    // Scrolls as QTableView does, except that a cell in full view already is left alone (and not
    // painted again).
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    friend class ListViewDelegate;
    void fit_row_height();
    // The colour of a row, asked once a paint for all its columns.
    QColor paint_colour(int row) const;
    ListModel *model_;
    std::vector<QStringList> own_; // the rows addRow gave
    mutable int paintedRow_ = -1;  // the row whose colour paintedColour_ is, in the paint going on
    mutable QColor paintedColour_;
};

} // namespace forms
