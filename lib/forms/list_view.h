#pragma once
// A list in report view: columns with headings that do nothing when clicked, rows of texts, the whole
// row selected. OnCustomDrawItem runs for every row as it is painted and may set that row's text
// colour (it starts as the list's normal text colour); the colour applies to all the row's columns. It
// runs through the deferred guard: a failure is shown once after the paint, never inside it.
// A cell draws at most its first 4096 characters (then "…"), so a huge text cannot freeze the paint.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

namespace forms {

// The part of a cell's text that is drawn: the text, or its first 4096 characters and "…" (a
// character of two UTF-16 units is not split).
QString drawn_cell_text(const QString &text);

class ListView : public QTreeWidget {
  public:
    ListView(QWidget *parent, int left, int top, int width, int height);

    // Appends a column with its heading and width in pixels.
    void addColumn(const QString &caption, int width);
    // setColumnWidth(col, width) and columnWidth(col) come from QTreeView.

    // Rows.
    void clearRows();
    int addRow(const QStringList &cells); // returns the row's index
    int rowCount() const;
    QString cell(int row, int col) const;

    QColor normalTextColour() const;

    using CustomDrawItem = std::function<void(int row, QColor &textColour)>;
    CustomDrawItem OnCustomDrawItem;

    // The text colour a row is painted in now (the handler's choice, or the normal colour when it fails
    // or there is none); what the paint itself uses.
    QColor rowTextColour(int row) const;

  protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

  private:
    friend class ListViewDelegate;
    int columns_ = 0;
    mutable QColor paintingColour_; // the colour of the row being painted
};

} // namespace forms
