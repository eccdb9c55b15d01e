/*
 * Shows a scrolling grid of text cells, lets the user edit them in place and presents them to
 * screen readers as a table. Texts lie column by column in one vector, and positions come from
 * summing column widths and row heights. A single line editor is laid over the current cell; its
 * changes go through store, which writes the cell, repaints it and raises OnSetEditText, while
 * setCell raises nothing. Closing the editor stores into col_ and row_, so it has to happen before
 * the current cell moves. Moving focus and setting the editor's text call back into the grid, and
 * flags such as editing_ and settingEditor_ tell those nested calls apart. GridTable and GridCell
 * read the live grid and send their edits through editCell.
 */
#include "forms/grid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/guard.h"
#include "forms/image.h"

namespace forms {

namespace {

constexpr int kDefaultColWidth = 64;
// Pixels, given by resizeCells to new rows. keyPressEvent also divides the viewport height by it
// to find how many rows a page key moves.
constexpr int kDefaultRowHeight = 24;
// Sizes and the line width are kept within this, so that sums over the cells stay far from overflow.
constexpr int kMaxSize = 10000;
// The width of the selected cell's frame.
constexpr int kSelectionFrame = 2;

// Declared ahead because the StringGrid constructor installs it, while its body needs GridTable,
// which is defined near the end.
QAccessibleInterface *grid_accessible(const QString &className, QObject *object);

// Matches one carriage return or line feed, so a "\r\n" pair counts as two matches and the first
// of them ends the line. The expression is built once and shared by first_line and the validator.
const QRegularExpression &line_break() {
    static const QRegularExpression lineBreak("[\\r\\n]");
    return lineBreak;
}

// A text up to its first line break.
QString first_line(const QString &text) {
    // Without a break indexOf gives -1, and left() with a negative length returns the whole text.
    // "ab\r\ncd" has its first break at 2 and gives "ab".
    return text.left(text.indexOf(line_break()));
}

// The cell editor holds one line, as a cell does (programs keep a cell as one field of a line in
// a file). Text inserted with line breaks, a paste mostly, keeps only its first line and the text
// around it stays; the inserted part ends at the caret.
class OneLineValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Repairs the text instead of refusing it, so the result is Acceptable in both cases. Example:
    // "x\ny" pasted between the letters of "AB" arrives as "Ax\nyB" with pos 4. The break is at 2,
    // so "Ax" and the text from 4, "B", are joined to "AxB" and the caret goes to 2, after the x.
    State validate(QString &text, int &pos) const override {
        const QRegularExpression &lineBreak = line_break();
        const qsizetype lineEnd = text.indexOf(lineBreak);
        if (lineEnd < 0)
            return Acceptable;
        // The max covers a caret that stands before the break: the tail then starts at the break
        // itself, so no text is taken twice. With pos 0, "a\nb" becomes "a" plus "\nb".
        text = text.left(lineEnd) + text.mid(std::max<qsizetype>(pos, lineEnd));
        // The tail can still hold breaks, from the case above or from text behind the caret; they
        // are dropped and the pieces joined.
        text.remove(lineBreak);
        pos = int(lineEnd);
        return Acceptable;
    }
};

} // namespace

// ---- GridCanvas ------------------------------------------------------------------------------

GridCanvas::GridCanvas(QPainter &painter, const GridFonts &fonts, const QColor &fill,
                       const QColor &fontColour)
    : painter_(painter), state_{&fonts, fill, fontColour} {}

// A rectangle without width or height is skipped. The colour is the current fill in state_, which
// starts as the one given to the constructor.
void GridCanvas::fillRect(const QRect &rect) {
    if (rect.isValid())
        painter_.fillRect(rect, state_.fill);
}

void GridCanvas::textRect(const QRect &rect, const QString &text) {
    text_rect(painter_, state_, rect, text);
}

// The state is passed by pointer, so the recorded operations work with this canvas's own fill,
// font colour and fonts, not with a copy.
void GridCanvas::replay(const canvas::Ops &ops) {
    forms::replay(painter_, ops, &state_);
}

// ---- StringGrid ------------------------------------------------------------------------------

