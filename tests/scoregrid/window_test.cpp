// The score-grid windows under the offscreen platform, for both programs: start-up and closing with
// files in a temporary folder, typing into the grid, the menus and dialogs through the seam, the
// settings window acting on the grid, the version check against a local server, and the pixels.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/testing.h"
#include "scoregrid/Unit1.h"
#include "scoregrid/settings.h"
#include "support.h"
#include "update_check/tests/support.h"
#include "update_check/update_check.h"

namespace scoregrid {
namespace {

using forms::testing::recorder;
using namespace scoregrid::testing;
namespace fs = std::filesystem;

// The values a test puts into the settings file, changed by name where a test needs others.
// Designated initialisers must follow the order of the fields here, so reordering them breaks the
// calls below. The update check is off by default, though the reset values have it on, so a test
// asks for a check expressly.
struct Options {
    bool saveOnAppClose = true;
    bool loadOnStartup = true;
    // A width of -1 stands for the profile's own reset width, which write_settings fills in; the
    // two programs may differ there. The other numbers are written as they are.
    int pairColWidth = 45, rowHeight = 20, col0Width = -1, col1Width = -1, textOffset = 0;
    bool checkForUpdates = false;
};

// The fixture of the window tests, run with one Profile at a time. A test first writes the files
// the program is to find, then calls start(), acts on the windows and reads the files back after
// closing. Texts, row numbers and file names come from the profile, so one test body serves both
// programs.
class Window : public ::testing::TestWithParam<const Profile *> {
  protected:
    const Profile &p = *GetParam();
    CurrentTempDir dir;
    // Built after dir because it takes the current path at that moment. Members are destroyed in
    // the reverse order, so the windows go first, then this configuration, and the folder last.
    update_check::testing::ConfigHome config{fs::current_path()};
    // Null until start() has finished. form(), settings() and grid() dereference it without a
    // check, so they may be called only after start().
    std::unique_ptr<Windows> windows;

    // Turns the options into the program's own Settings and writes them as settings_lines gives
    // them for this profile, so the file has the lines that the profile's program reads. Call it
    // before start(), which is when the file is read.
    void write_settings(const Options &o) {
        Settings s;
        s.saveOnAppClose = o.saveOnAppClose;
        s.loadOnStartup = o.loadOnStartup;
        s.pairColWidth = o.pairColWidth;
        s.rowHeight = o.rowHeight;
        // Any negative width counts as not given, so no test can write a negative column width
        // this way. With col0Width = 3 the file gets 3; with the default -1 it gets
        // p.reset.col0Width.
        s.col0Width = o.col0Width < 0 ? p.reset.col0Width : o.col0Width;
        s.col1Width = o.col1Width < 0 ? p.reset.col1Width : o.col1Width;
        s.textOffset = o.textOffset;
        s.checkForUpdates = o.checkForUpdates;
        write_file(p.settingsFile, crlf(settings_lines(p, s)));
    }
    // Each string is one line of the data file and holds one pair column: the first line fills
    // grid column 2, the second column 3, with a comma after each cell. An empty list still
    // creates a file, an empty one, which avoids the message that a missing data file gives.
    void write_data(const std::vector<std::string> &lines) { write_file(p.dataFile, crlf(lines)); }

    // Builds the windows from the files in the current folder, shows the main one and lets the
    // waiting events run, so layout and painting are done when a test looks. On a second start the
    // new windows would be built before the assignment destroys the old ones; tests that start
    // twice therefore call windows.reset() first.
    TForm1 &start() {
        windows = std::make_unique<Windows>(p);
        windows->Form1->show();
        forms::testing::process_events();
        return *windows->Form1;
    }
    TForm1 &form() { return *windows->Form1; }
    TForm2 &settings() { return *windows->Form2; }
    forms::StringGrid &grid() { return *form().StringGrid1; }
    // The score as the grid shows it, a text and not a number. The column is the grid's own, so
    // the pairs are 2 to 10.
    QString score(int col) { return grid().cell(col, p.score_row()); }
    // The data file of a table without entries: nine lines, one for each of the columns 2 to 10,
    // and in each as many commas as there are indicator rows. With three such rows a line would be
    // ",,,".
    std::string emptyData() const {
        return crlf(std::vector<std::string>(9, std::string(p.indicator_rows(), ',')));
    }

    // Keys as a user types them into the selected cell (the first one opens the editor).
    void type(const QString &text) {
        // The keys go to the grid even when its editor is already open, so this also tests that
        // the grid passes them on. toLatin1() gives 0 for a character outside Latin-1, so the text
        // must stay within that set.
        for (QChar ch : text)
            QTest::keyClick(&grid(), ch.toLatin1());
    }
    // Leaves the editor open: no Return follows, so the text is still being typed when the test
    // goes on. The tests of closing, clearing and loading depend on that state.
    void type_into(int col, int row, const std::string &text) {
        grid().setCurrent(col, row);
        for (QChar ch : QString::fromStdString(text))
            QTest::keyClick(&grid(), ch.toLatin1());
    }
};

// ---- Start-up --------------------------------------------------------------------------------

TEST_P(Window, StartsWithTheSettingsTableAndDataInOrder) {
    // Widths and heights unlike the defaults show that the file was read. The data gives column 2
    // two plus words and column 3 one minus word, hence the scores 2 and -1 below; column 4 has no
    // line in the file and scores 0.
    write_settings({.pairColWidth = 50, .rowHeight = 22, .col0Width = 3, .col1Width = 200});
    write_data({p.plusWords[0] + "," + p.plusWords[1] + ",", p.minusWords[0] + ","});
    start();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{});
    EXPECT_EQ(form().windowTitle(), QString::fromStdString(p.title) + ", version 1.02");
    EXPECT_EQ(settings().windowTitle(), QString::fromStdString(p.title) + ", settings:");
    EXPECT_FALSE(settings().isVisible());

    EXPECT_EQ(grid().colCount(), 11);
    EXPECT_EQ(grid().rowCount(), p.table_rows());
    EXPECT_EQ(grid().gridLineWidth(), 2);
    EXPECT_EQ(grid().colWidth(0), 3);
    EXPECT_EQ(grid().colWidth(1), 200);
    EXPECT_EQ(grid().colWidth(10), 50);
    EXPECT_EQ(grid().rowHeight(0), 22);
    // The separator row keeps 3 pixels whatever the row height in the file, while the score row is
    // 4 higher than the others: 22 + 4 = 26.
    EXPECT_EQ(grid().rowHeight(p.separator_row()), 3);
    EXPECT_EQ(grid().rowHeight(p.score_row()), 26);
    EXPECT_EQ(grid().cell(2, 0), "EUR");
    EXPECT_EQ(grid().cell(1, 1), QString::fromStdString(p.labels[0]));
    EXPECT_EQ(grid().cell(1, p.score_row()), "Score +/-");
    EXPECT_EQ(score(2), "2");
    EXPECT_EQ(score(3), "-1");
    EXPECT_EQ(score(4), "0");

