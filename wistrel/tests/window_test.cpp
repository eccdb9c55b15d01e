// The wistrel window for real under the offscreen platform: start-up from "state.dta", the record
// buttons, the symbol box filling the state box, the list's sizes and row colours as grabbed, and
// closing with the rules that keep the user's file.
#include "wistrel/Unit1.h"

#include "forms/controls.h"
#include "forms/testing.h"
#include "testing/files.h"
#include "wistrel/state_log.h"
#include "wistrel/tests/support.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace wistrel;
using forms::testing::recorder;
namespace fs = std::filesystem;

namespace {

using ninefold::testing::read_file;
using ninefold::testing::write_file;

// Rows 0 to 5 hold the six ready-made states, and row 6 holds one typed by hand. The colour tests
// pair rows with colours by position and others read fixed cells, so a change of order or count
// breaks them. The first two states contain a comma, so they also rely on the split at the first
// one.
const std::string sixStates = "EURUSD,Up trend - strong, steady\r\n"
                              "GBPUSD,Down trend - strong, steady\r\n"
                              "USDJPY,Up trend - volatile\r\n"
                              "AUDUSD,Down trend - volatile\r\n"
                              "USDCHF,Sideways - volatile\r\n"
                              "NZDUSD,Sideways - dead\r\n"
                              "USDCAD,my own words\r\n";

// Each test works on state.dta by its bare name, relative to the current directory that dir
// provides. Nothing is opened in the constructor: a test calls start first, since f() and the
// other helpers dereference form.
class WistrelWindow : public ::testing::Test {
  protected:
    // Declared before form, so it is destroyed after it and the window does not outlive its
    // directory.
    ninefold::testing::CurrentTempDir dir;

    // A null file leaves the disk as the test prepared it, which covers a missing file, a folder
    // or an unreadable one. An empty string writes a file of zero bytes, which is a different
    // start.
    void start(const std::optional<std::string> &file) {
        // The bytes must be on disk before the window is made, because the records are read during
        // start-up.
        if (file)
            write_file(stateFileName, *file);
        // A second call in one test builds the new window before the assignment destroys the old
        // one, and messages already in the recorder stay there.
        form = std::make_unique<TForm1>();
        form->show();
        // Let the pending show, layout and paint events run, so that the checks see the settled
        // window.
        forms::testing::process_events();
    }
    TForm1 &f() { return *form; }