StringGrid::StringGrid(QWidget *parent) : QAbstractScrollArea(parent) {
    // A static initialiser runs once per program, so the accessibility factory is installed with
    // the first grid and not again for later ones. The comma expression merely gives the variable
    // a value.
    static const bool accessible = (QAccessible::installFactory(grid_accessible), true);
    (void)accessible;
    setFocusPolicy(Qt::StrongFocus);
    fonts_.reset(font());
    use_classic_colours(this); // the cells' colours stand on its white
    // paintEvent fills the dirty area itself, so a background fill by Qt would be painted over
    // straight away.
    viewport()->setAutoFillBackground(false);
    // The scroll bars count in pixels, not in columns or rows, so one arrow step moves the content
    // by 20 pixels.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);

    // A child of the viewport, so that the rectangles of cellRect, which are in viewport
    // coordinates, can serve as its geometry unchanged. The same editor is reused for whichever
    // cell is current.
    editor_ = new QLineEdit(viewport());
    editor_->setFrame(false);
    // QLineEdit cuts its text at 32767 characters by default. Since closing the editor stores its
    // text back, merely opening a longer cell would then shorten it.
    editor_->setMaxLength(std::numeric_limits<int>::max());
    editor_->setValidator(new OneLineValidator(editor_));
    editor_->hide();
    // The filter sees the editor's keys and focus changes before the editor does; eventFilter
    // relies on this to close it or move on.
    editor_->installEventFilter(this);
    // textChanged, unlike textEdited, is also raised by setText. Escape and editCell depend on
    // that to have their text stored; startEditing mutes it with settingEditor_.
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString &t) { editorTextChanged(t); });

    setColCount(5);
    setRowCount(5);
}

StringGrid::~StringGrid() = default;

// A negative count is taken as 0. The rows stay as they are.
void StringGrid::setColCount(int cols) {
    resizeCells(std::max(0, cols), rows_);
}

void StringGrid::setRowCount(int rows) {
    resizeCells(cols_, std::max(0, rows));
}

// Keeps the texts of the cells that stay; new cells are empty, new columns and rows get the
// default size.
void StringGrid::resizeCells(int cols, int rows) {
    if (cols == cols_ && rows == rows_)
        return;
    // Closed while cols_, rows_ and the vector still describe the old grid: hideEditor stores the
    // text at the current cell, which would lie outside the new grid.
    if (editing_ && (col_ >= cols || row_ >= rows))
        hideEditor();
    // Cell (c, r) lies at c * rows + r, so a new row count moves cells even when none is dropped:
    // going from 5 rows to 6, cell (2, 1) moves from index 11 to 13. The cast makes the product a
    // size_t instead of an int.
    std::vector<QString> cells(static_cast<std::size_t>(cols) * rows);
    for (int c = 0; c < std::min(cols, cols_); ++c)
        for (int r = 0; r < std::min(rows, rows_); ++r)
            cells[static_cast<std::size_t>(c) * rows + r] =
                std::move(cells_[static_cast<std::size_t>(c) * rows_ + r]);
    cells_ = std::move(cells);
    cols_ = cols;
    rows_ = rows;
    // resize uses the default for added entries alone; widths already set stay, and those of
    // dropped columns are lost.
    colWidths_.resize(cols, kDefaultColWidth);
    rowHeights_.resize(rows, kDefaultRowHeight);
    // In an empty grid the current cell becomes 0, not -1, although no such cell exists. Code that
    // indexes with col_ and row_ therefore has to test the counts first.
    col_ = std::clamp(col_, 0, std::max(0, cols - 1));
    row_ = std::clamp(row_, 0, std::max(0, rows - 1));
    layoutChanged();
}

// A place outside the grid reads as an empty text. headingsOf relies on this when a heading index
// lies beyond the grid.
QString StringGrid::cell(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return {};
    return cells_[static_cast<std::size_t>(col) * rows_ + row];
}

// The program's own write: no OnSetEditText, and line breaks are kept, unlike editCell. If the
// editor is open on this cell, its text is stored over this one when it closes.
void StringGrid::setCell(int col, int row, const QString &text) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return;
    QString &cell = cells_[static_cast<std::size_t>(col) * rows_ + row];
    if (cell == text)
        return;
    cell = text; // an open editor keeps showing what was typed until it closes
    updateCell(col, row);
}

// A negative width is kept as given but counts as 0 wherever the layout is computed, so the column
// is hidden. A column outside the grid makes at() throw, where cell and setCell quietly ignore it.
void StringGrid::setColWidth(int col, int width) {
    width = std::clamp(width, -kMaxSize, kMaxSize);
    if (colWidths_.at(col) == width)
        return;
    colWidths_.at(col) = width;
    layoutChanged();
}