    EXPECT_TRUE(settings().cb_saveOnAppClose->isChecked());
    EXPECT_TRUE(settings().cb_loadOnStartup->isChecked());
    EXPECT_FALSE(settings().cb_checkForUpdates->isChecked());
    // The download entry stays disabled until a check has found another version, and no check ran
    // here.
    EXPECT_FALSE(form().Downloadnewversion1->isEnabled());
}

TEST_P(Window, MainWindowPlacementAndClientArea) {
    write_settings({});
    write_data({});
    start();
    // Measured on the central widget because the size of a main window includes its menu bar.
    EXPECT_EQ(form().centralWidget()->size(), QSize(785, 467));
    EXPECT_EQ(form().pos(), QPoint(228, 118));
    EXPECT_EQ(grid().pos(), QPoint(16, 24));
    EXPECT_EQ(form().font().family(), "Tahoma");
    // A font set in points would give -1 here, so this also checks that the size is set in pixels
    // and does not depend on the screen's resolution.
    EXPECT_EQ(form().font().pixelSize(), 11);
}

TEST_P(Window, WithoutStartupLoadTheTableStartsEmpty) {
    write_settings({.loadOnStartup = false});
    // The file holds a word that would score 1. The empty cell and the 0 below therefore show that
    // the load was left out, not that there was nothing to load.
    write_data({p.plusWords[0] + ","});
    start();
    EXPECT_EQ(grid().cell(2, 1), "");
    EXPECT_EQ(score(2), "0");
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_P(Window, AMissingDataFileIsReportedAndTheTableIsStillSetUp) {
    write_settings({});
    // No data file was written, so the start-up load fails. The headings and the zero scores must
    // not depend on its success; column 10, the last pair, shows that the scores were filled to
    // the end.
    start();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"The specified file was not found"});
    EXPECT_EQ(grid().cell(2, 0), "EUR");
    EXPECT_EQ(score(10), "0");
    ASSERT_TRUE(form().close());
    EXPECT_EQ(read_file(p.dataFile), emptyData()); // the first close creates it
}

TEST_P(Window, TheShippedFilesStartCleanlyAndTheFirstCloseWritesTheData) {
    // The copies go to the bare file name, that is into the temporary folder, so the shipped files
    // themselves are not changed by the close below.
    for (const auto &e : fs::directory_iterator(shipped_folder(p)))
        if (e.path().extension() != ".desktop")
            fs::copy_file(e.path(), e.path().filename());
    start();
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_TRUE(settings().cb_checkForUpdates->isChecked());
    type_into(2, 1, p.plusWords[0]);
    ASSERT_TRUE(form().close());
    // Only the beginning is compared: cell (2, 1) is the first field of the first line, so the
    // typed word must open the file whatever follows it.
    EXPECT_EQ(read_file(p.dataFile).substr(0, p.plusWords[0].size()), p.plusWords[0]);
}

TEST_P(Window, MissingSettingsAreReportedOnceAndTheResetValuesUsed) {
    write_data({p.plusWords[0] + ","});
    start();
    // One message and not two: the settings file is missing, but the data file is there and loads.
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"The specified file was not found"});
    EXPECT_EQ(grid().colWidth(1), p.reset.col1Width);
    EXPECT_EQ(score(2), "1") << "the start-up load runs with the reset value of loadOnStartup";
    // The reset value is on, unlike the default in Options, so a ticked box shows that the reset
    // values reached the settings window.
    EXPECT_TRUE(settings().cb_checkForUpdates->isChecked());
}

TEST_P(Window, ABadSettingsLineIsReportedWithItsTextAndTheStartGoesOn) {
    // The lines are saveOnAppClose, loadOnStartup and pairColWidth. Reading gets through the first
    // two and fails at the third, so FALSE stays in force for the first while the widths keep
    // their reset values, 45 for a pair column.
    write_file(p.settingsFile, crlf({"FALSE", "TRUE", "wide"}));
    write_data({p.minusWords[0] + ","});
    start();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"'wide' is not a valid integer value"});
    EXPECT_FALSE(form().session.vars.settings.saveOnAppClose) << "the line read before stays";
    EXPECT_EQ(grid().colWidth(5), 45);
    EXPECT_EQ(score(2), "-1");
}

// ---- Typing and scoring ----------------------------------------------------------------------

TEST_P(Window, TypingIntoACellRescoresAtEachKey) {
    write_settings({});
    write_data({});
    start();
    grid().setCurrent(4, 2);
    const QString word = QString::fromStdString(p.plusWords[0]); // "in" or "bull"
    std::vector<QString> scores;
    // The score is read after each key with the editor still open. For "in" that gives 0, 1 and
    // for "bull" 0, 0, 0, 1: an unfinished word counts nothing, and the last letter counts at once
    // without Return.
    for (QChar ch : word) {
        QTest::keyClick(&grid(), ch.toLatin1());
        scores.push_back(score(4));
    }
    // As many zeros as the word has letters before its last, then the 1 of the whole word.
    std::vector<QString> expected(word.size() - 1, "0");
    expected.push_back("1");
    EXPECT_EQ(scores, expected);
    QTest::keyClick(&grid(), Qt::Key_Backspace);
    EXPECT_EQ(score(4), "0") << "deleting a letter counts at once";
    QTest::keyClick(&grid(), word.back().toLatin1());
    QTest::keyClick(&grid(), Qt::Key_Return);
    // After Return the session's table holds the text too, so what is shown and what is saved
    // agree. Both cell() calls take the column first, then the row.
    EXPECT_EQ(form().session.table.cell(4, 2), word.toStdString());
    EXPECT_EQ(score(4), "1");
}