    // Joins both cells of a row with a bar, so one string list compares order, symbols and states
    // together. A record with two empty texts gives "|", and one without a symbol gives "|state".
    QStringList rows() const {
        QStringList out;
        for (int r = 0; r < form->ListView1->rowCount(); ++r)
            out << form->ListView1->cell(r, 0) + "|" + form->ListView1->cell(r, 1);
        return out;
    }
    // Sends real key events, so the box changes letter by letter as under a user's hands and each
    // intermediate text can trigger a lookup. The old text is selected and deleted first;
    // otherwise the new letters would join it.
    void type_symbol(const QString &text) {
        QLineEdit *edit = form->combo_symbol->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The symbol goes in first, because the symbol box can fill the state box from a record; the
    // state set afterwards is then the one that the button takes. A refused record leaves both
    // texts in the boxes.
    void add(const QString &symbol, const QString &state) {
        form->combo_symbol->setText(symbol);
        form->combo_state->setText(state);
        form->btn_addRecord->click();
    }
    // Closes the window as the user would; true when it closed.
    bool close_window() { return form->close(); }
    // The close after a start whose read failed: the old bytes are kept as state.dta.bak, and said
    // so, before a new record is written.
    void expect_close_keeps(const std::string &old) {
        // The unread file left the list empty, so this record is the only one that the save below
        // can write.
        add("GBPUSD", "Sideways - dead");
        ASSERT_TRUE(close_window());
        // Message 0 is the read failure from the start, so the note about the backup has to be
        // message 1. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(recorder().messages.size(), 2u);
        EXPECT_EQ(recorder().messages[1].kind, forms::MessageKind::Plain);
        EXPECT_EQ(
            recorder().messages[1].text,
            "The file \"state.dta\" could not be read, so its old contents were kept as \"state.dta.bak\".");
        EXPECT_EQ(read_file("state.dta.bak"), old);
        EXPECT_EQ(read_file(stateFileName), "GBPUSD,Sideways - dead\r\n");
    }

    std::unique_ptr<TForm1> form;
};

} // namespace

// ---- Start-up --------------------------------------------------------------------------------

TEST_F(WistrelWindow, StartsWithTheRecordsOfTheFileAtItsDesign) {
    start("EURUSD,Up trend - strong, steady\r\nGBPUSD,Sideways - dead\r\n");
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_EQ(f().windowTitle(), "Wistrel");
    // size() leaves out the window frame; the frame is dealt with in the test of the outer size.
    EXPECT_EQ(f().size(), QSize(441, 289)) << "client area";
    EXPECT_NE(f().minimumSize(), f().maximumSize()) << "resizable";
    EXPECT_EQ(f().font().family(), "Tahoma");
    EXPECT_EQ(f().font().pixelSize(), 11);

    EXPECT_EQ(rows(), QStringList({"EURUSD|Up trend - strong, steady", "GBPUSD|Sideways - dead"}));
    EXPECT_EQ(f().combo_symbol->items(), QStringList({"EURUSD", "GBPUSD"}));
    // The state box offers the six fixed states in this order, although the file holds only two of
    // them. The symbol box is filled from the file instead.
    EXPECT_EQ(f().combo_state->items(),
              QStringList({"Up trend - strong, steady", "Down trend - strong, steady", "Up trend - volatile",
                           "Down trend - volatile", "Sideways - volatile", "Sideways - dead"}));
    EXPECT_FALSE(f().CheckBox1->isChecked());
    EXPECT_FALSE(f().btn_delRecord->isEnabled());
    EXPECT_TRUE(f().btn_unlockDel->isEnabled());

    // One row per control: its place within its parent, its caption, and whether it uses the small
    // font. The flag small stands for two things at once, 9 pixels instead of 11 and italic
    // instead of upright.
    struct Place {
        QWidget *w;
        QRect rect;
        QString caption;
        bool small;
    };
    const Place places[] = {
        {f().Panel1, {8, 8, 425, 65}, "", false},
        {f().combo_symbol, {8, 22, 97, 21}, "", false},
        {f().combo_state, {120, 22, 169, 21}, "", false},
        {f().btn_addRecord, {328, 22, 90, 21}, "Add / update", false},
        {f().CheckBox1, {8, 45, 50, 17}, "Colors", true},
        {f().Button1, {60, 45, 80, 18}, "Refresh list", true},
        {f().btn_unlockDel, {308, 45, 18, 18}, "u", true},
        {f().btn_delRecord, {328, 45, 89, 18}, "Delete", true},
    };
    for (const Place &p : places) {
        EXPECT_EQ(p.w->geometry(), p.rect) << p.caption.toStdString();
        // The cast gives null for a widget that is not a button, so the empty captions listed for
        // the panel and the two combo boxes are not compared. The check box is a button in Qt and
        // is compared.
        if (auto *b = qobject_cast<QAbstractButton *>(p.w)) {
            EXPECT_EQ(b->text(), p.caption);
        }
        EXPECT_EQ(p.w->font().pixelSize(), p.small ? 9 : 11) << p.caption.toStdString();
        EXPECT_EQ(p.w->font().italic(), p.small) << p.caption.toStdString();
    }
    EXPECT_EQ(f().Label1->text(), "Name (symbol):");
    EXPECT_EQ(f().Label1->pos(), QPoint(8, 3));
    EXPECT_EQ(f().Label2->text(), "State of market:");
    EXPECT_EQ(f().Label2->pos(), QPoint(120, 3));
    EXPECT_EQ(f().ListView1->pos(), QPoint(8, 79));
    EXPECT_EQ(f().ListView1->heading(0), "Symbol");
    EXPECT_EQ(f().ListView1->heading(1), "Market state");
    EXPECT_EQ(f().ListView1->columnCount(), 2);
}

// A screen reader reads the window as a window, each combo box by the caption above it and the
// button captioned "u" by what it does.
TEST_F(WistrelWindow, AScreenReaderNamesTheWindowAndItsControls) {
    start(std::nullopt);
    forms::testing::expect_readings({
        {form.get(), QAccessible::Window, "Wistrel"},
        {f().combo_symbol, QAccessible::ComboBox, "Name (symbol):"},
        {f().combo_state, QAccessible::ComboBox, "State of market:"},
        {f().btn_addRecord, QAccessible::Button, "Add / update"},
        {f().CheckBox1, QAccessible::CheckBox, "Colors"},
        {f().btn_unlockDel, QAccessible::Button, "Unlock Delete"},
        {f().btn_delRecord, QAccessible::Button, "Delete"},
        {f().ListView1, QAccessible::Table, "Records"},
        {f().Panel1, QAccessible::Pane, ""},
    });
    EXPECT_EQ(f().btn_unlockDel->text(), "u") << "the caption stays";
}

TEST_F(WistrelWindow, WithoutAFileTheListIsEmptyAndClosingCreatesIt) {
    start(std::nullopt);
    // The whole list of texts is compared, so this also proves that the start gave exactly one
    // message.
    ASSERT_EQ(recorder().texts(),
              std::vector<QString>({"The specified file was not found: \"state.dta\". The list "
                                    "starts empty; closing the window creates the file."}));
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(f().combo_symbol->items().isEmpty());
    ASSERT_TRUE(close_window());
    // No records make a file of zero bytes. The next start then finds an empty file and gives no
    // message, as the next test shows.
    EXPECT_EQ(read_file(stateFileName), "");
    // Still only the message from the start: creating the missing file is not reported.
    EXPECT_EQ(recorder().messages.size(), 1u);
}

TEST_F(WistrelWindow, TheShippedEmptyFileStartsWithoutAMessage) {
    start("");
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(WistrelWindow, FilesOfOtherShapesAreListedAsRead) {
    // The bytes FC and 80 do not form UTF-8 here, so the text is taken as Windows-1252, where they
    // are u-umlaut and the euro sign. A line without a comma goes wholly into the state, an empty
    // line is a record of two empty texts, and the last line counts without its line end.
    start("M\xFCnchen,\x80 steady\r\nno comma\r\n\r\nlast,without end");
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_EQ(rows(), QStringList({QString::fromUtf8("M\xC3\xBCnchen|\xE2\x82\xAC steady"), "|no comma", "|",
                                   "last|without end"}));
    ASSERT_TRUE(close_window());
    // Saving brings each record to the one form "symbol,state" plus CR LF. So "no comma" returns
    // with a comma in front, the empty line becomes a lone comma, and the last line gains its line
    // end.
    EXPECT_EQ(read_file(stateFileName), "M\xFCnchen,\x80 steady\r\n,no comma\r\n,\r\nlast,without end\r\n")
        << "saved in the Windows-1252 it came in";
}

// ---- The records -----------------------------------------------------------------------------

TEST_F(WistrelWindow, AddUpdateAppendsOrChangesTheStateInPlace) {
    start("EURUSD,Sideways - dead\r\nGBPUSD,Up trend - volatile\r\n");
    add("USDJPY", "Down trend - volatile");
    EXPECT_EQ(rows(), QStringList({"EURUSD|Sideways - dead", "GBPUSD|Up trend - volatile",
                                   "USDJPY|Down trend - volatile"}));
    add("EURUSD", "typed by hand");
    EXPECT_EQ(rows(), QStringList({"EURUSD|typed by hand", "GBPUSD|Up trend - volatile",
                                   "USDJPY|Down trend - volatile"}));
    // An empty symbol is a symbol like any other: no record has it yet, so a record of two empty
    // texts is appended and saved as a lone comma.
    add("", "");
    // Two symbols come from the file and three from the clicks. The list above still has four
    // rows, as the second click updated EURUSD in place.
    EXPECT_EQ(f().combo_symbol->items(), QStringList({"EURUSD", "GBPUSD", "USDJPY", "EURUSD", ""}))
        << "each click lists its symbol once more, also an update";
    EXPECT_TRUE(recorder().messages.empty());

    ASSERT_TRUE(close_window());
    EXPECT_EQ(read_file(stateFileName), "EURUSD,typed by hand\r\nGBPUSD,Up trend - volatile\r\n"
                                        "USDJPY,Down trend - volatile\r\n,\r\n");
}

TEST_F(WistrelWindow, ReturnInTheSymbolOrStateBoxAddsOrUpdates) {
    start("EURUSD,Sideways - dead\r\n");
    EXPECT_TRUE(f().btn_addRecord->isDefault());
    // The order matters here: typing the symbol puts "Sideways - dead" into the state box, and
    // only then is another state set. Return must take that state and must not look the record up
    // again.
    type_symbol("EURUSD"); // the state box takes the record's state
    f().combo_state->setText("Up trend - volatile");
    QTest::keyClick(f().combo_symbol->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rows(), QStringList({"EURUSD|Up trend - volatile"}))
        << "the state chosen, not the record's again";
    type_symbol("USDJPY");
    f().combo_state->setText("Sideways - dead");
    // Key_Enter is the key of the number pad, which Qt reports apart from Key_Return. Pressed in
    // the state box, it must reach the same button.
    QTest::keyClick(f().combo_state->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(rows(), QStringList({"EURUSD|Up trend - volatile", "USDJPY|Sideways - dead"}));
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(WistrelWindow, ASymbolWithACommaIsRefusedAndNothingChanges) {
    const std::string file = "EURUSD,Sideways - dead\r\n";
    start(file);
    // Saved as "EUR,USD,Up trend - volatile", the record would come back with the symbol "EUR" and
    // the state "USD,Up trend - volatile", because lines are split at the first comma. Hence the
    // refusal before anything is stored.
    add("EUR,USD", "Up trend - volatile");
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_TRUE(recorder().messages[0].text.startsWith("A symbol cannot contain a comma: \"EUR,USD\""))
        << recorder().messages[0].text.toStdString();
    EXPECT_EQ(rows(), QStringList({"EURUSD|Sideways - dead"}));
    EXPECT_EQ(f().combo_symbol->items(), QStringList({"EURUSD"}));
    EXPECT_EQ(f().combo_symbol->text(), "EUR,USD") << "the typed text stays to be mended";

    f().combo_symbol->setText("EURUSD");
    // A line break in a state would turn one record into two lines of the file, so it is refused
    // as well, even for a symbol that exists.
    f().combo_state->setText("Sideways\n- dead");
    f().btn_addRecord->click();
    ASSERT_EQ(recorder().messages.size(), 2u);
    EXPECT_TRUE(recorder().messages[1].text.startsWith("A market state cannot contain a line break"));

    // Neither refused record may have reached the list, so the file comes back byte for byte.
    ASSERT_TRUE(close_window());
    EXPECT_EQ(read_file(stateFileName), file);
}

TEST_F(WistrelWindow, DeleteTakesTwoClicksAndLocksItselfAfterOne) {
    start("A,1\r\nB,2\r\nC,3\r\n");
    f().combo_symbol->setText("B");
    // click() on a disabled button does nothing in Qt, so the record stays while Delete is locked.
    f().btn_delRecord->click();
    EXPECT_EQ(rows().size(), 3) << "locked at start";

    f().btn_unlockDel->click();
    EXPECT_TRUE(f().btn_delRecord->isEnabled());
    f().btn_delRecord->click();
    EXPECT_EQ(rows(), QStringList({"A|1", "C|3"}));
    EXPECT_FALSE(f().btn_delRecord->isEnabled());
    // Deleting takes the record out of the list only; the symbol box keeps its entry, so the
    // symbol can be chosen and added again.
    EXPECT_EQ(f().combo_symbol->items(), QStringList({"A", "B", "C"})) << "the symbol stays listed";

    f().combo_symbol->setText("A");
    f().btn_delRecord->click();
    EXPECT_EQ(rows().size(), 2) << "locked again";

    // Without a match nothing is removed, but the click still uses up the unlocking. An unlocked
    // Delete therefore never outlasts one click.
    f().combo_symbol->setText("nothing like it");
    f().btn_unlockDel->click();
    f().btn_delRecord->click();
    EXPECT_EQ(rows(), QStringList({"A|1", "C|3"}));
    EXPECT_FALSE(f().btn_delRecord->isEnabled()) << "a symbol not present still locks";

    ASSERT_TRUE(close_window());
    EXPECT_EQ(read_file(stateFileName), "A,1\r\nC,3\r\n");
}

TEST_F(WistrelWindow, DuplicatesFromTheFileActOnTheFirstMatch) {
    start("EUR,first\r\nUSD,x\r\nEUR,second\r\n");
    // Lookup, update and delete all take the first match. With EUR at rows 0 and 2, the state
    // shown is "first", the update changes row 0, and the delete removes row 0; only then does
    // "second" become reachable.
    type_symbol("EUR");
    EXPECT_EQ(f().combo_state->text(), "first");
    add("EUR", "changed");
    EXPECT_EQ(rows(), QStringList({"EUR|changed", "USD|x", "EUR|second"}));
    f().btn_unlockDel->click();
    // The symbol box still holds "EUR" from the add above, so the first of the two EUR records is
    // the one deleted.
    f().btn_delRecord->click();
    EXPECT_EQ(rows(), QStringList({"USD|x", "EUR|second"}));
    // Typing USD in between puts "x" into the state box, so the "second" expected below can only
    // come from a fresh lookup.
    type_symbol("USD");
    type_symbol("EUR");
    EXPECT_EQ(f().combo_state->text(), "second");
}

TEST_F(WistrelWindow, TheSymbolBoxFillsTheStateBoxFromItsRecord) {
    start("EURUSD,Up trend - strong, steady\r\nGBPUSD,Sideways - dead\r\n");
    f().combo_state->setText("kept");
    // None of "G", "GB" and "GBP" is a whole symbol of the file, so no lookup on the way may touch
    // the state box.
    type_symbol("GBP");
    EXPECT_EQ(f().combo_state->text(), "kept") << "no record: the state box is left alone";
    // Typed on behind "GBP" without clearing the box. The last letter completes "GBPUSD", and that
    // change brings in the state.
    QTest::keyClicks(f().combo_symbol->lineEdit(), "USD");
    EXPECT_EQ(f().combo_state->text(), "Sideways - dead") << "typing the whole symbol";
    type_symbol("gbpusd");
    EXPECT_EQ(f().combo_state->text(), "Sideways - dead") << "symbols compare exactly";

    // Choosing from the list, by the keyboard as a user would.
    f().combo_symbol->setFocus();
    // Setting the index from code only gives the starting place, GBPUSD at index 1. The Up key
    // then moves to index 0 as a user's choice, and this is the step that has to fill the state
    // box.
    f().combo_symbol->setCurrentIndex(1);
    QTest::keyClick(f().combo_symbol, Qt::Key_Up);
    EXPECT_EQ(f().combo_symbol->text(), "EURUSD");
    EXPECT_EQ(f().combo_state->text(), "Up trend - strong, steady");
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(WistrelWindow, HeadingsDoNothingWhenClicked) {
    start("B,2\r\nA,1\r\nC,3\r\n");
    QHeaderView *header = f().ListView1->header();
    // Ten pixels into the first section and half way down the header, so the click lands on the
    // heading and not on the border where a column is resized.
    const int x = header->sectionViewportPosition(0) + 10;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    // B, A, C is neither ascending nor descending, so a sort in either direction would show here.
    EXPECT_EQ(rows(), QStringList({"B|2", "A|1", "C|3"}));
}

TEST_F(WistrelWindow, ChangesAndRefreshKeepTheSelectionAndTheScrollPosition) {
    std::string file;
    // The symbols run from S0 to S299, so the row number and the symbol agree. That many rows do
    // not fit into the window, which gives the list something to scroll.
    for (int k = 0; k < 300; ++k) {
        file += 'S';
        file += std::to_string(k);
        file += ",Sideways - dead\r\n";
    }
    start(file);
    QTableView *list = f().ListView1;
    list->selectRow(150);
    // Row 150 goes to the middle of the view, which leaves the scroll bar away from both ends,
    // where a lost position could go unnoticed.
    list->scrollTo(list->model()->index(150, 0), QAbstractItemView::PositionAtCenter);
    forms::testing::process_events();
    const int scrolled = list->verticalScrollBar()->value();
    // At zero the later comparison would hold even if each change sent the list back to the top.
    ASSERT_GT(scrolled, 0);
    // Answers with the symbol of the selected row, or "(none)" unless exactly one row is selected.
    // Comparing symbols instead of row numbers lets the check follow a record that moves.
    auto selected = [&] {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.size() == 1 ? f().ListView1->cell(rows[0].row(), 0) : QString("(none)");
    };
    EXPECT_EQ(selected(), "S150");

    // Four operations that a model reset would betray, since Qt drops the selection on a reset.
    // The hardest is the third, which changes the selected row itself.
    f().Button1->click();               // "Refresh list"
    add("S10", "Up trend - volatile");  // a row above changes
    add("S150", "Up trend - volatile"); // the selected row changes
    add("NEW", "Sideways - dead");      // one more at the end
    forms::testing::process_events();
    EXPECT_EQ(selected(), "S150");
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(f().ListView1->cell(10, 1), "Up trend - volatile");
    // Rows 0 to 299 were there before, so the appended record is at index 300.
    EXPECT_EQ(f().ListView1->cell(300, 0), "NEW");

    f().combo_symbol->setText("S0");
    f().btn_unlockDel->click();
    // S150 moves from row 150 to row 149. The row count goes from 301 back to 300.
    f().btn_delRecord->click(); // the first row goes: the selection stays on its record
    forms::testing::process_events();
    EXPECT_EQ(selected(), "S150");
    EXPECT_EQ(f().ListView1->rowCount(), 300);
}

TEST_F(WistrelWindow, TheListIsATableForScreenReaders) {
    start(sixStates);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f().ListView1);
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface *table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 7);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->cellAt(3, 0)->text(QAccessible::Name), "AUDUSD");
    EXPECT_EQ(table->cellAt(6, 1)->text(QAccessible::Name), "my own words");
    QStringList headings;
    // The table's children hold cells as well as headings, so they are filtered by role; the
    // headings are expected in column order.
    for (int c = 0; c < list->childCount(); ++c)
        if (QAccessibleInterface *child = list->child(c); child && child->role() == QAccessible::ColumnHeader)
            headings << child->text(QAccessible::Name);
    EXPECT_EQ(headings, QStringList({"Symbol", "Market state"}));

    // The table interface was fetched before this change and is asked again after it, so it has to
    // read the present records and not a copy from the time of the query.
    add("EURUSD", "Sideways - dead");
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), "Sideways - dead")
        << "the tree follows the records";
}

