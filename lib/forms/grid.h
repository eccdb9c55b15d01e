#pragma once
// An owner-drawn string grid: a matrix of texts with per-column widths, per-row
// heights and a grid line width; every cell editable (typing starts the cell editor); each cell is
// painted plainly (background, text 2 px right and 2 px down in the grid's font) and then handed to
// the program's draw-cell handler with a small canvas; the selected cell is painted the same way and
// then framed in the highlight colour, so that its texts keep their grounds. The cell editor holds
// one line (a pasted text goes in up to its first line break). The set-edit-text handler runs after
// the grid has stored the editor's text: on every keystroke, deletion and paste, and when the editor closes.
// Both handlers run through the guard; while painting, and when the editor closes because focus left
// it, through the deferred guard (the box comes after the event). Sizes of zero or less show as nothing;
// sizes and the line width are kept within 10,000 pixels either way.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <functional>
#include <vector>

#include "canvas/canvas.h"
#include "forms/text_line.h"

class QLineEdit;
class QPainter;

namespace forms {

// What a draw-cell handler paints with. The fill colour, font colour and style it sets stay in force
// for the rest of the cell; they start as the plain painting left them.
class GridCanvas {
  public:
    GridCanvas(QPainter &painter, const GridFonts &fonts, const QColor &fill, const QColor &fontColour);

    QColor fillColour() const { return state_.fill; }
    void setFillColour(const QColor &colour) { state_.fill = colour; }
    QColor fontColour() const { return state_.fontColour; }
    void setFontColour(const QColor &colour) { state_.fontColour = colour; }
    void setFontStyle(bool bold, bool italic) {
        state_.bold = bold;
        state_.italic = italic;
    }
    const QFont &font() const { return state_.fonts->font(state_.bold, state_.italic); }

    // Fills rect in the fill colour.
    void fillRect(const QRect &rect);
    // Text in rect: left and top aligned, one line, clipped to rect, behind it the fill colour.
    void textRect(const QRect &rect, const QString &text);
    // A canvas's operations (canvas/canvas.h) painted here, as the image control paints them; its
    // fill colour, font colour and style stay in force afterwards.
    void replay(const canvas::Ops &ops);

    QPainter &painter() { return painter_; }

  private:
    QPainter &painter_;
    TextState state_;
};

class StringGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    void setColCount(int cols);
    void setRowCount(int rows);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);

    int colWidth(int col) const { return colWidths_.at(col); }
    void setColWidth(int col, int width);
    int rowHeight(int row) const { return rowHeights_.at(row); }
    void setRowHeight(int row, int height);
    int gridLineWidth() const { return lineWidth_; }
    void setGridLineWidth(int width);

    // The cell's rectangle on the viewport (what the draw-cell handler gets), scrolling included.
    QRect cellRect(int col, int row) const;
    // The cell under a viewport point, or false.
    bool cellAt(const QPoint &point, int &col, int &row) const;

    // The selected cell.
    int col() const { return col_; }
    int row() const { return row_; }
    void setCurrent(int col, int row);

    // The cell editor.
    bool editorMode() const { return editing_; }
    // Opens the editor on the selected cell with its text, the caret at the end.
    void showEditor();
    // Closes it, storing its text (and raising the set-edit-text handler).
    void hideEditor();
    QLineEdit *editor() const { return editor_; }
    // A change of a cell's text made other than by keys (a screen reader's editable text): stored and
    // announced by the set-edit-text handler as a typed change, up to the text's first line break.
    // An editor open on that cell takes the text as if typed.
    void editCell(int col, int row, const QString &text);

    using DrawCellHandler = std::function<void(int col, int row, const QRect &rect, GridCanvas &canvas)>;
    using SetEditTextHandler = std::function<void(int col, int row, const QString &value)>;
    DrawCellHandler OnDrawCell;
    SetEditTextHandler OnSetEditText;

    QColor gridLineColour() const;

    // The row whose cells head the columns and the column whose cells head the rows (-1: none). A
    // screen reader reads the grid as a table (named by the grid's accessible name) whose cells carry
    // their text, to read and edit, and these headings, and the cell editor by the headings of its
    // cell. Every cell stays editable.
    void setHeadings(int row, int col);
    int headingRow() const { return headingRow_; }
    int headingCol() const { return headingCol_; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void resizeCells(int cols, int rows);
    int colLeft(int col) const; // content coordinates
    int rowTop(int row) const;
    int contentWidth() const { return colLeft(cols_); }
    int contentHeight() const { return rowTop(rows_); }
    void layoutChanged();
    void updateCell(int col, int row);
    void ensureVisible(int col, int row);
    void moveCurrent(int dcol, int drow);
    void placeEditor();
    // Opens the editor with the given text (a typed character, a paste); the change is stored.
    void startEditing(const QString &text, bool changed);
    void editorTextChanged(const QString &text);
    void store(const QString &text);
    void store(int col, int row, const QString &text);
    // Tells a screen reader that the selected cell has the focus (when the grid has it).
    void announceCurrentCell();
    void paintCell(QPainter &painter, int col, int row, const QRect &rect);
    void paintSelection(QPainter &painter, const QRect &rect);
    QString headingsOf(int col, int row) const;

    int cols_ = 0, rows_ = 0, lineWidth_ = 1;
    int headingRow_ = -1, headingCol_ = -1;
    std::vector<QString> cells_; // column by column
    std::vector<int> colWidths_, rowHeights_;
    int col_ = 0, row_ = 0;
    QLineEdit *editor_ = nullptr;
    bool editing_ = false;
    bool settingEditor_ = false; // the editor's text is being set by the grid, not typed
    bool forwardingKey_ = false; // a key sent to the grid is being passed on to the editor
    bool losingFocus_ = false;   // the editor is closing because focus left it
    QString textAtOpen_;
    GridFonts fonts_;
};

} // namespace forms