TEST_P(Window, KeysTheEditorLeavesAloneDoNotEndTheProgram) {
    write_settings({});
    write_data({});
    start();
    grid().setCurrent(2, 1);
    // A capital word as typed: Shift goes down alone first, while the editor is open after the
    // first letter; a function key in between is no text either.
    const QString word = QString::fromStdString(p.plusWords[2]); // "IN" or "BULL"
    // Shift alone, before there is an editor. The letter in the next line is what must open it, as
    // the assertion after it demands.
    QTest::keyClick(&grid(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(&grid(), word[0].toLatin1(), Qt::ShiftModifier);
    ASSERT_TRUE(grid().editorMode());
    // Within the word each Shift goes once straight to the editor and once to the grid, and the F5
    // and the letter to the editor, so both ways a key can arrive are covered. The text must then
    // equal the word with nothing added or lost, and the capital form scores like the small one.
    for (QChar ch : word.mid(1)) {
        QTest::keyClick(grid().editor(), Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(&grid(), Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(grid().editor(), Qt::Key_F5);
        QTest::keyClick(grid().editor(), ch.toLatin1(), Qt::ShiftModifier);
    }
    EXPECT_EQ(grid().editor()->text(), word);
    EXPECT_EQ(score(2), "1");
}

TEST_P(Window, APasteKeepsACellToOneLineSoTheDataFileKeepsItsColumns) {
    write_settings({});
    write_data({});
    start();
    const std::string plus = p.plusWords[0];
    // A cell copied from a spreadsheet ends in a line break; only the first line goes in.
    QApplication::clipboard()->setText(QString::fromStdString(plus + "\r\n"));
    // No editor is open yet: the paste key itself has to open it and put the text in. The score
    // then follows as it does for typed text.
    grid().setCurrent(2, 1);
    QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid().editor()->text(), QString::fromStdString(plus));
    EXPECT_EQ(score(2), "1");
    QTest::keyClick(&grid(), Qt::Key_Return);

    // Pasted into the middle of a text, the lines after the first are left out.
    grid().setCurrent(3, 1);
    type("ab");
    // Between "a" and "b". The paste inserts "X" there and drops "Y" and "Z" with both kinds of
    // line break, which gives "aXb" with the cursor behind the X, at 2. This time paste() is
    // called on the editor itself, not reached through a key.
    grid().editor()->setCursorPosition(1);
    QApplication::clipboard()->setText("X\nY\r\nZ");
    grid().editor()->paste();
    EXPECT_EQ(grid().editor()->text(), "aXb");
    EXPECT_EQ(grid().editor()->cursorPosition(), 2);
    QTest::keyClick(&grid(), Qt::Key_Return);

    ASSERT_TRUE(form().close());
    // A line with n indicator rows has n commas, one after each cell. Both texts stand in row 1,
    // the first field, so they go in front of all the commas. A line break kept in a cell would
    // add a line and shift the columns after it.
    std::vector<std::string> lines(9, std::string(p.indicator_rows(), ','));
    lines[0] = plus + lines[0];
    lines[1] = "aXb" + lines[1];
    EXPECT_EQ(read_file(p.dataFile), crlf(lines));
}

TEST_P(Window, AScoreCellCannotBeChangedByEditing) {
    write_settings({});
    write_data({p.plusWords[0] + ","});
    start();
    grid().setCurrent(2, p.score_row());
    // The editor opens on a score cell as on any other and shows the 5, but the score underneath
    // stays the counted one, both while typing and after Return.
    type("5");
    EXPECT_EQ(grid().editor()->text(), "5");
    EXPECT_EQ(score(2), "1");
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(score(2), "1");
}

// ---- Menus and dialogs -----------------------------------------------------------------------

TEST_P(Window, MenusInTheirOrder) {
    write_settings({});
    write_data({});
    start();
    std::vector<QString> top;
    // The order is part of what is tested, so the texts are compared as lists and not looked up
    // one by one.
    for (QAction *a : form().menuBar()->actions())
        top.push_back(a->text());
    EXPECT_EQ(top, (std::vector<QString>{"Data", "Settings"}));
    std::vector<std::pair<QString, bool>> data, set;
    for (QAction *a : form().Data1->actions())
        data.emplace_back(a->text(), a->isEnabled());
    for (QAction *a : form().Settings1->actions())
        set.emplace_back(a->text(), a->isEnabled());
    // The row of dots is an ordinary action with a text that is disabled, not a Qt separator, so
    // it counts as an entry of its own.
    EXPECT_EQ(data, (std::vector<std::pair<QString, bool>>{{"Save data as", true},
                                                           {"Load data", true},
                                                           {"......................", false},
                                                           {"Clear table", true}}));
    EXPECT_EQ(set, (std::vector<std::pair<QString, bool>>{{"Open settings window", true},
                                                          {"Download new version", false}}));
    form().N1->trigger(); // the divider does nothing
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_P(Window, SaveDataAsAlwaysAppendsTheExtension) {
    write_settings({});
    write_data({p.plusWords[0] + ","});
    start();
    // One answer for each dialog, taken in order; nullopt is a cancelled one. The extension is
    // added even to a name that has it, so the second answer writes a file with the extension
    // twice. That is a new file, so no question about replacing comes up.
    recorder().saveAnswers = {QString("week1"), QString::fromStdString("week1" + p.extension), std::nullopt};
    form().Savedataas1->trigger();
    form().Savedataas1->trigger();
    form().Savedataas1->trigger(); // cancelled
    EXPECT_EQ(recorder().saveAsked, 3);
    std::vector<std::string> lines(9, std::string(p.indicator_rows(), ','));
    lines[0] = p.plusWords[0] + std::string(p.indicator_rows(), ',');
    EXPECT_EQ(read_file("week1" + p.extension), crlf(lines));
    EXPECT_EQ(read_file("week1" + p.extension + p.extension), crlf(lines));
    EXPECT_TRUE(recorder().messages.empty());
}

// A name that is taken is replaced only after the standard question: No returns to the dialog for
// another name, Cancel ends the command, Yes replaces the file.
TEST_P(Window, SaveDataAsOverASavedFileAsksFirst) {
    write_settings({});
    write_data({p.plusWords[0] + ","});
    start();
    const std::string week1 = "week1" + p.extension, week2 = "week2" + p.extension;
    write_file(week1, "saved week\r\n");
    std::vector<std::string> lines(9, std::string(p.indicator_rows(), ','));
    lines[0] = p.plusWords[0] + std::string(p.indicator_rows(), ',');
    // The question names the file with its extension, although the dialog's answer was just
    // "week1": the check for an existing file must come after the extension is added.
    const QString question = QString::fromStdString("\"" + week1 + "\" already exists. Replace it?");
    // One way through the command: the answers given to the dialog and to the question, and what
    // must be left on disk. The two strings in it hide the file names of the same name outside, so
    // in the loop c.week1 is a content and week1 a path.
    struct Case {
        const char *what;
        std::deque<std::optional<QString>> names;
        std::deque<forms::Answer> answers;
        int dialogs;
        std::string week1, week2; // what the files then hold; "" for week2 not written
    };
    // The Cancel case holds a second name that must stay unused: a count of 1 dialog shows that
    // the name was not asked for again. In the first two cases No leads to a second dialog, hence
    // 2.
    const std::vector<Case> cases = {
        {"No, then another name",
         {QString("week1"), QString("week2")},
         {forms::Answer::No},
         2,
         "saved week\r\n",
         crlf(lines)},
        {"No, then the dialog cancelled",
         {QString("week1"), std::nullopt},
         {forms::Answer::No},
         2,
         "saved week\r\n",
         ""},
        {"Cancel", {QString("week1"), QString("week2")}, {forms::Answer::Cancel}, 1, "saved week\r\n", ""},
        {"Yes", {QString("week1")}, {forms::Answer::Yes}, 1, crlf(lines), ""},
    };
    // Every case starts alike: week1 gets its old content again, week2 is removed (which is no
    // error if it is absent) and the recorder is emptied, since its counts and questions would
    // otherwise add up over the cases.
    for (const Case &c : cases) {
        write_file(week1, "saved week\r\n");
        fs::remove(week2);
        recorder().clear();
        recorder().saveAnswers = c.names;
        recorder().askAnswers = c.answers;
        form().Savedataas1->trigger();
        EXPECT_EQ(recorder().questions, std::vector<QString>{question}) << c.what;
        EXPECT_EQ(recorder().saveAsked, c.dialogs) << c.what;
        EXPECT_EQ(read_file(week1), c.week1) << c.what;
        // A file that does not exist reads as "", which is how the cases express that week2 was
        // not written.
        EXPECT_EQ(fs::exists(week2) ? read_file(week2) : "", c.week2) << c.what;
        EXPECT_TRUE(recorder().messages.empty()) << c.what;
    }
}

TEST_P(Window, SaveDataAsToAReadOnlyFileReportsAndLeavesItWhole) {
    write_settings({});
    write_data({});
    start();
    write_file("locked" + p.extension, "old");
    // The permission must bind the user who runs the test; a superuser may write all the same, and
    // the test would fail. The Yes below gets past the question, so that the writing itself is
    // what is refused.
    fs::permissions("locked" + p.extension, fs::perms::owner_read);
    recorder().saveAnswers = {QString("locked")};
    recorder().askAnswers = {forms::Answer::Yes}; // replace it
    form().Savedataas1->trigger();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"File access denied"});
    // The old content must survive the refusal, so the file may not be emptied before it is known
    // to be writable.
    EXPECT_EQ(read_file("locked" + p.extension), "old");
}

TEST_P(Window, LoadDataTakesAnyNameAndRecounts) {
    write_settings({});
    write_data({});
    start();
    // The name has a foreign extension, and the first line is empty. Column 2 thus stays blank,
    // and the second line puts two minus words into column 3, which makes -2.
    write_file("other.txt", crlf({"", p.minusWords[0] + "," + p.minusWords[1] + ","}));
    recorder().openAnswers = {QString("other.txt")};
    form().Loaddata1->trigger();
    EXPECT_EQ(grid().cell(3, 1), QString::fromStdString(p.minusWords[0]));
    EXPECT_EQ(score(3), "-2");

    form().Loaddata1->trigger(); // cancelled: nothing happens
    EXPECT_EQ(score(3), "-2");
    recorder().openAnswers = {QString("missing" + QString::fromStdString(p.extension))};
    // A load that fails leaves the table as it was: the message comes up and the score of the file
    // loaded before is still there.
    form().Loaddata1->trigger();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"The specified file was not found"});
    EXPECT_EQ(score(3), "-2");
}