// ---- Size --------------------------------------------------------------------------------------

TEST_F(WistrelWindow, TheListFollowsTheOuterSize) {
    start("");
    // The size of a frame depends on the platform, so it is measured and taken off. The resize
    // then gives an outer size of 500 x 400 whatever the frame is.
    const QSize frame = f().frameGeometry().size() - f().size();
    f().resize(QSize(500, 400) - frame);
    forms::testing::process_events();
    ASSERT_EQ(forms::outer_size(&f()), QSize(500, 400));
    // The width is 500 - 32 = 468 and the height 400 - 133 = 267. The columns take a third, 156,
    // and two thirds less 5, which is 312 - 5 = 307.
    EXPECT_EQ(f().ListView1->geometry(), QRect(8, 79, 468, 267));
    EXPECT_EQ(f().ListView1->columnWidth(0), 156);
    EXPECT_EQ(f().ListView1->columnWidth(1), 307);
    EXPECT_EQ(f().Panel1->geometry(), QRect(8, 8, 425, 65)) << "the panel keeps its size and place";

    // Already when the window first gets its size.
    form.reset();
    start("");
    const QSize outer = forms::outer_size(&f());
    // The expected sizes are worked out from the outer size the window really has, so this part
    // needs no fixed numbers. It proves that the layout runs at the first show, without a later
    // resize.
    const ListLayout l = list_layout(outer.width(), outer.height());
    EXPECT_EQ(f().ListView1->size(), QSize(l.width, l.height));
    EXPECT_EQ(f().ListView1->columnWidth(0), l.symbolColumn);
    EXPECT_EQ(f().ListView1->columnWidth(1), l.stateColumn);
}