void StringGrid::setRowHeight(int row, int height) {
    height = std::clamp(height, -kMaxSize, kMaxSize);
    if (rowHeights_.at(row) == height)
        return;
    rowHeights_.at(row) = height;
    layoutChanged();
}

// With 0, paintEvent draws no lines and neighbouring cells touch.
void StringGrid::setGridLineWidth(int width) {
    width = std::clamp(width, 0, kMaxSize);
    if (width == lineWidth_)
        return;
    lineWidth_ = width;
    layoutChanged();
}

// The left edge in content coordinates, before scrolling. A hidden column still adds its line
// width. With widths of 64 and lines of 1, column 2 starts at 2 * 65 = 130. The cost grows with
// col, as nothing is cached.
int StringGrid::colLeft(int col) const {
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += std::max(0, colWidths_[c]) + lineWidth_;
    return x;
}

int StringGrid::rowTop(int row) const {
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += std::max(0, rowHeights_[r]) + lineWidth_;
    return y;
}

// The cell in viewport coordinates without the grid line that follows it. It may lie outside the
// view, and a place outside the grid gives a null rectangle, which repaints nothing when passed to
// update.
QRect StringGrid::cellRect(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return {};
    return QRect(colLeft(col) - horizontalScrollBar()->value(), rowTop(row) - verticalScrollBar()->value(),
                 std::max(0, colWidths_[col]), std::max(0, rowHeights_[row]));
}

// Takes a viewport point. Grid lines, hidden columns and the space beyond the last cell belong to
// no cell: with widths of 64 and lines of 1, x = 64 hits the line and x = 65 is column 1. On
// false, col and row are left untouched.
bool StringGrid::cellAt(const QPoint &point, int &col, int &row) const {
    const int x = point.x() + horizontalScrollBar()->value(), y = point.y() + verticalScrollBar()->value();
    // Both loops keep a running edge instead of calling colLeft and rowTop for each step, which
    // would sum from the start again. A loop that finds nothing ends at the count, which is tested
    // below.
    int c = 0, r = 0;
    for (int left = 0; c < cols_; left += std::max(0, colWidths_[c]) + lineWidth_, ++c)
        if (x >= left && x < left + std::max(0, colWidths_[c]))
            break;
    for (int top = 0; r < rows_; top += std::max(0, rowHeights_[r]) + lineWidth_, ++r)
        if (y >= top && y < top + std::max(0, rowHeights_[r]))
            break;
    if (c >= cols_ || r >= rows_)
        return false;
    col = c;
    row = r;
    return true;
}

// Any negative index means no heading. There is no upper bound, so headings may be set before the
// grid has grown to hold them.
void StringGrid::setHeadings(int row, int col) {
    headingRow_ = std::max(-1, row);
    headingCol_ = std::max(-1, col);
}

// The headings of a cell, its row's then its column's, for the cell editor's name (a heading cell has
// none of its own).
QString StringGrid::headingsOf(int col, int row) const {
    QStringList parts;
    if (row == headingRow_ || col == headingCol_)
        return {};
    // Empty headings are left out so that no stray comma is read: "March" and "Price" give "March,
    // Price", but an empty row heading gives just "Price".
    if (headingCol_ >= 0 && !cell(headingCol_, row).isEmpty())
        parts << cell(headingCol_, row);
    if (headingRow_ >= 0 && !cell(col, headingRow_).isEmpty())
        parts << cell(col, headingRow_);
    return parts.join(QStringLiteral(", "));
}

QColor StringGrid::gridLineColour() const {
    return palette().color(QPalette::Mid);
}

// Has to run after any change to sizes, counts or the viewport. Content 325 pixels wide in a view
// of 200 gives a scroll range of 0 to 125; content that fits gives 0 to 0. The editor is placed
// after the ranges, because a smaller range can change the scroll position that cellRect reads.
void StringGrid::layoutChanged() {
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - view.width()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - view.height()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    placeEditor();
    viewport()->update();
}

void StringGrid::updateCell(int col, int row) {
    viewport()->update(cellRect(col, row));
}

// Places beyond the edge are clamped, so callers may pass a plain sum such as col_ - 1. An empty
// grid returns first, since clamp needs an upper bound that is not below the lower one.
void StringGrid::setCurrent(int col, int row) {
    if (cols_ == 0 || rows_ == 0)
        return;
    col = std::clamp(col, 0, cols_ - 1);
    row = std::clamp(row, 0, rows_ - 1);
    // Before col_ and row_ change, or the typed text would be stored in the new cell. It also
    // comes before the test for the same cell, so selecting the current cell again closes the
    // editor.
    if (editing_)
        hideEditor();
    if (col == col_ && row == row_)
        return;
    // The cell being left is repainted to lose its selection frame; the one entered is repainted
    // below to gain it.
    updateCell(col_, row_);
    col_ = col;
    row_ = row;
    updateCell(col_, row_);
    ensureVisible(col_, row_);
    announceCurrentCell();
}