TEST_P(Window, ClearAndLoadReplaceWhatIsBeingTyped) {
    write_settings({});
    write_data({});
    start();
    // The word is still in the open editor. Clearing must end the editing as well as empty the
    // table; an editor left open would go on showing the old word over the cleared cell.
    type_into(2, 1, p.plusWords[0]);
    ASSERT_TRUE(grid().editorMode());
    form().Cleartable1->trigger();
    EXPECT_FALSE(grid().editorMode());
    EXPECT_EQ(grid().cell(2, 1), "");
    EXPECT_EQ(score(2), "0");

    // "x" is no word that counts. The cell must show it instead of the typed minus word, and the
    // score must be 0 and not -1.
    write_file("other" + p.extension, crlf({"x,"}));
    type_into(2, 1, p.minusWords[0]);
    recorder().openAnswers = {QString::fromStdString("other" + p.extension)};
    form().Loaddata1->trigger();
    EXPECT_EQ(grid().cell(2, 1), "x");
    EXPECT_EQ(score(2), "0");
}

TEST_P(Window, ClearTableKeepsTheTextsOfTheSetUp) {
    write_settings({});
    write_data({p.plusWords[0] + ",", p.minusWords[0] + ","});
    start();
    form().Cleartable1->trigger();
    EXPECT_EQ(grid().cell(2, 1), "");
    // Clearing empties the entries but leaves the currency codes and the caption of the score row,
    // which were set up at the start. The scores go back to "0", not to an empty text.
    EXPECT_EQ(grid().cell(3, 0), "USD");
    EXPECT_EQ(grid().cell(1, p.score_row()), "Score +/-");
    for (int c = 2; c <= 10; ++c)
        EXPECT_EQ(score(c), "0");
}

// ---- Settings window -------------------------------------------------------------------------

TEST_P(Window, SettingsWindowLayout) {
    write_settings({});
    write_data({});
    start();
    form().Opensettingswindow1->trigger();
    TForm2 &s = settings();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.size(), QSize(383, 253));
    struct Place {
        QWidget *w;
        QRect rect;
    };
    // geometry() is relative to the parent. That is why a box in each panel can stand at (8, 22),
    // and why moving a panel changes one line here and not those of its children.
    for (const Place &pl : std::vector<Place>{{s.Panel1, {8, 8, 177, 233}},
                                              {s.cb_saveOnAppClose, {8, 22, 137, 17}},
                                              {s.cb_loadOnStartup, {8, 42, 137, 17}},
                                              {s.btn_pairColWidthPlus, {110, 68, 20, 18}},
                                              {s.btn_pairColWidthMinus, {140, 68, 20, 18}},
                                              {s.btn_rowHeightsPlus, {110, 92, 20, 18}},
                                              {s.btn_rowHeightsMinus, {140, 92, 20, 18}},
                                              {s.btn_1stColWidthPlus, {110, 118, 20, 18}},
                                              {s.btn_1stColWidthMinus, {140, 118, 20, 18}},
                                              {s.btn_2ndColWidthPlus, {110, 142, 20, 18}},
                                              {s.btn_2ndColWidthMinus, {140, 143, 20, 18}},
                                              {s.btn_resetTableSettingsToDefault, {40, 186, 90, 25}},
                                              {s.Panel2, {191, 8, 185, 59}},
                                              {s.cb_checkForUpdates, {8, 22, 161, 17}}})
        EXPECT_EQ(pl.w->geometry(), pl.rect) << pl.w->metaObject()->className();
    EXPECT_EQ(s.Label1->pos(), QPoint(40, 2));
    EXPECT_EQ(s.Label1->text(), "Table settings:");
    EXPECT_TRUE(s.Label1->font().bold());
    EXPECT_EQ(s.Label1->font().pixelSize(), 12);
    EXPECT_EQ(s.Label6->text(), "Internet settings:");
    EXPECT_EQ(s.Label6->pos(), QPoint(35, 2));
    EXPECT_EQ(s.Label5->text(), "2nd col. width:");
    EXPECT_EQ(s.Label2->parentWidget(), s.Panel1);
    EXPECT_EQ(s.cb_checkForUpdates->parentWidget(), s.Panel2);
    EXPECT_EQ(s.cb_saveOnAppClose->text(), "Save data on app close");
    EXPECT_EQ(s.cb_checkForUpdates->text(), "Check for updates on startup");

    // Tab order: top to bottom within each panel, the first panel first.
    std::vector<QWidget *> order;
    QWidget *w = s.cb_saveOnAppClose;
    // The focus chain is a ring through all widgets of the window, also labels and panels, so
    // those that Tab does not stop at are left out. The test comes at the end of the loop because
    // it starts on the very widget it stops at.
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order.push_back(w);
        w = w->nextInFocusChain();
    } while (w != s.cb_saveOnAppClose);
    EXPECT_EQ(order, (std::vector<QWidget *>{
                         s.cb_saveOnAppClose, s.cb_loadOnStartup, s.btn_pairColWidthPlus,
                         s.btn_pairColWidthMinus, s.btn_rowHeightsPlus, s.btn_rowHeightsMinus,
                         s.btn_1stColWidthPlus, s.btn_1stColWidthMinus, s.btn_2ndColWidthPlus,
                         s.btn_2ndColWidthMinus, s.btn_resetTableSettingsToDefault, s.cb_checkForUpdates}));

    s.close(); // only hides it
    EXPECT_FALSE(s.isVisible());
    form().Opensettingswindow1->trigger();
    EXPECT_TRUE(s.isVisible());
}

// Escape closes the settings window as its close box does.
TEST_P(Window, EscapeClosesTheSettingsWindow) {
    write_settings({});
    write_data({});
    start();
    form().Opensettingswindow1->trigger();
    ASSERT_TRUE(settings().isVisible());
    // The key goes to a box inside the window, not to the window itself, so it has to travel up
    // from the focused child before it closes anything.
    settings().cb_loadOnStartup->setFocus();
    QTest::keyClick(settings().cb_loadOnStartup, Qt::Key_Escape);
    EXPECT_FALSE(settings().isVisible());
    EXPECT_TRUE(form().isVisible());
}

// A screen reader reads both windows as windows and says which size each "+" and "-" changes.
TEST_P(Window, AScreenReaderNamesTheWindowsAndTheSizeButtons) {
    write_settings({});
    write_data({});
    start();
    TForm2 &s = settings();
    const QString title = QString::fromStdString(p.title);
    // A button shows just a sign, which says nothing when read aloud. Its name is therefore the
    // text of the label beside it with the sign in place of the colon: "2nd col. width:" gives
    // "2nd col. width +".
    forms::testing::expect_readings({
        {&form(), QAccessible::Window, title + ", version 1.02"},
        {&grid(), QAccessible::Table, p.title == "Oxbrind" ? "In/out judgements" : "Bull/bear judgements"},
        {&s, QAccessible::Window, title + ", settings:"},
        {s.Panel1, QAccessible::Grouping, "Table settings:"},
        {s.Panel2, QAccessible::Grouping, "Internet settings:"},
        {s.cb_saveOnAppClose, QAccessible::CheckBox, "Save data on app close"},
        {s.btn_pairColWidthPlus, QAccessible::Button, "Pair columns width +"},
        {s.btn_pairColWidthMinus, QAccessible::Button, "Pair columns width -"},
        {s.btn_rowHeightsPlus, QAccessible::Button, "Rows height +"},
        {s.btn_rowHeightsMinus, QAccessible::Button, "Rows height -"},
        {s.btn_1stColWidthPlus, QAccessible::Button, "1st col. width +"},
        {s.btn_1stColWidthMinus, QAccessible::Button, "1st col. width -"},
        {s.btn_2ndColWidthPlus, QAccessible::Button, "2nd col. width +"},
        {s.btn_2ndColWidthMinus, QAccessible::Button, "2nd col. width -"},
        {s.btn_resetTableSettingsToDefault, QAccessible::Button, "Reset to default"},
    });
    EXPECT_EQ(s.btn_pairColWidthPlus->text(), "+") << "the captions stay";
}