// ---- Row colours -------------------------------------------------------------------------------

namespace {

// Pixels of a rectangle within 20 of the colour in every channel: the text's fully covered pixels
// (its anti-aliased edges blend towards the background). Apart enough to tell 150 from 240.
int near_pixels(const QImage &img, const QRect &area, QRgb colour) {
    const QColor e(colour);
    int n = 0;
    // QRect counts its bottom and right edges as inside the rectangle, hence the <= in both loops.
    // The area must lie within the image, as pixelColor has no valid colour to give outside it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The comparison adds 1 or 0. The values 150 and 240 are 90 apart, so with 20 either
            // way no pixel can count for both.
            n += std::abs(c.red() - e.red()) <= 20 && std::abs(c.green() - e.green()) <= 20 &&
                 std::abs(c.blue() - e.blue()) <= 20;
        }
    return n;
}

// Text pixels of a row that are coloured (channels apart), as opposed to grey.
int coloured_pixels(const QImage &img, const QRect &row) {
    int n = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The spread between the strongest and the weakest channel is 0 for grey and 150 for a
            // text colour such as (0, 150, 0). The threshold of 40 tells the two apart.
            n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
        }
    return n;
}

} // namespace

class WistrelColours : public WistrelWindow {
  protected:
    QRect row_rect(int row) { return f().ListView1->rowRect(row); }
    // Grabs the viewport without the header, so that the rectangles from rowRect fit the image
    // directly.
    QImage grab_list() { return f().ListView1->viewport()->grab().toImage(); }
    // Ink of a row in each of its columns.
    void expect_row(const QImage &img, int row, std::optional<QRgb> colour) {
        const QRect r = row_rect(row);
        // The row is cut at the width of the first column, so that a row with only its symbol
        // coloured fails.
        const int split = f().ListView1->columnWidth(0);
        const QRect columns[] = {QRect(r.left(), r.top(), split, r.height()),
                                 QRect(r.left() + split, r.top(), r.width() - split, r.height())};
        for (const QRect &c : columns) {
            // With a colour, more than 3 near pixels must be found in each column. Without one, no
            // coloured pixel at all may appear, which also rules out the colour of another state.
            if (colour)
                EXPECT_GT(near_pixels(img, c, *colour), 3) << "row " << row << " x " << c.left();
            else
                EXPECT_EQ(coloured_pixels(img, c), 0) << "row " << row << " x " << c.left();
        }
    }
};

