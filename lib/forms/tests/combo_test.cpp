// The editable combo box: a change on every edit and every choice, nothing for the program's own settings.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "forms/combo.h"
#include "forms/testing.h"

using forms::testing::recorder;

namespace {

// Each test gives a combo box a change handler that counts calls or stores the text, then acts as
// the user or as the program and compares the calls. User actions are key presses, a click in the
// open list or the activated signal; program actions are calls such as setText, setItems and
// addListItem. Pending events are processed after a choice or a focus change and before the count
// is read, so a change delivered late is counted too. Error messages land in the shared recorder.
TEST(ComboBox, EveryKeystrokeRaisesAChange) {
    QWidget w;
    forms::ComboBox combo(&w, 8, 8, 65, 21, {"EUR", "USD", "GBP"});
    w.show();
    std::vector<QString> seen;
    combo.OnChange = [&] { seen.push_back(combo.text()); };
    // The box starts with an empty text although its list has items: the first one is not
    // preselected.
    EXPECT_EQ(combo.text(), "");
    QTest::keyClicks(combo.lineEdit(), "EU");
    QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(seen, (std::vector<QString>{"E", "EU", "E"})); // no completion to "EUR"
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    // A plain editable Qt combo box appends the typed text to its list on Enter, which would make
    // this 4.
    EXPECT_EQ(combo.count(), 3); // Enter adds nothing to the list
    EXPECT_EQ(combo.geometry(), QRect(8, 8, 65, 21));
}

TEST(ComboBox, EveryChoiceRaisesOneChangeTheSameItemAgainToo) {
    QWidget w;
    forms::ComboBox combo(&w, 0, 0, 80, 21, {"EUR", "USD"});
    w.show();
    std::vector<QString> seen;
    combo.OnChange = [&] { seen.push_back(combo.text()); };
    auto choose = [&](int index) {
        combo.setCurrentIndex(index);
        // The second choose(1) leaves the index as it is, so this signal is the one sign of that
        // choice. For a new index both steps happen, and they must still add up to one change.
        emit combo.activated(index); // what the list's choice sends after setting the index
        forms::testing::process_events();
    };
    choose(1);
    choose(1);
    choose(0);
    EXPECT_EQ(seen, (std::vector<QString>{"USD", "USD", "EUR"}));
}

TEST(ComboBox, AChoiceFromTheOpenListRaisesOneChange) {
    QWidget w;
    forms::ComboBox combo(&w, 0, 0, 80, 21, {"EUR", "USD"});
    w.show();
    std::vector<QString> seen;
    combo.OnChange = [&] { seen.push_back(combo.text()); };
    auto pick = [&](int row) {
        combo.showPopup();
        QAbstractItemView *view = combo.view();
        // The row's rectangle is in the viewport's coordinates, so the click goes to the viewport
        // and not to the view. Here Qt itself sends the signals that the test above imitates.
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        forms::testing::process_events();
    };
    pick(1);
    pick(1);
    EXPECT_EQ(seen, (std::vector<QString>{"USD", "USD"}));
}

TEST(ComboBox, AChoiceWhoseHandlerOpensABoxRaisesOneChange) {
    QWidget w;
    forms::ComboBox combo(&w, 0, 0, 80, 21, {"EUR", "USD"});
    w.show();
    int changes = 0;
    combo.OnChange = [&] {
        ++changes;
        forms::show_message(QString("Invalid numeric input"));
    };
    // An open message box runs its own event loop. Processing events here imitates that, so
    // anything the choice left queued arrives while the handler is still running and would show as
    // a second change.
    recorder().whileOpen = [](const forms::testing::Message &) { forms::testing::process_events(); };
    combo.setCurrentIndex(1);
    emit combo.activated(1);
    forms::testing::process_events();
    EXPECT_EQ(changes, 1);
}

TEST(ComboBox, TextAndListSetByTheProgramRaiseNothing) {
    QWidget w;
    forms::ComboBox combo(&w, 0, 0, 80, 21, {"EUR"});
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    combo.setText("CHF");
    combo.setItems({"AUD", "NZD"});
    // CHF is in neither list, so the text is not tied to an item and has to survive the
    // replacement by itself.
    EXPECT_EQ(combo.text(), "CHF"); // the list changes, the text stays
    EXPECT_EQ(combo.items(), (QStringList{"AUD", "NZD"}));
    combo.addListItem("AUD");
    EXPECT_EQ(combo.items(), (QStringList{"AUD", "NZD", "AUD"})); // duplicates stay
    EXPECT_EQ(combo.text(), "CHF");
    combo.setItems({});
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.text(), "CHF");
    // Qt makes the first item put into an empty combo box the current one, which would write EUR
    // over the text.
    combo.addListItem("EUR"); // the first item of an empty list
    EXPECT_EQ(combo.text(), "CHF");
    EXPECT_EQ(changes, 0);
}