void StringGrid::moveCurrent(int dcol, int drow) {
    setCurrent(col_ + dcol, row_ + drow);
}

// Scrolls a cell that fits in the view by the least amount that shows it whole, and not at all if
// it is already in view. With the cell's right edge at 230 and the view's at 199, the content
// moves by 31. Setting a scroll bar leads to scrollContentsBy, which repaints and moves an open
// editor.
void StringGrid::ensureVisible(int col, int row) {
    const QRect r = cellRect(col, row);
    const QRect view = viewport()->rect();
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    if (r.right() > view.right())
        h->setValue(h->value() + r.right() - view.right());
    if (r.left() < view.left())
        h->setValue(h->value() + r.left() - view.left());
    if (r.bottom() > view.bottom())
        v->setValue(v->value() + r.bottom() - view.bottom());
    if (r.top() < view.top())
        v->setValue(v->value() + r.top() - view.top());
}

// ---- Editing ---------------------------------------------------------------------------------

void StringGrid::placeEditor() {
    if (editing_)
        editor_->setGeometry(cellRect(col_, row_));
}

// Opens the editor on the cell's present text. Nothing is stored or announced until the text
// changes or the editor closes.
void StringGrid::showEditor() {
    if (!editing_)
        startEditing(cell(col_, row_), false);
}

// `changed` tells that `text` replaces the cell's text, as when the user types over it, instead of
// being the text already there.
void StringGrid::startEditing(const QString &text, bool changed) {
    if (cols_ == 0 || rows_ == 0)
        return;
    ensureVisible(col_, row_);
    // Taken from the cell and not from `text`, so that Escape brings back the old content even
    // when a keystroke that replaced it opened the editor.
    textAtOpen_ = cell(col_, row_);
    // Set before placeEditor, which does nothing while editing_ is false.
    editing_ = true;
    editor_->setFont(font());
    editor_->setAccessibleName(headingsOf(col_, row_));
    placeEditor();
    // Filling the editor is not an edit. Without the flag, textChanged would store the text and
    // raise the event just for opening a cell.
    settingEditor_ = true;
    editor_->setText(text);
    settingEditor_ = false;
    editor_->setCursorPosition(int(text.size()));
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    // The muted setText announced nothing, so a replacing text is stored here explicitly, once the
    // editor is up.
    if (changed)
        store(text);
}

// Closes the editor and keeps its text; there is no way to discard here, so Escape puts the old
// text back into the editor first.
void StringGrid::hideEditor() {
    if (!editing_)
        return;
    // Cleared before the focus moves. Giving up the focus sends FocusOut through eventFilter,
    // which calls hideEditor again, and this flag ends that inner call at once. It also lets
    // focusInEvent announce the cell, which is held back while editing.
    editing_ = false;
    const QString text = editor_->text();
    // When the focus has already gone to another control, it is left there; taking it back would
    // trap the user in the grid.
    if (editor_->hasFocus())
        setFocus(Qt::OtherFocusReason);
    editor_->hide();
    store(text); // the editor closing raises the event too
}

void StringGrid::editorTextChanged(const QString &text) {
    if (editing_ && !settingEditor_)
        store(text);
}

void StringGrid::store(const QString &text) {
    store(col_, row_, text);
}

// The place must lie inside the grid, as nothing is checked here. The event is raised even when
// the text is the same as before, which happens whenever an unchanged editor closes.
void StringGrid::store(int col, int row, const QString &text) {
    // Written before the event, so a handler that reads the cell finds the new text.
    cells_[static_cast<std::size_t>(col) * rows_ + row] = text;
    updateCell(col, row);
    if (OnSetEditText) {
        if (losingFocus_)
            deferred_guard([&] { OnSetEditText(col, row, text); }); // no box while focus is moving
        else
            guard([&] { OnSetEditText(col, row, text); });
    }
}