TEST_F(WistrelColours, TickedRowsTakeTheirStateColourInBothColumns) {
    start(sixStates);
    // A selected row is drawn in highlight colours, which would upset the pixel counts.
    f().ListView1->clearSelection();
    f().CheckBox1->click();
    // Ticking the box repaints nothing by itself; the refresh makes the list draw again with the
    // new setting.
    f().Button1->click();
    forms::testing::process_events();
    const QImage img = grab_list();
    // In the row order of sixStates: green and red at 150 for the strong trends, the same at 240
    // for the volatile ones, then blue at 150 and 240 for the two sideways states.
    const QRgb colours[] = {qRgb(0, 150, 0), qRgb(150, 0, 0), qRgb(0, 240, 0),
                            qRgb(240, 0, 0), qRgb(0, 0, 150), qRgb(0, 0, 240)};
    for (int row = 0; row < 6; ++row) {
        expect_row(img, row, colours[row]);
        // Each row is also searched for the other five colours, so a swap of the darker and the
        // brighter shade is caught.
        for (int other = 0; other < 6; ++other) {
            if (other != row) {
                EXPECT_EQ(near_pixels(img, row_rect(row), colours[other]), 0) << row << " has " << other;
            }
        }
    }
    expect_row(img, 6, std::nullopt); // a state typed by hand: the normal colour
    EXPECT_TRUE(recorder().messages.empty());
}