// The grid reads as a table of all its cells, row by row: each cell with its text, the heading of its
// row (the label column) and of its column (the currency codes); the headings themselves read as row
// and column headers. The cell editor is named by its cell's headings, and the selected cell has the
// focus while the grid has it.
TEST_P(Window, AScreenReaderReadsTheGridAsATableWithItsHeadings) {
    write_settings({});
    write_data({p.plusWords[0] + ","});
    start();
    QAccessibleInterface *table = forms::testing::accessible(&grid());
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface *t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), p.table_rows());
    EXPECT_EQ(t->columnCount(), 11);
    // Headings, separator and score row count as cells too, so the children are 11 for every row
    // of the table.
    EXPECT_EQ(table->childCount(), 11 * p.table_rows());

    // Grid row 0 holds the currency codes, so label 0 belongs to row 1. Use it for the indicator
    // rows; row 0 would give an index out of range.
    auto label = [&](int row) { return QString::fromStdString(p.labels[std::size_t(row - 1)]); };
    // Row before column, as in the accessibility interface and the reverse of the grid's cell(col,
    // row). An empty heading list means that the cell has no heading, while {""} means that it has
    // one whose text is empty.
    struct Cell {
        int row, col;
        QString text;
        QAccessible::Role role;
        QStringList rowHeading, colHeading;
    };
    const Cell cells[] = {
        {1, 2, QString::fromStdString(p.plusWords[0]), QAccessible::Cell, {label(1)}, {"EUR"}},
        {3, 4, "", QAccessible::Cell, {label(3)}, {"CHF"}},
        {p.score_row(), 3, "0", QAccessible::Cell, {"Score +/-"}, {"USD"}},
        {p.score_row(), 2, "1", QAccessible::Cell, {"Score +/-"}, {"EUR"}},
        {2, 0, grid().cell(0, 2), QAccessible::Cell, {label(2)}, {""}},
        {0, 10, "CNY", QAccessible::ColumnHeader, {}, {"CNY"}}, // a heading heads its own column
        {2, 1, label(2), QAccessible::RowHeader, {label(2)}, {}},
        {0, 1, "", QAccessible::Cell, {}, {}}, // where the headings meet
    };
    auto names = [](const QList<QAccessibleInterface *> &list) {
        QStringList out;
        for (QAccessibleInterface *i : list)
            out << i->text(QAccessible::Name);
        return out;
    };
    for (const Cell &c : cells) {
        QAccessibleInterface *cell = t->cellAt(c.row, c.col);
        ASSERT_NE(cell, nullptr) << c.row << ", " << c.col;
        // Children are numbered row by row: the cell in row 3, column 4 is number 3 * 11 + 4 = 37.
        // Both ways to a cell must give the same object, since the pointers are compared here and
        // in the selection and focus below.
        EXPECT_EQ(table->child(c.row * 11 + c.col), cell);
        EXPECT_EQ(table->indexOfChild(cell), c.row * 11 + c.col);
        EXPECT_EQ(cell->parent(), table);
        EXPECT_EQ(cell->role(), c.role) << c.row << ", " << c.col;
        EXPECT_EQ(cell->text(QAccessible::Name), c.text) << c.row << ", " << c.col;
        QAccessibleTableCellInterface *ci = cell->tableCellInterface();
        ASSERT_NE(ci, nullptr);
        EXPECT_EQ(ci->rowIndex(), c.row);
        EXPECT_EQ(ci->columnIndex(), c.col);
        EXPECT_EQ(ci->table(), table);
        EXPECT_EQ(names(ci->rowHeaderCells()), c.rowHeading) << c.row << ", " << c.col;
        EXPECT_EQ(names(ci->columnHeaderCells()), c.colHeading) << c.row << ", " << c.col;
    }
    // A reader asks for a column's header through the column's first cell, the heading itself.
    EXPECT_EQ(names(t->cellAt(0, 3)->tableCellInterface()->columnHeaderCells()), QStringList{"USD"});
    EXPECT_EQ(t->columnDescription(4), "CHF");
    EXPECT_EQ(t->rowDescription(3), label(3));
    // One past the last row and one past the last column: a null pointer is the answer, not a
    // neighbouring cell.
    EXPECT_EQ(t->cellAt(p.table_rows(), 0), nullptr);
    EXPECT_EQ(t->cellAt(0, 11), nullptr);

    // Where a person reads it: the cell under a point of its rectangle.
    QAccessibleInterface *cpi = t->cellAt(3, 4);
    // rect() and childAt() both use screen coordinates, so the centre can be passed on without
    // conversion.
    EXPECT_EQ(table->childAt(cpi->rect().center().x(), cpi->rect().center().y()), cpi);

    grid().setFocus();
    // Column 4, row 3, the cell that cellAt(3, 4) gave above. The grid needs the focus first,
    // since the cell reports as focused only while the grid has it.
    grid().setCurrent(4, 3);
    EXPECT_EQ(table->focusChild(), cpi);
    EXPECT_TRUE(cpi->state().selected);
    EXPECT_TRUE(cpi->state().focused);
    EXPECT_EQ(t->selectedCells(), QList<QAccessibleInterface *>{cpi});

    type(QString::fromStdString(p.plusWords[0]));
    ASSERT_TRUE(grid().editorMode());
    EXPECT_EQ(forms::testing::accessible_name(grid().editor()), label(3) + ", CHF");
    // With the editor open the focus moves from the cell to the editor, while the cell's own name
    // already follows the text that is being typed, before Return.
    EXPECT_EQ(table->focusChild(), forms::testing::accessible(grid().editor()));
    EXPECT_EQ(cpi->text(QAccessible::Name), QString::fromStdString(p.plusWords[0]));
    EXPECT_EQ(t->cellAt(p.score_row(), 4)->text(QAccessible::Name), "1") << "the score, read at once";
}

// A cell's text read by characters and edited through the reader: the edit reaches the grid's
// set-edit-text event, so the score counts it at once.
TEST_P(Window, AScreenReaderReadsACellsTextAndTypesIntoIt) {
    write_settings({});
    write_data({});
    start();
    // Row 2, column 3: the same cell as (3, 2) in the grid's order further down.
    QAccessibleInterface *cell = forms::testing::accessible(&grid())->tableInterface()->cellAt(2, 3);
    QAccessibleTextInterface *text = cell->textInterface();
    QAccessibleEditableTextInterface *editable = cell->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    const std::string plus = p.plusWords[0];
    // The word is put together from behind: for "in" first "n", then "i" in front of it at
    // position 0. A second insertion that replaced the text or went to the end would give another
    // word.
    editable->insertText(0, QString::fromStdString(plus.substr(1)));
    editable->insertText(0, QString::fromStdString(plus.substr(0, 1)));
    EXPECT_EQ(grid().cell(3, 2).toStdString(), plus);
    EXPECT_EQ(form().session.table.cell(3, 2), plus);
    EXPECT_EQ(grid().cell(3, p.score_row()), "1") << "counted at the edit";
    EXPECT_EQ(text->characterCount(), int(plus.size()));
    EXPECT_EQ(text->text(1, 2).toStdString(), plus.substr(1, 1));
    // Takes out the character from 1 up to but not including 2: "in" becomes "i" and "bull"
    // becomes "bll", neither of which counts, so the score falls back to 0.
    editable->deleteText(1, 2);
    EXPECT_EQ(grid().cell(3, p.score_row()), "0");
}