// A change made for the user from outside the keyboard, such as by a screen reader through
// GridCell. It raises OnSetEditText like typing does, but neither opens an editor nor moves the
// current cell.
void StringGrid::editCell(int col, int row, const QString &text) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return;
    const QString line = first_line(text);
    // With the editor open on this cell, a direct store would be overwritten when it closes, so
    // the text goes into the editor. If the editor already shows that line, no signal comes and
    // nothing is stored.
    if (editing_ && col == col_ && row == row_)
        editor_->setText(line); // stored and announced as the editor's change
    else
        store(col, row, line);
}

bool StringGrid::eventFilter(QObject *watched, QEvent *event) {
    if (watched != editor_)
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            // Must come before hideEditor: editorTextChanged stores only while editing_ is set,
            // and hideEditor then stores whatever the editor holds.
            editor_->setText(textAtOpen_); // back to the text the cell had, stored and announced
            hideEditor();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            hideEditor();
            return true;
        // Vertical keys mean nothing in a one-line editor, so they close it and move the current
        // cell. Left, Right, Home and End stay with the editor's caret. Closing comes first, since
        // keyPressEvent would otherwise send the key back to the editor.
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            hideEditor();
            keyPressEvent(key);
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Another window coming to the front (a message box) leaves the editor open.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const bool outer = losingFocus_; // closing moves focus, which comes back here
            losingFocus_ = true;
            hideEditor();
            losingFocus_ = outer;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void StringGrid::keyPressEvent(QKeyEvent *event) {
    if (editing_) {
        // Keys sent to the grid while its editor is open belong to the editor. A key the editor
        // leaves (Shift alone, a function key) comes back up through the viewport and goes on to
        // the window from there, once, instead of round again.
        if (forwardingKey_) {
            event->ignore();
            return;
        }
        forwardingKey_ = true;
        // Sent this way the key also passes through eventFilter, so Escape or Return given to the
        // grid closes the editor just as if the editor had received it.
        QApplication::sendEvent(editor_, event);
        forwardingKey_ = false;
        event->accept();
        return;
    }
    // A page is counted in default row heights, whatever the rows' real ones: a viewport 240
    // pixels high gives 10 rows. A very low viewport still moves by 1.
    const int page = std::max(1, viewport()->height() / std::max(1, kDefaultRowHeight));
    switch (event->key()) {
    case Qt::Key_Left:
        moveCurrent(-1, 0);
        return;
    case Qt::Key_Right:
        moveCurrent(1, 0);
        return;
    case Qt::Key_Up:
        moveCurrent(0, -1);
        return;
    case Qt::Key_Down:
        moveCurrent(0, 1);
        return;
    case Qt::Key_PageUp:
        moveCurrent(0, -page);
        return;
    case Qt::Key_PageDown:
        moveCurrent(0, page);
        return;
    case Qt::Key_Home:
        // Home keeps the row unless Ctrl is held, when it goes to the first cell of the grid; End
        // mirrors this towards the last cell. In an empty grid setCurrent returns before it uses
        // the -1 that End would pass.
        setCurrent(0, event->modifiers() & Qt::ControlModifier ? 0 : row_);
        return;
    case Qt::Key_End:
        setCurrent(cols_ - 1, event->modifiers() & Qt::ControlModifier ? rows_ - 1 : row_);
        return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        showEditor();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Empties the cell at once and leaves the editor open on the empty text, so Escape can
        // still bring the old text back.
        startEditing(QString(), true);
        return;
    default:
        break;
    }
    // Selecting the whole text makes the clipboard replace it. The paste runs through
    // OneLineValidator, so a copied block leaves its first line.
    if (event->matches(QKeySequence::Paste)) {
        showEditor();
        editor_->selectAll();
        editor_->paste(); // replaces the cell's text; the change is stored like a keystroke
        return;
    }
    // Keys without a printable character, and combinations with Ctrl or Alt, are not typing; they
    // go to the base class below, which can pass them on to the window.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed[0].isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        startEditing(typed, true); // typing replaces the cell's text
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent *event) {
    // Also closes an open editor: it loses the focus for a mouse reason, and eventFilter then
    // hides it and stores its text.
    setFocus(Qt::MouseFocusReason);
    int c = 0, r = 0;
    if (!cellAt(event->position().toPoint(), c, r))
        return;
    // Worked out before setCurrent, after which the clicked cell would be the current one in any
    // case. The first click on a cell therefore selects it and a second one opens it.
    const bool again = !editing_ && c == col_ && r == row_;
    setCurrent(c, r);
    if (again && event->button() == Qt::LeftButton)
        showEditor(); // a click on the selected cell opens its editor
}

// Opens the editor even on a cell that was not current before. A double click on a grid line does
// nothing.
void StringGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    int c = 0, r = 0;
    if (cellAt(event->position().toPoint(), c, r)) {
        setCurrent(c, r);
        showEditor();
    }
}