// The rows are coloured by the box's state at the next draw, whatever changed it: the mouse, the
// Space key, a screen reader's Toggle action, or code.
TEST_F(WistrelColours, TheColoursFollowTheBoxHoweverItChanges) {
    for (forms::testing::BoxChange how : forms::testing::kBoxChanges) {
        const char *name = forms::testing::box_change_name(how);
        // Each way of changing the box gets a fresh window, so none depends on how the one before
        // left it.
        start(sixStates);
        f().ListView1->clearSelection();
        forms::testing::change_box(f().CheckBox1, how);
        f().Button1->click();
        forms::testing::process_events();
        expect_row(grab_list(), 0, qRgb(0, 150, 0));
        // The same action a second time unticks the box, and the next draw must return to the
        // normal colour.
        forms::testing::change_box(f().CheckBox1, how);
        f().Button1->click();
        forms::testing::process_events();
        expect_row(grab_list(), 0, std::nullopt);
        EXPECT_TRUE(recorder().messages.empty()) << name;
    }
}

TEST_F(WistrelColours, UntickedRowsAreDrawnInTheNormalColour) {
    start(sixStates);
    f().ListView1->clearSelection();
    const QImage img = grab_list();
    for (int row = 0; row < 7; ++row)
        expect_row(img, row, std::nullopt);
}