TEST_P(Window, GeometryButtonsActOnTheGridAtOnce) {
    write_settings({});
    write_data({});
    start();
    TForm2 &s = settings();
    // A click changes a size by one pixel. The pair width goes from 45 to 46 for all pair columns
    // together, which columns 2 and 10, the first and the last, stand for.
    s.btn_pairColWidthPlus->click();
    s.btn_1stColWidthMinus->click();
    s.btn_2ndColWidthPlus->click();
    s.btn_2ndColWidthPlus->click();
    EXPECT_EQ(grid().colWidth(2), 46);
    EXPECT_EQ(grid().colWidth(10), 46);
    EXPECT_EQ(grid().colWidth(0), p.reset.col0Width - 1);
    EXPECT_EQ(grid().colWidth(1), p.reset.col1Width + 2);

    std::vector<int> offsets;
    // The text offset follows the row height in uneven steps. From height 20, the clicks give 21
    // and 22 with offset 0, 23 with 1, 24 to 26 with 2, and 27 with 3. The profile without a text
    // offset keeps 0 throughout.
    for (int i = 0; i < 7; ++i) {
        s.btn_rowHeightsPlus->click();
        offsets.push_back(form().session.vars.settings.textOffset);
    }
    // The button adds one pixel to every kind of row: 20 + 7 = 27, the separator 3 + 7 = 10 and
    // the score row 24 + 7 = 31. At start-up, by contrast, the separator gets 3 whatever the row
    // height.
    EXPECT_EQ(grid().rowHeight(0), 27);
    EXPECT_EQ(grid().rowHeight(p.separator_row()), 10);
    EXPECT_EQ(grid().rowHeight(p.score_row()), 31);
    if (p.hasTextOffset)
        EXPECT_THAT(offsets, ::testing::ElementsAre(0, 0, 1, 2, 2, 2, 3));
    else
        EXPECT_THAT(offsets, ::testing::Each(0));

    s.cb_checkForUpdates->click(); // on, and it stays on through the reset
    s.cb_saveOnAppClose->click();
    EXPECT_FALSE(form().session.vars.settings.saveOnAppClose);
    // The handler is called directly. It resets the table settings and ticks the save box again,
    // but leaves the update check, which was turned on just before and belongs to the other panel.
    s.btn_resetTableSettingsToDefaultClick();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"Table settings reseted to default."});
    EXPECT_EQ(grid().colWidth(0), p.reset.col0Width);
    EXPECT_EQ(grid().colWidth(1), p.reset.col1Width);
    EXPECT_EQ(grid().colWidth(6), 45);
    EXPECT_EQ(grid().rowHeight(5), 20);
    EXPECT_EQ(grid().rowHeight(p.separator_row()), 3);
    EXPECT_EQ(grid().rowHeight(p.score_row()), 24);
    EXPECT_TRUE(s.cb_saveOnAppClose->isChecked());
    EXPECT_TRUE(form().session.vars.settings.saveOnAppClose);
    EXPECT_TRUE(s.cb_checkForUpdates->isChecked());
    EXPECT_EQ(form().session.vars.settings.textOffset, 0);

    ASSERT_TRUE(form().close());
    // The file at closing must match the reset values in every line. The update check is set by
    // hand because the test has switched it on, whatever its reset value is.
    Settings expected;
    reset_settings(p, expected);
    expected.checkForUpdates = true;
    EXPECT_EQ(read_file(p.settingsFile), crlf(settings_lines(p, expected)));
}

// Each box sets its setting from its state, whatever changes it (the reset ticks two of them from
// code, above); the file written at closing holds what the boxes show.
TEST_P(Window, TheSettingsFollowTheirBoxesHoweverTheyChange) {
    // A box and its setting as pointers to members, not to objects, so the table stays valid
    // although the loop builds new windows each time round.
    struct Box {
        QCheckBox *TForm2::*box;
        bool Settings::*setting;
    };
    const Box boxes[] = {{&TForm2::cb_saveOnAppClose, &Settings::saveOnAppClose},
                         {&TForm2::cb_loadOnStartup, &Settings::loadOnStartup},
                         {&TForm2::cb_checkForUpdates, &Settings::checkForUpdates}};
    for (forms::testing::BoxChange how : forms::testing::kBoxChanges) {
        const char *name = forms::testing::box_change_name(how);
        // The old windows go before the files are written again, so every way of changing a box
        // starts from the same three states.
        windows.reset();
        write_settings({.saveOnAppClose = true, .loadOnStartup = true, .checkForUpdates = false});
        write_data({});
        start();
        form().Opensettingswindow1->trigger();
        Settings expected = form().session.vars.settings;
        for (const Box &b : boxes) {
            forms::testing::change_box(settings().*b.box, how);
            // Each change flips one box, and expected keeps the flips made so far. A box that also
            // changed another's setting would show up there or in the file compared at the end.
            expected.*b.setting = !(expected.*b.setting);
            EXPECT_EQ(form().session.vars.settings.*b.setting, expected.*b.setting) << name;
        }
        ASSERT_TRUE(form().close());
        EXPECT_EQ(read_file(p.settingsFile), crlf(settings_lines(p, expected))) << name;
    }
}

// Showing the settings in the boxes at start-up changes none of them: lines kept after a bad line stay
// as they were, also where the boxes show other values than those lines.
TEST_P(Window, ShowingTheSettingsInTheBoxesChangesNoSetting) {
    // Takes the eight lines of the longer settings file. The line with index 6 is the text offset,
    // which the profile without that setting does not have, so it is dropped for it.
    auto file = [&](std::vector<std::string> eight) {
        if (!p.hasTextOffset)
            eight.erase(eight.begin() + 6);
        return crlf(eight);
    };
    // The very first line is bad, so none of the later ones takes effect and the program runs with
    // the reset values. The second box is then ticked while its line says FALSE; closing must
    // still write that FALSE back.
    write_file(p.settingsFile, file({"maybe", "FALSE", "50", "22", "3", "201", "1", "FALSE"}));
    write_data({});
    start();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"'maybe' is not a valid boolean value"});
    EXPECT_TRUE(settings().cb_loadOnStartup->isChecked()) << "the reset value, not the line after the bad";
    ASSERT_TRUE(form().close());
    EXPECT_EQ(read_file(p.settingsFile), file({"TRUE", "FALSE", "50", "22", "3", "201", "1", "FALSE"}))
        << "the bad line takes its reset value; the lines after it stay";
}

TEST_P(Window, ABadSettingsLineLeavesTheLinesAfterItAsTheyWereUnlessChangedInTheSettingsWindow) {
    auto file = [&](std::vector<std::string> eight) {
        if (!p.hasTextOffset)
            eight.erase(eight.begin() + 6);
        return crlf(eight);
    };
    // Digits only, but beyond what a 32-bit integer holds (2147483647), so it is reported just as
    // a word would be. The lines after it are not in force, and the session has the reset values
    // for them.
    write_file(p.settingsFile, file({"FALSE", "TRUE", "99999999999", "22", "3", "201", "1", "FALSE"}));
    write_data({});
    start();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"'99999999999' is not a valid integer value"});
    // The click counts from the value in force, not from the 201 in the file: the line becomes the
    // reset width plus 1. The lines not touched keep 22, 3, 1 and FALSE, and the bad one gets its
    // reset value.
    settings().btn_2ndColWidthPlus->click();
    settings().cb_loadOnStartup->click(); // a line that was read: written as it is now
    ASSERT_TRUE(form().close());
    const std::string pair = std::to_string(p.reset.pairColWidth);
    EXPECT_EQ(read_file(p.settingsFile),
              file({"FALSE", "FALSE", pair, "22", "3", std::to_string(p.reset.col1Width + 1), "1", "FALSE"}));

    windows.reset();
    write_file(p.settingsFile, file({"FALSE", "TRUE", "x", "22", "3", "201", "1", "FALSE"}));
    // The empty data file of the first half is still there, so this start needs no write_data.
    start();
    settings().btn_resetTableSettingsToDefault->click();
    ASSERT_TRUE(form().close());
    Settings expected;
    reset_settings(p, expected);
    // The third argument puts the text "FALSE" in place of the update check's line, the one
    // setting the reset button does not touch and whose line was not read either.
    EXPECT_EQ(read_file(p.settingsFile),
              crlf(settings_lines(p, expected, {{Setting::CheckForUpdates, "FALSE"}})))
        << "the reset changes every table setting; the update check's line stays";
}