// Accepted so that the release does not travel on to the parent widget.
void StringGrid::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
}

// The focus rectangle is drawn only while the grid has the focus, so the current cell is repainted
// here and again in focusOutEvent.
void StringGrid::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    updateCell(col_, row_);
    announceCurrentCell();
}

void StringGrid::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    updateCell(col_, row_);
}

// fonts_ is derived from the widget's font and would otherwise go on drawing with the old one. Row
// heights are not adapted to the new font.
void StringGrid::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fonts_.reset(font());
        viewport()->update();
    }
}

void StringGrid::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutChanged();
}

// The distances are ignored: the positions are computed afresh from the scroll bars, the editor
// follows its cell and the whole viewport is repainted.
void StringGrid::scrollContentsBy(int, int) {
    placeEditor();
    viewport()->update();
}

// ---- Painting --------------------------------------------------------------------------------

void StringGrid::paintEvent(QPaintEvent *event) {
    // Painted from back to front: ground, grid lines, cells, then the focus rectangle, so that a
    // cell's own painting cannot hide the focus.
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    painter.fillRect(dirty, palette().color(QPalette::Base));

    const int hs = horizontalScrollBar()->value(), vs = verticalScrollBar()->value();
    // What is left of the content from the viewport's edge onwards. Adding hs or vs back below
    // gives the full content size, so the lines start at the content's edge and stop at the last
    // cell instead of crossing the empty ground.
    const int width = contentWidth() - hs, height = contentHeight() - vs;
    if (lineWidth_ > 0) {
        const QColor line = gridLineColour();
        for (int c = 0; c < cols_; ++c)
            painter.fillRect(
                QRect(colLeft(c) + std::max(0, colWidths_[c]) - hs, -vs, lineWidth_, height + vs), line);
        for (int r = 0; r < rows_; ++r)
            painter.fillRect(QRect(-hs, rowTop(r) + std::max(0, rowHeights_[r]) - vs, width + hs, lineWidth_),
                             line);
    }
    for (int c = 0; c < cols_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            // OnDrawCell runs just for cells that touch the dirty area, so a handler must not
            // count on being called for every cell in each paint. Hidden columns and rows have
            // empty rectangles and are skipped.
            const QRect rect = cellRect(c, r);
            if (!rect.isEmpty() && rect.intersects(dirty))
                paintCell(painter, c, r, rect);
        }
    }
    // While the editor is open it shows the focus itself with its caret.
    if (hasFocus() && !editing_ && cols_ > 0 && rows_ > 0) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = cellRect(col_, row_);
        option.backgroundColor = palette().color(QPalette::Highlight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// The handler paints after the plain text, so a fill of its own covers that text and it can draw
// the cell anew; the selection frame comes last, over both.
void StringGrid::paintCell(QPainter &painter, int col, int row, const QRect &rect) {
    const QColor fill = palette().color(QPalette::Base);
    const QColor text = palette().color(QPalette::Text);
    painter.fillRect(rect, fill);
    const QString &t = cells_[static_cast<std::size_t>(col) * rows_ + row];
    // The offset of 2 pixels is repeated in GridCell::characterRect, which tells screen readers
    // where the characters stand. Change both together.
    if (!t.isEmpty())
        draw_line(painter, rect, rect.topLeft() + QPoint(2, 2),
                  fonts_.text(false, false, visible_part(t, rect.width())), fonts_.font(false, false), text,
                  nullptr);
    if (OnDrawCell) {
        // The clip keeps a handler's long text or large fill inside its cell. IntersectClip
        // narrows the clip already in force instead of replacing it, and restore undoes it before
        // the frame is drawn.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        GridCanvas canvas(painter, fonts_, fill, text);
        deferred_guard([&] { OnDrawCell(col, row, rect, canvas); }); // no box inside a paint
        painter.restore();
    }
    if (col == col_ && row == row_)
        paintSelection(painter, rect);
}

// The selected cell keeps its own ground and texts and is framed in the highlight colour, over what
// the handler painted, so that the frame shows on every fill. (Under a highlight fill a handler's
// red or green word read 1.1:1.) The frame stays out of the 2 pixels where texts start.
void StringGrid::paintSelection(QPainter &painter, const QRect &rect) {
    // In a cell narrower or lower than the frame, the strips shrink to fit: a cell 1 pixel wide
    // gets w = 1 and nothing is painted outside it.
    const int w = std::min({kSelectionFrame, rect.width(), rect.height()});
    const QColor colour = palette().color(QPalette::Highlight);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), colour);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: with top 0 and height
    // 24 it is 23, and a strip of 2 starts at 22. The right edge works the same way.
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), w, rect.height()), colour);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), colour);
}