namespace {
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override {
        paints += e->type() == QEvent::Paint;
        // False lets the event go on to the viewport, so counting does not stop the painting.
        return false;
    }
};
} // namespace

TEST_F(WistrelColours, TickingShowsAtTheNextDrawOfTheList) {
    start(sixStates);
    f().ListView1->clearSelection();
    // Paints still pending from the start and the cleared selection must be done before the filter
    // goes in, or they would be counted as caused by the tick.
    forms::testing::process_events();
    PaintCounter counter;
    f().ListView1->viewport()->installEventFilter(&counter);

    f().CheckBox1->click();
    forms::testing::process_events();
    EXPECT_EQ(counter.paints, 0) << "ticking repaints nothing by itself";

    f().Button1->click(); // "Refresh list"
    forms::testing::process_events();
    EXPECT_GT(counter.paints, 0);
    QImage img = grab_list();
    expect_row(img, 0, qRgb(0, 150, 0));

    f().CheckBox1->click();
    forms::testing::process_events();
    // Grabbing the list paints the viewport too, so the count starts again before the add.
    counter.paints = 0;
    add("EURUSD", "Up trend - strong, steady"); // "Add / update" draws the list again
    forms::testing::process_events();
    EXPECT_GT(counter.paints, 0);
    img = grab_list();
    expect_row(img, 0, std::nullopt);
    // The counter is local and goes away before the window does, so it is taken off first.
    f().ListView1->viewport()->removeEventFilter(&counter);
}

// ---- Closing -----------------------------------------------------------------------------------