// ---- Resizing and closing --------------------------------------------------------------------

TEST_P(Window, TheGridFollowsTheOuterSize) {
    write_settings({});
    write_data({});
    start();
    // What the frame adds to the window. Taking it off the wanted size makes the outer size
    // exactly 600 by 400, and the grid follows from that: 600 - 50 = 550 wide and 400 - 100 = 300
    // high.
    const QSize frame = form().frameGeometry().size() - form().size();
    form().resize(QSize(600, 400) - frame);
    forms::testing::process_events();
    ASSERT_EQ(forms::outer_size(&form()), QSize(600, 400));
    EXPECT_EQ(grid().geometry(), QRect(16, 24, 550, 300));
}

TEST_P(Window, TheFirstLayoutFollowsTheOuterSizeToo) {
    write_settings({});
    write_data({});
    start();
    const QSize outer = forms::outer_size(&form());
    // Without a frame both sizes would be equal, and the next check could not tell a layout by the
    // outer size from one by the inner.
    ASSERT_GT(outer.width(), form().width()) << "the frame is known";
    EXPECT_EQ(grid().geometry(), QRect(16, 24, outer.width() - 50, outer.height() - 100));

    // Moving the window keeps the layout. (A window manager that adds its frame after the window is
    // shown moves the window by the frame and changes its outer size: that layout is seen on the
    // desktop tests' real X server, since the offscreen platform knows its frame from the start.)
    form().move(form().pos() + QPoint(1, 25));
    forms::testing::process_events();
    EXPECT_EQ(grid().geometry(), QRect(16, 24, outer.width() - 50, outer.height() - 100));
}

TEST_P(Window, ClosingWritesTheSettingsAndTheDataWhenSoSet) {
    write_settings({.saveOnAppClose = false, .pairColWidth = 50, .rowHeight = 22, .textOffset = 1});
    // Kept for comparison, as the file is deleted while the program runs. Equal bytes after
    // closing then show that the settings were written anew, not just left alone.
    const std::string settingsBytes = read_file(p.settingsFile);
    write_data({p.plusWords[0] + ","});
    start();
    type_into(5, 2, p.minusWords[0]);
    fs::remove(p.settingsFile);
    ASSERT_TRUE(form().close());
    EXPECT_EQ(read_file(p.settingsFile), settingsBytes);
    EXPECT_EQ(read_file(p.dataFile), crlf({p.plusWords[0] + ","})) << "saveOnAppClose is off";

    // The second run finds the data file that the first one left unchanged, now with saving on.
    // The new word stands in column 10, and column c is line c - 2, hence lines[8].
    windows.reset();
    write_settings({});
    start();
    type_into(10, 1, p.minusWords[0]); // left in the editor: closing takes it along
    ASSERT_TRUE(form().close());
    std::vector<std::string> lines(9, std::string(p.indicator_rows(), ','));
    lines[0] = p.plusWords[0] + std::string(p.indicator_rows(), ',');
    lines[8] = p.minusWords[0] + std::string(p.indicator_rows(), ',');
    EXPECT_EQ(read_file(p.dataFile), crlf(lines));
}

TEST_P(Window, AFailedSettingsSaveIsReportedAndTheDataStillWritten) {
    write_settings({});
    // The file can still be read, so the start is normal and the refusal comes at closing. It is
    // reported but does not hold the window open, and the data is written all the same.
    fs::permissions(p.settingsFile, fs::perms::owner_read);
    write_data({});
    start();
    type_into(2, 1, p.plusWords[0]);
    EXPECT_TRUE(form().close());
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"File access denied"});
    EXPECT_NE(read_file(p.dataFile), emptyData());
}

TEST_P(Window, ADataFileThatCannotBeWrittenKeepsTheWindowOpenOnce) {
    write_settings({});
    write_data({});
    // Readable but not writable, so the empty file loads without a message and just the save
    // fails.
    fs::permissions(p.dataFile, fs::perms::owner_read);
    start();
    type_into(2, 1, p.plusWords[0]);
    // The first close is refused, so that the user can still save under another name, as the
    // message says. The next one goes through without a second message being needed, even though
    // the data file still cannot be written.
    EXPECT_FALSE(form().close());
    EXPECT_TRUE(form().isVisible());
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_TRUE(recorder().messages[0].text.startsWith("File access denied\n\n"))
        << recorder().messages[0].text.toStdString();
    EXPECT_TRUE(recorder().messages[0].text.contains("Save data as"));
    recorder().saveAnswers = {QString("rescued")};
    form().Savedataas1->trigger();
    EXPECT_TRUE(fs::exists("rescued" + p.extension));
    EXPECT_TRUE(form().close());
    EXPECT_EQ(read_file(p.dataFile), "") << "the old file stays whole";
}

TEST_P(Window, ADataFileUnreadableAtStartupIsNeverOverwritten) {
    write_settings({});
    // A link to itself can be opened by no one, whatever the user's rights, so the load fails even
    // for a superuser.
    fs::create_symlink(p.dataFile, p.dataFile); // exists, cannot be opened
    start();
    ASSERT_EQ(recorder().messages.size(), 1u);
    type_into(2, 1, p.plusWords[0]);
    // The close is held back once with a message of its own, since writing here would replace a
    // file whose content nobody has seen. The second close goes through and still leaves the link
    // as it was.
    EXPECT_FALSE(form().close());
    ASSERT_EQ(recorder().messages.size(), 2u);
    EXPECT_TRUE(recorder().messages[1].text.contains("could not be read at start-up"));
    EXPECT_TRUE(form().close());
    EXPECT_TRUE(fs::is_symlink(p.dataFile));
}

TEST_P(Window, ClosingTheMainWindowTakesTheSettingsWindowAlong) {
    write_settings({});
    write_data({});
    start();
    form().Opensettingswindow1->trigger();
    ASSERT_TRUE(form().close());
    EXPECT_FALSE(settings().isVisible());
}

// ---- The version check ----------------------------------------------------------------------

TEST_P(Window, ANewVersionIsReportedBeforeTheWindowAndEnablesTheDownload) {
    update_check::testing::TestServer server;
    server.serve(p.checkPath, "1.03");
    // The site has to be set before start(), because the check runs while the windows are being
    // built.
    config.set_site(server.site());
    write_settings({.checkForUpdates = true});
    write_data({p.plusWords[0] + ","});
    // Runs while the message is open. windows is still null if the message comes from within the
    // construction in start(), so each pointer is tested before the next is used.
    recorder().whileOpen = [this](const forms::testing::Message &) {
        EXPECT_FALSE(windows && windows->Form1 && windows->Form1->isVisible());
    };
    start();
    // Taken off again once the window is visible; a later message would otherwise fail the
    // expectation in it.
    recorder().whileOpen = nullptr;
    EXPECT_EQ(
        recorder().texts(),
        std::vector<QString>{"New version is available.\r\n\r\nYour version: 1.02\r\nActual version: 1.03"});
    EXPECT_EQ(server.paths(), std::vector<std::string>{p.checkPath});
    EXPECT_TRUE(form().Downloadnewversion1->isEnabled());
    EXPECT_EQ(score(2), "1");

    std::vector<std::string> opened;
    // The opener is replaced by one that notes the address, so no browser starts. The old one must
    // be put back before opened goes out of scope, since the new one refers to it.
    update_check::Opener old =
        update_check::set_opener([&](const std::string &url) { opened.push_back(url); });
    form().Downloadnewversion1->trigger();
    update_check::set_opener(old);
    EXPECT_EQ(opened, std::vector<std::string>{server.site() + p.downloadPath});
}