// ---- What a screen reader reads --------------------------------------------------------------

namespace {

// One cell of a string grid: its text to read (by characters too) and to edit, as a typed change;
// a cell of the heading row or column is a column or row header.
class GridCell final : public QAccessibleInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface,
                       public QAccessibleTableCellInterface {
  public:
    // Holds a place and no text, so what it reports follows the grid as it changes.
    GridCell(StringGrid *grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

    // False once the grid is destroyed or has shrunk past this place. It becomes true again if the
    // grid grows back, as GridTable keeps the object.
    bool isValid() const override { return grid_ && col_ < grid_->colCount() && row_ < grid_->rowCount(); }
    // A cell is no QObject, so Qt cannot find its interface by object; GridTable registers it and
    // keeps the id instead.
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
        if (t == QAccessible::Name || t == QAccessible::Value)
            return content();
        return {};
    }
    void setText(QAccessible::Text t, const QString &text) override {
        if (t == QAccessible::Value)
            edit(text);
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = grid_->cellRect(col_, row_);
        // Screen coordinates, as accessibility clients expect. The rectangle may lie outside the
        // visible part of the grid; state() tells that apart.
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override {
        if (!isValid())
            return QAccessible::Cell;
        // The cell where heading row and heading column cross belongs to both and is reported as a
        // plain cell.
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
        // With the editor open the focus is the editor's, so the cell is selected but not focused;
        // GridTable::focusChild follows the same rule.
        s.focused = s.selected && grid_->hasFocus() && !grid_->editorMode();
        const QRect r = grid_->cellRect(col_, row_);
        // Invisible means hidden by a zero size or with the grid; a cell merely scrolled out of
        // view is offscreen but not invisible.
        s.invisible = r.isEmpty() || !grid_->isVisible();
        s.offscreen = s.invisible || !grid_->viewport()->rect().intersects(r);
        return s;
    }

    // Each base class has its own address inside the object. The casts pick the right one before
    // the pointer turns into void *; returning plain `this` would hand out the wrong address.
    void *interface_cast(QAccessible::InterfaceType t) override {
        switch (t) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface *>(this);
        case QAccessible::TableCellInterface:
            return static_cast<QAccessibleTableCellInterface *>(this);
        default:
            return nullptr;
        }
    }

    // The text, read as the plain painting shows it (2 pixels in, in the grid's font). No caret and
    // no selection: those are the cell editor's, which has the focus while it is open.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // A negative end means the end of the text, and other offsets are clamped into it. For
    // "Total", 1 to 3 gives "ot" and 0 to -1 gives the whole word.
    QString text(int startOffset, int endOffset) const override {
        const QString t = content();
        startOffset = std::clamp(startOffset, 0, int(t.size()));
        endOffset = endOffset < 0 ? int(t.size()) : std::clamp(endOffset, startOffset, int(t.size()));
        return t.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(content().size()); }
    QRect characterRect(int offset) const override {
        const QString t = content();
        if (!isValid() || offset < 0 || offset >= t.size())
            return {};
        const QFontMetrics metrics(grid_->font());
        const QPoint origin = rect().topLeft() + QPoint(2, 2);
        // A character starts where the width of the text before it ends, measured in the grid's
        // font, in screen coordinates.
        return QRect(origin.x() + metrics.horizontalAdvance(t.left(offset)), origin.y(),
                     metrics.horizontalAdvance(t.at(offset)), metrics.height());
    }
    // Tries the characters in turn and measures each one; a point beside the text gives -1.
    int offsetAtPoint(const QPoint &point) const override {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Editing: the grid stores the new text and raises its set-edit-text event, as for a keystroke.
    // Inserted text keeps its first line, as in the editor.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // Deleting and inserting are both replacements, with an empty text or an empty range. On
    // "Total", replacing 0 to 2 by "Me" gives "Metal". Offsets outside the text are clamped, and
    // an end before the start counts as the start.
    void replaceText(int startOffset, int endOffset, const QString &text) override {
        const QString t = content();
        startOffset = std::clamp(startOffset, 0, int(t.size()));
        endOffset = std::clamp(endOffset, startOffset, int(t.size()));
        // The inserted text is cut to its first line before the join. Left to editCell, "x\ny" put
        // into "abc" at 1 would lose the tail and give "ax" instead of "axbc".
        edit(t.left(startOffset) + first_line(text) + t.mid(endOffset));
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
    QString content() const { return isValid() ? grid_->cell(col_, row_) : QString(); }
    void edit(const QString &text) {
        if (isValid())
            grid_->editCell(col_, row_, text);
    }
    // Takes column then row, while the table's cellAt takes row then column. Going through the
    // table yields the one registered interface for that place instead of a second object.
    QAccessibleInterface *cell(int col, int row) const {
        QAccessibleInterface *t = parent();
        return t && t->tableInterface() ? t->tableInterface()->cellAt(row, col) : nullptr;
    }

    // Becomes null when the grid is destroyed, which isValid tests before the grid is used.
    QPointer<StringGrid> grid_;
    int col_, row_;
};

// A string grid as a table: its cells are its children, row by row. The cell editor, while open,
// has the focus. No row or column can be selected as a whole: the grid selects one cell.
class GridTable final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridTable(StringGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // Registered interfaces belong to Qt's accessibility cache and would outlive the table, so
    // they are deleted by id here.
    ~GridTable() override {
        for (const auto &[place, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
    }

    StringGrid *grid() const { return static_cast<StringGrid *>(widget()); }

    int childCount() const override { return grid()->colCount() * grid()->rowCount(); }
    QAccessibleInterface *child(int index) const override {
        const int cols = grid()->colCount();
        // This test also guards the division: with no columns childCount is 0, so every index
        // returns here. With 5 columns, index 7 is row 1, column 2.
        if (index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / cols, index % cols);
    }
    // The inverse of child(): row 1, column 2 of 5 columns gives 7. Interfaces of another parent,
    // or that are not table cells, give -1.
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
    // Arguments come as row, column, but the map's key is column, row. Asking twice for a place
    // returns the same interface, so a client can compare cells and keep hold of them.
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
    // A grid with cells has exactly one current cell, and that counts as the selection even
    // without focus.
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

// The headers of a cell: the heading row's cell in its column, the heading column's in its row. A
// heading is its own column's (or row's) header: a reader asks the table for the header of a column
// through the column's first cell (AT-SPI's GetColumnHeader), which is the heading itself. Where the
// headings meet, a cell heads nothing.
QList<QAccessibleInterface *> GridCell::columnHeaderCells() const {
    // With headings in row 0 and column 0, cell (3, 2) has the column header (3, 0) and the row
    // header (0, 2). A cell of the heading column has no column header, as the cell above it is
    // the crossing.
    if (!isValid() || grid_->headingRow() < 0 || col_ == grid_->headingCol())
        return {};
    QAccessibleInterface *heading = cell(col_, grid_->headingRow());
    return heading ? QList<QAccessibleInterface *>{heading} : QList<QAccessibleInterface *>{};
}

QList<QAccessibleInterface *> GridCell::rowHeaderCells() const {
    if (!isValid() || grid_->headingCol() < 0 || row_ == grid_->headingRow())
        return {};
    QAccessibleInterface *heading = cell(grid_->headingCol(), row_);
    return heading ? QList<QAccessibleInterface *>{heading} : QList<QAccessibleInterface *>{};
}

// Qt asks the installed factories by class name, trying base classes too, so the full name with
// its namespace is compared. A null answer leaves the object to the other factories; a returned
// table is owned by Qt's cache.
QAccessibleInterface *grid_accessible(const QString &className, QObject *object) {
    if (className != QLatin1String("forms::StringGrid"))
        return nullptr;
    auto *grid = qobject_cast<StringGrid *>(object);
    return grid ? new GridTable(grid) : nullptr;
}

} // namespace

// Focus stays on the grid widget while the current cell moves, so Qt reports nothing by itself. A
// focus event for the cell's interface makes a screen reader read it.
void StringGrid::announceCurrentCell() {
    // Skipped when no assistive client is listening, which spares making cell interfaces, and
    // while editing, when the focused editor speaks for itself.
    if (!QAccessible::isActive() || !hasFocus() || editing_)
        return;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface *cell =
        table && table->tableInterface() ? table->tableInterface()->cellAt(row_, col_) : nullptr;
    // An empty grid has no cell at the current place, so there is nothing to announce.
    if (!cell)
        return;
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace forms