TEST(ComboBox, AFailingChangeHandlerShowsItsMessage) {
    QWidget w;
    forms::ComboBox combo(&w, 0, 0, 80, 21);
    w.show();
    combo.OnChange = [] { throw std::runtime_error("Invalid numeric input"); };
    // An exception must not travel through Qt's event handling, so it has to be caught around the
    // handler and turned into a message before this call returns.
    QTest::keyClicks(combo.lineEdit(), "E");
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Invalid numeric input"}));
}

TEST(ComboBox, LeavingTheBoxOrEnterWithAListedTextRaisesNothing) {
    QWidget w;
    forms::ComboBox combo(&w, 0, 0, 80, 21, {"EUR", "USD"});
    QLineEdit other(&w);
    other.move(0, 30);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    combo.setFocus();
    // USD is typed in full, so the text matches an item. That matters because Qt's own combo box
    // looks the text up on Enter and on losing the focus, and can report a match as a choice.
    QTest::keyClicks(combo.lineEdit(), "USD");
    forms::testing::process_events();
    ASSERT_EQ(changes, 3);
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    forms::testing::process_events();
    EXPECT_EQ(changes, 3) << "Enter";
    // The text now differs from the last typed one and is listed, the case in which leaving the
    // box could be taken for a choice.
    combo.setText("EUR"); // another listed text, set by the program: nothing yet
    other.setFocus();
    forms::testing::process_events();
    ASSERT_TRUE(other.hasFocus());
    EXPECT_EQ(changes, 3) << "focus leaving";
    EXPECT_EQ(combo.text(), "EUR");
}

TEST(ComboBox, AWindowDestroyedWithTheFocusInTheBoxRunsNoHandler) {
    auto w = std::make_unique<QWidget>();
    // The window owns the box, so this pointer is dead after w.reset(). The counter is a local
    // outside the window and can still be read then.
    auto *combo = new forms::ComboBox(w.get(), 0, 0, 80, 21, {"EUR", "USD"});
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    combo->setFocus();
    int changes = 0;
    combo->OnChange = [&] { ++changes; };
    QTest::keyClicks(combo->lineEdit(), "EUR");
    forms::testing::process_events();
    ASSERT_EQ(changes, 3);
    // Without the focus in the box, destroying the window would cause no focus change and the test
    // would show nothing.
    ASSERT_TRUE(combo->hasFocus());
    w.reset(); // focus leaves the box as the window goes
    EXPECT_EQ(changes, 3);
}

TEST(ComboBox, ItsListTakesManyItemsAtOnceAndEveryEditOfQt) {
    QWidget w;
    forms::ComboBox combo(&w, 0, 0, 80, 21, {"EUR"});
    w.show();
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    combo.setText("typed");
    std::vector<std::string> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(std::to_string(i).insert(0, 1, 'S'));
    many.push_back("Z\xC3\xBCrich"); // UTF-8 comes back as its characters
    many.push_back("");
    combo.addListItems(many);
    ASSERT_EQ(combo.count(), 1003);
    EXPECT_EQ(combo.itemText(0), "EUR");
    EXPECT_EQ(combo.itemText(500), "S499");
    EXPECT_EQ(combo.itemText(1001), QString::fromUtf8("Z\xC3\xBCrich"));
    EXPECT_EQ(combo.itemText(1002), "");
    EXPECT_EQ(combo.text(), "typed") << "the text stays";
    EXPECT_EQ(changes, 0) << "the program's own edits raise nothing";

    // From EUR, S0, S1, S2 and on: inserting at 1 gives EUR, second, S0, S1, S2; index 2 is
    // renamed; removing index 3 takes S1 out. The count goes from 1003 to 1004, 1005 and back to
    // 1004.
    combo.addListItem("last");
    combo.insertItem(1, "second");
    combo.setItemText(2, "S0 again");
    combo.removeItem(3);
    const QStringList items = combo.items();
    ASSERT_EQ(items.size(), 1004);
    EXPECT_EQ(items.mid(0, 4), QStringList({"EUR", "second", "S0 again", "S2"}));
    EXPECT_EQ(items.back(), "last");
    EXPECT_EQ(combo.text(), "typed");

    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.text(), "second");
    // Counting starts again here, so that the check below measures setItems alone. This time the
    // text comes from an item that the new list no longer has.
    changes = 0;
    combo.setItems({"A", "B"});
    EXPECT_EQ(combo.items(), QStringList({"A", "B"}));
    EXPECT_EQ(combo.text(), "second") << "the text stays as it was";
    EXPECT_EQ(changes, 0);
    combo.clear();
    EXPECT_EQ(combo.count(), 0);
}

} // namespace