TEST_P(Window, TheSameVersionShowsNothing) {
    update_check::testing::TestServer server;
    server.serve(p.checkPath, "1.02");
    config.set_site(server.site());
    write_settings({.checkForUpdates = true});
    write_data({});
    start();
    EXPECT_TRUE(recorder().messages.empty());
    // One request shows that the check did run; without this line, the silence could also mean
    // that nothing was asked.
    EXPECT_EQ(server.paths().size(), 1u);
    EXPECT_FALSE(form().Downloadnewversion1->isEnabled());
}

TEST_P(Window, TheSettingDecidesTheCheck) {
    update_check::testing::TestServer server;
    server.serve(p.checkPath, "1.03");
    config.set_site(server.site());
    // The server has a newer version ready, so any check would leave a trace: a request in the
    // list and an enabled download entry. Neither may be there.
    write_settings({.checkForUpdates = false});
    write_data({});
    start();
    EXPECT_TRUE(server.paths().empty());
    EXPECT_FALSE(form().Downloadnewversion1->isEnabled());
}

TEST_P(Window, AFailedCheckEndsOnlyTheCheck) {
    update_check::testing::RawSocket refused(false);
    config.set_site(refused.site());
    write_settings({.checkForUpdates = true});
    write_data({p.minusWords[0] + ","});
    start();
    // The check's error is the only message, and the start goes on after it: the headings are set
    // and the data is loaded and scored.
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_FALSE(form().Downloadnewversion1->isEnabled());
    EXPECT_EQ(grid().cell(2, 0), "EUR");
    EXPECT_EQ(score(2), "-1");
}

// ---- Pixels ----------------------------------------------------------------------------------

// The left edge of column c and the top of row r from the widths and heights with 2 px lines.
int left_of(const std::vector<int> &widths, int c) {
    // Each column or row before c takes its own size plus the 2 pixels of its line. With widths 3
    // and 200, column 2 starts at 3 + 2 + 200 + 2 = 207. It is used for the tops of the rows as
    // well, with their heights.
    int x = 0;
    for (int i = 0; i < c; ++i)
        x += widths[i] + 2;
    return x;
}

int count_pixels(const QImage &img, QRect area, const std::function<bool(QColor)> &match) {
    int n = 0;
    // QRect's bottom() and right() are the last pixels inside the area, hence <=. A match adds 1,
    // since a bool counts as 0 or 1.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(img.pixelColor(x, y));
    return n;
}

TEST_P(Window, TheGridShowsItsColoursWhereTheGeometryPutsThem) {
    write_settings({});
    write_data({p.plusWords[0] + ",", p.minusWords[0] + ","});
    start();
    grid().setCurrent(10, 5); // the selection away from every cell looked at
    // The picture of the viewport alone, so its origin is that of the cells. The coordinates below
    // fit as long as one unit is one pixel of the image, that is at a device pixel ratio of 1.
    const QImage img = grid().viewport()->grab().toImage();

    // The geometry is worked out here and not asked of the grid, so an error in the grid's own
    // sizes cannot hide. After the two leading columns, resize() fills the other nine with 45.
    std::vector<int> widths = {p.reset.col0Width, p.reset.col1Width};
    widths.resize(11, 45);
    std::vector<int> heights(p.table_rows(), 20);
    heights[p.separator_row()] = 3;
    heights[p.score_row()] = 24;
    auto cell = [&](int c, int r) {
        return QRect(left_of(widths, c), left_of(heights, r), widths[c], heights[r]);
    };
    // The mask takes off the alpha byte, so the values compare with plain 0xRRGGBB colours.
    auto rgb = [&](QPoint pt) { return img.pixel(pt) & 0xFFFFFF; };
    const unsigned fill = p.headerFill;

    // Header fill, away from the code's text; the label fill; the separator fill.
    EXPECT_EQ(rgb(cell(2, 0).bottomRight() - QPoint(2, 1)), fill);
    EXPECT_EQ(rgb(cell(1, 1).bottomRight() - QPoint(2, 1)), fill);
    EXPECT_EQ(rgb(cell(5, p.separator_row()).center()), fill);
    EXPECT_EQ(rgb(cell(1, p.separator_row()).center()), fill);
    // Column 0: blue group column in dallowen, white in oxbrind (its 2 px).
    EXPECT_EQ(rgb(cell(0, 3).center()), p.groupColumnFilled ? fill : 0xFFFFFFu);
    EXPECT_EQ(rgb(cell(0, p.separator_row()).center()), p.groupColumnFilled ? fill : 0xFFFFFFu);
    // The corner cells and the score caption cell are white.
    EXPECT_EQ(rgb(cell(1, 0).center()), 0xFFFFFFu);
    EXPECT_EQ(rgb(cell(1, p.score_row()).bottomRight() - QPoint(2, 1)), 0xFFFFFFu);

    // A green plus word, a red minus word, and nothing of the other colour in either cell.
    auto green = [](QColor c) { return c.green() > 90 && c.red() < 70 && c.blue() < 70; };
    auto red = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    EXPECT_GT(count_pixels(img, cell(2, 1), green), 4);
    EXPECT_EQ(count_pixels(img, cell(2, 1), red), 0);
    EXPECT_GT(count_pixels(img, cell(3, 1), red), 4);
    EXPECT_EQ(count_pixels(img, cell(3, 1), green), 0);
    // The word starts 2 px in; nothing of it left of that.
    EXPECT_EQ(count_pixels(img, QRect(cell(2, 1).left(), cell(2, 1).top(), 2, 20), green), 0);

    // Score cells: green above 0, red below, white at 0.
    EXPECT_EQ(rgb(cell(2, p.score_row()).bottomRight() - QPoint(2, 1)), 0x00D200u);
    EXPECT_EQ(rgb(cell(3, p.score_row()).bottomRight() - QPoint(2, 1)), 0xD20000u);
    EXPECT_EQ(rgb(cell(4, p.score_row()).bottomRight() - QPoint(2, 1)), 0xFFFFFFu);
    // Bold black text on the score fill.
    EXPECT_GT(count_pixels(img, cell(2, p.score_row()), [](QColor c) { return c.lightness() < 60; }), 4);
}

TEST_P(Window, TheTextOffsetMovesTheWordsDown) {
    write_settings({.rowHeight = 26, .textOffset = 3});
    write_data({p.plusWords[0] + ","});
    start();
    grid().setCurrent(10, 5);
    const QImage img = grid().viewport()->grab().toImage();
    // Here the grid is asked for the rectangle, since the test is about where the text lies within
    // the cell and not where the cell is.
    const QRect c = grid().cellRect(2, 1);
    auto green = [](QColor x) { return x.green() > 90 && x.red() < 70 && x.blue() < 70; };
    // The first line of the cell with a green pixel, counted from the cell's top. It stays -1 if
    // there is none, which the assertion after the loop turns into a failure instead of a wrong
    // position.
    int top = -1;
    for (int y = c.top(); y <= c.bottom() && top < 0; ++y)
        if (count_pixels(img, QRect(c.left(), y, c.width(), 1), green) > 0)
            top = y - c.top();
    ASSERT_GE(top, 0);
    if (p.hasTextOffset)
        EXPECT_GE(top, 6);
    else
        EXPECT_LT(top, 6);
}

// Runs every test above once for each profile, with profile_name supplying the part of the test's
// name that tells the two apart.
INSTANTIATE_TEST_SUITE_P(Both, Window, ::testing::ValuesIn(both_profiles()), profile_name);

} // namespace
} // namespace scoregrid