TEST_F(WistrelWindow, ClosingWritesTheRecordsInListOrder) {
    // Holds what a tidying save would lose: two records of one symbol, a record of empty texts,
    // and a state with its own comma.
    const std::string file = "EURUSD,Up trend - strong, steady\r\nEUR,a\r\nEUR,b\r\n,\r\nX,free, text\r\n";
    start(file);
    ASSERT_TRUE(close_window());
    EXPECT_EQ(read_file(stateFileName), file) << "byte for byte";
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(WistrelWindow, AFileThatCannotBeWrittenKeepsTheWindowOpenOnce) {
    start("A,1\r\n");
    add("B", "2");
    // The start has read the file without trouble, so the failure comes from the save alone and no
    // backup is involved.
    fs::remove(stateFileName);
    fs::create_directory(stateFileName); // the save cannot replace a folder

    // close() returns false when the window refuses the close event.
    EXPECT_FALSE(close_window());
    EXPECT_TRUE(f().isVisible());
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_TRUE(
        recorder().messages[0].text.startsWith("I/O error 21: Is a directory (\"state.dta\")\n\nThe records "
                                               "have not been saved to \"state.dta\"."))
        << recorder().messages[0].text.toStdString();

    // The user mends the folder and closes again: the records are saved.
    fs::remove(stateFileName);
    EXPECT_TRUE(close_window());
    EXPECT_EQ(read_file(stateFileName), "A,1\r\nB,2\r\n");
    // The count stays at one: the close that worked adds no message.
    EXPECT_EQ(recorder().messages.size(), 1u);
}

TEST_F(WistrelWindow, ASecondFailedCloseQuits) {
    start("A,1\r\n");
    fs::remove(stateFileName);
    fs::create_directory(stateFileName);
    EXPECT_FALSE(close_window());
    // The folder is still in the way, so this save fails too. The window closes all the same, as
    // otherwise the user could never leave it.
    EXPECT_TRUE(close_window());
    ASSERT_EQ(recorder().messages.size(), 2u);
    EXPECT_EQ(recorder().messages[1].text.toStdString(),
              "I/O error 21: Is a directory (\"state.dta\")\n\nThe records "
              "have not been saved to \"state.dta\": the window closes "
              "without them.");
    EXPECT_EQ(recorder().messages[1].kind, forms::MessageKind::Error);
}

TEST_F(WistrelWindow, AFileThatCouldNotBeReadIsKeptAsBakBeforeTheFirstSave) {
    const std::string old = "EURUSD,Up trend - strong, steady\r\n";
    write_file(stateFileName, old);
    {
        // Unreadable only within this block. The start fails to read the file, while the later
        // close can read it again and copy its bytes.
        wistrel::testing::Unreadable locked(stateFileName);
        start(std::nullopt);
    }
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_EQ(
        recorder().messages[0].text,
        "File access denied\n\nThe file \"state.dta\" could not be read. You may not read it, so its old "
        "contents cannot be kept: while that lasts, it will not be replaced, and the records will not be "
        "saved "
        "over it. Once you may read it, its old contents are kept as \"state.dta.bak\" before the records "
        "are "
        "saved over it.");
    EXPECT_TRUE(rows().isEmpty());
    expect_close_keeps(old); // the permission is right again by now
}

// "A,B" and "C,D" in UTF-16 with its byte-order mark, as a Windows editor may save them: listed as
// the two records, and written back in UTF-16 at closing.
TEST_F(WistrelWindow, AUtf16FileIsListedAndWrittenBackInUtf16) {
    // Puts the mark FF FE in front and a zero byte behind each character, which is little-endian
    // UTF-16. This works for ASCII input only.
    auto utf16 = [](const std::string &ascii) {
        std::string out = "\xFF\xFE";
        for (char ch : ascii)
            out += std::string{ch, '\0'};
        return out;
    };
    start(utf16("A,B\r\nC,D\r\n"));
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_EQ(rows(), (QStringList{"A|B", "C|D"}));
    add("E", "F");
    ASSERT_TRUE(close_window());
    // The added record is in UTF-16 as well; a mixture of encodings would spoil the file.
    EXPECT_EQ(read_file(stateFileName), utf16("A,B\r\nC,D\r\nE,F\r\n"));
    EXPECT_FALSE(fs::exists("state.dta.bak"));
}

// The same file cut in the middle of a character: nothing of it is listed, the message says why, and
// the close keeps its bytes as .bak before it writes the records.
TEST_F(WistrelWindow, AUtf16FileCutInACharacterIsKeptAsBak) {
    // The length is given because the literal contains zero bytes: 2 for the mark, 14 for seven
    // whole characters and 1 for half of the D. The literal is broken after FE, as the A would
    // otherwise be read as a further hex digit.
    const std::string cut = std::string("\xFF\xFE"
                                        "A\0,\0B\0\r\0\n\0C\0,\0D",
                                        17);
    start(cut);
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_EQ(
        recorder().messages[0].text,
        "The file \"state.dta\" is UTF-16 text that cannot be read whole: it ends in the middle of a "
        "character (an odd byte at its end)\n\nThe file \"state.dta\" could not be read. It will not be "
        "replaced: before the records are saved over it, its old contents are kept as \"state.dta.bak\".");
    EXPECT_TRUE(rows().isEmpty());
    expect_close_keeps(cut);
}

TEST_F(WistrelWindow, AFileThatCannotBeKeptIsLeftAsItIs) {
    fs::create_directory(stateFileName);
    // A file inside lets the end of the test show that the folder was neither emptied nor
    // replaced.
    write_file(std::string(stateFileName) + "/inside", "x");
    start(std::nullopt);
    ASSERT_EQ(recorder().messages.size(), 1u);
    add("A", "1");

    EXPECT_FALSE(close_window());
    ASSERT_EQ(recorder().messages.size(), 2u);
    EXPECT_NE(recorder().messages[1].text.indexOf("so it has not been replaced"), -1);
    EXPECT_NE(recorder().messages[1].text.indexOf("The records have not been saved"), -1);
    // The second failed close quits, with a message of its own: one from the start and two from
    // the closes make three.
    EXPECT_TRUE(close_window());
    EXPECT_EQ(recorder().messages.size(), 3u);
    EXPECT_EQ(read_file(std::string(stateFileName) + "/inside"), "x");
    EXPECT_FALSE(fs::exists(std::string(stateFileName) + ".bak"));
}
