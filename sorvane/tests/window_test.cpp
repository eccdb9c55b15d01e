#include "sorvane/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "forms/controls.h"
#include "forms/guard.h"
#include "forms/memo.h"
#include "forms/testing.h"
#include "sorvane/Unit2.h"
#include "sorvane/settings.h"
#include "support.h"
#include "update_check/tests/support.h"

namespace sorvane {
namespace {

using forms::testing::recorder;
using sorvane::testing::read_file;
using sorvane::testing::write_file;
namespace fs = std::filesystem;

QColor qcolor(canvas::Rgb c) {
    return QColor(canvas::red(c), canvas::green(c), canvas::blue(c));
}

// Each test: a fresh current folder with a data folder and the shipped files, its own config home
// (no update site unless a test serves one).
class SorvaneWindow : public ::testing::Test {
  protected:
    ninefold::testing::CurrentTempDir dir;
    update_check::testing::ConfigHome config{dir.file("config")};
    std::unique_ptr<TForm1> f1;
    std::unique_ptr<TForm2> f2;
    std::unique_ptr<TForm3> f3;

    SorvaneWindow() {
        config.set_site("");
        fs::create_directory("data");
        write_file("settings.sorv", "FALSE\r\n");
        write_file("symbols.sorv", "EUR\r\nUSD\r\nGBP\r\n");
    }
    ~SorvaneWindow() override {
        f3.reset();
        f2.reset();
        f1.reset();
    }
    // The program's start: the board window (its creation runs the start-up), then the two others.
    void start(bool show = true) {
        f1 = std::make_unique<TForm1>();
        f2 = std::make_unique<TForm2>(*f1);
        f3 = std::make_unique<TForm3>(*f1);
        f1->Form2 = f2.get();
        f1->Form3 = f3.get();
        if (show) {
            f1->show();
            forms::testing::process_events();
        }
    }
    // Resizes the board window to this outer size.
    void resize_outer(int W, int H) {
        const QSize frame = forms::outer_size(f1.get()) - f1->size();
        f1->resize(W - frame.width(), H - frame.height());
        forms::testing::process_events();
    }
    void click_stage(int number) {
        QTest::mouseClick(f1->stage_label(number), Qt::LeftButton);
        forms::testing::process_events();
    }
    void choose(const QString &currency) {
        // As a choice from the list raises it: through the guard.
        f1->ComboBox1->setText(currency);
        forms::guard([&] { f1->ComboBox1Change(); });
    }
};

TEST_F(SorvaneWindow, StartsWithItsCaptionListAndNoMessage) {
    start();
    EXPECT_EQ(f1->windowTitle(), "Sorvane, v. 1.02");
    EXPECT_EQ(f2->windowTitle(), "Sorvane, notes:");
    EXPECT_EQ(f3->windowTitle(), "Sorvane, settings:");
    EXPECT_EQ(f1->symbols(), (QStringList{"EUR", "USD", "GBP"}));
    EXPECT_EQ(f1->lbl_currency->caption(), "currency");
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_FALSE(f2->isVisible());
    EXPECT_FALSE(f3->isVisible());
}

// A screen reader reads the three windows as windows, the currency box, the notes and the symbol list.
TEST_F(SorvaneWindow, AScreenReaderNamesTheWindowsAndTheirControls) {
    start();
    forms::testing::expect_readings({
        {f1.get(), QAccessible::Window, "Sorvane, v. 1.02"},
        {f1->ComboBox1, QAccessible::ComboBox, "Currency"},
        {f1->Button1, QAccessible::Button, "Settings"},
        {f2.get(), QAccessible::Window, "Sorvane, notes:"},
        {f2->Memo1, QAccessible::EditableText, "Notes"},
        {f2->Button1, QAccessible::Button, "Set this state active"},
        {f3.get(), QAccessible::Window, "Sorvane, settings:"},
        {f3->cb_checkUpdates, QAccessible::CheckBox, "Check for updates on startup"},
        {f3->Memo1, QAccessible::EditableText, "Symbol management:"},
        {f3->Panel3, QAccessible::Grouping, "Data:"},
        {f3->Panel1, QAccessible::Grouping, "Internet settings:"},
    });
}

TEST_F(SorvaneWindow, SnapsToTheSmallestSize) {
    start();
    resize_outer(500, 300);
    EXPECT_EQ(forms::outer_size(f1.get()), QSize(655, 363));
    resize_outer(900, 300);
    EXPECT_EQ(forms::outer_size(f1.get()), QSize(900, 363));
    // The bitmap has the window's outer size, running under the frame.
    EXPECT_EQ(f1->image_bg->bitmap().size(), QSize(900, 363));
}

// What a person sees at the smallest size with stage 12 active: the bars in their colours and the
// red frame around "RISING REAL ESTATE".
TEST_F(SorvaneWindow, GrabShowsBarsAndTheFrame) {
    write_file("data/EUR_r.dta", "12\r\n");
    start();
    resize_outer(655, 363);
    choose("EUR");
    EXPECT_EQ(f1->session.ramcekActive, 12);
    const QImage shot = f1->grab().toImage();
    const Board &b = f1->board();
    EXPECT_EQ(b.bars[11].x, 248);
    for (int n = 1; n <= 12; ++n) {
        const Block &bar = b.bars[std::size_t(n - 1)];
        // Just inside the bar's left end, above its label.
        EXPECT_EQ(shot.pixelColor(bar.x + 2, bar.y + 1), qcolor(bar.colour)) << n;
        EXPECT_EQ(shot.pixelColor(bar.x + 157, bar.y + 19), qcolor(bar.colour)) << n;
        EXPECT_NE(shot.pixelColor(bar.x + 160, bar.y + 10), qcolor(bar.colour)) << n;
    }
    // The frame from (228, 30) to (438, 65): the two-pixel pen covers each edge's line and the one
    // above or left of it.
    const QColor red(255, 0, 0);
    for (QPoint p : {QPoint(300, 29), QPoint(300, 30), QPoint(300, 64), QPoint(300, 65), QPoint(227, 50),
                     QPoint(228, 50), QPoint(437, 50), QPoint(438, 50)})
        EXPECT_EQ(shot.pixelColor(p), red) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(300, 28), QPoint(300, 31), QPoint(300, 63), QPoint(300, 66), QPoint(226, 50),
                     QPoint(229, 50), QPoint(436, 50), QPoint(439, 50)})
        EXPECT_NE(shot.pixelColor(p), red) << p.x() << "," << p.y();
    // The labels sit where the board puts them.
    EXPECT_EQ(f1->stage_label(12)->pos(), QPoint(278, 40));
    EXPECT_EQ(f1->stage_label(1)->pos(), QPoint(427, 80));
    EXPECT_EQ(f1->lbl_top->pos(), QPoint(278, 8));
    EXPECT_EQ(f1->lbl_bottom->pos(), QPoint(253, 298));
    EXPECT_EQ(f1->lbl_currency->pos(), QPoint(505, 8));
}

TEST_F(SorvaneWindow, LargeWindowKeepsTheBoardInProportion) {
    start();
    resize_outer(1920, 1080);
    const QImage shot = f1->grab().toImage();
    const Board &b = f1->board();
    EXPECT_EQ(b.geometry.cx, 960);
    for (const Block &bar : b.bars)
        EXPECT_EQ(shot.pixelColor(bar.x + 2, bar.y + 1), qcolor(bar.colour));
    // The grey circle inside its box (690, 250) - (1230, 790), right and bottom edges exclusive.
    const QColor grey(128, 128, 128);
    EXPECT_EQ(shot.pixelColor(960, 250), grey);
    EXPECT_EQ(shot.pixelColor(690, 520), grey);
    EXPECT_EQ(shot.pixelColor(1229, 520), grey);
    EXPECT_NE(shot.pixelColor(1230, 520), grey);
    // Start-up: the frame around the top-left corner, from (-30, -10) to (180, 25).
    const QImage &bitmap = f1->image_bg->bitmap();
    const QColor red(255, 0, 0);
    EXPECT_EQ(bitmap.pixelColor(180, 12), red);
    EXPECT_EQ(bitmap.pixelColor(100, 25), red);
    EXPECT_NE(bitmap.pixelColor(181, 12), red);
    EXPECT_NE(bitmap.pixelColor(100, 26), red);
}

TEST_F(SorvaneWindow, TypingLooksUpEachText) {
    write_file("data/E_r.dta", "3\r\n");
    write_file("data/EU_r.dta", "5\r\n");
    start();
    f1->ComboBox1->setText("");
    f1->ComboBox1->setFocus();
    QTest::keyClicks(f1->ComboBox1, "E");
    EXPECT_EQ(f1->session.ramcekActive, 3);
    EXPECT_EQ(f1->lbl_currency->caption(), "E");
    QTest::keyClicks(f1->ComboBox1, "U");
    EXPECT_EQ(f1->session.ramcekActive, 5);
    // No file for EUR: the stage stays.
    QTest::keyClicks(f1->ComboBox1, "R");
    EXPECT_EQ(f1->session.ramcekActive, 5);
    EXPECT_EQ(f1->lbl_currency->caption(), "EUR");
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(SorvaneWindow, BadActiveStageFiles) {
    write_file("data/JNK_r.dta", "junk\r\n");
    write_file("data/ZRO_r.dta", "0\r\n");
    write_file("data/BIG_r.dta", "99999999999999999999\r\n");
    write_file("data/EMP_r.dta", "");
    write_file("data/EUR_r.dta", "2\r\n");
    start();
    choose("EUR");
    choose("JNK");
    ASSERT_EQ(recorder().texts(), std::vector<QString>{"Invalid numeric input"});
    EXPECT_EQ(f1->session.ramcekActive, 2);
    recorder().clear();
    choose("BIG");
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"Invalid numeric input"});
    choose("ZRO");
    EXPECT_EQ(f1->session.ramcekActive, 0);
    choose("EMP");
    EXPECT_EQ(f1->session.ramcekActive, 0);
}

TEST_F(SorvaneWindow, NotesFlow) {
    start();
    choose("EUR");
    click_stage(11);
    EXPECT_TRUE(f2->isVisible());
    EXPECT_EQ(recorder().texts(),
              std::vector<QString>{"Cannot open file \"data/EUR11.dta\". The specified file was not found."});
    EXPECT_EQ(f2->Memo1->toPlainText(), "");
    EXPECT_EQ(f1->session.f_index, "11");
    // Closing creates the empty file; the next click loads it without a message.
    f2->close();
    EXPECT_FALSE(f2->isVisible());
    ASSERT_TRUE(fs::exists("data/EUR11.dta"));
    EXPECT_EQ(read_file("data/EUR11.dta"), "");
    recorder().clear();
    click_stage(11);
    EXPECT_TRUE(recorder().messages.empty());

    f2->Memo1->setFocus();
    QTest::keyClicks(f2->Memo1, "rates up");
    f2->Button2->click();
    EXPECT_EQ(read_file("data/EUR11.dta"), "rates up\r\n");
    // "Set this state active" writes the stage, not the memo.
    QTest::keyClicks(f2->Memo1, " more");
    f2->Button1->click();
    EXPECT_EQ(read_file("data/EUR_r.dta"), "11\r\n");
    EXPECT_EQ(read_file("data/EUR11.dta"), "rates up\r\n");
    EXPECT_EQ(f1->session.ramcekActive, 11);
    const Point label = f1->board().stageLabels[10];
    EXPECT_EQ(f1->session.ramcekX, label.x - 40);

    // Another stage's click replaces the memo without saving it.
    click_stage(2);
    EXPECT_EQ(read_file("data/EUR11.dta"), "rates up\r\n");
    EXPECT_EQ(f2->Memo1->toPlainText(), "");
    // Changing the currency, then saving, still writes to the file the click opened.
    recorder().clear();
    choose("USD");
    f2->Memo1->setPlainText("stage 2 notes");
    f2->Button2->click();
    EXPECT_EQ(read_file("data/EUR2.dta"), "stage 2 notes\r\n");
    EXPECT_FALSE(fs::exists("data/USD2.dta"));
}

// The notes window keeps the currency and stage it opened while it is open: changing the currency box
// meanwhile does not send one currency's notes into another's file.
TEST_F(SorvaneWindow, NotesAreSavedToTheFileTheyCameFrom) {
    write_file("data/EUR12.dta", "eur notes\r\n");
    write_file("data/USD12.dta", "usd notes\r\n");
    start();
    choose("EUR");
    click_stage(12);
    choose("USD");
    f2->close();
    EXPECT_EQ(read_file("data/USD12.dta"), "usd notes\r\n");
    EXPECT_EQ(read_file("data/EUR12.dta"), "eur notes\r\n");

    // Edited, then closed or saved with "Save data" after the change: EUR's file takes the edit.
    choose("EUR");
    click_stage(12);
    choose("USD");
    f2->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(f2->Memo1, " edited");
    f2->close();
    EXPECT_FALSE(f2->isVisible());
    EXPECT_EQ(read_file("data/EUR12.dta"), "eur notes edited\r\n");
    EXPECT_EQ(read_file("data/USD12.dta"), "usd notes\r\n");
    choose("EUR");
    click_stage(12);
    choose("GBP");
    f2->Memo1->setPlainText("saved");
    f2->Button2->click();
    EXPECT_EQ(read_file("data/EUR12.dta"), "saved\r\n");
    EXPECT_FALSE(fs::exists("data/GBP12.dta"));

    // A stage without notes yet: the new file is the one the click named.
    click_stage(3); // GBP now
    choose("USD");
    f2->Memo1->setPlainText("gbp three");
    f2->close();
    EXPECT_EQ(read_file("data/GBP3.dta"), "gbp three\r\n");
    EXPECT_FALSE(fs::exists("data/USD3.dta"));
    std::vector<std::string> baks;
    for (auto &e : fs::directory_iterator("data"))
        if (e.path().extension() == ".bak")
            baks.push_back(e.path().string());
    EXPECT_TRUE(baks.empty());
    EXPECT_EQ(recorder().messages.size(), 1u); // the cannot-open message of GBP3 alone
}

// Both buttons of the notes window act on the currency and stage it was opened for, and its caption
// (which a screen reader reads as the window's name) and description say which; the board, showing
// the box's currency, keeps that currency's stage.
TEST_F(SorvaneWindow, TheNotesWindowActsOnTheCurrencyAndStageItShows) {
    write_file("data/USD_r.dta", "4\r\n");
    write_file("data/EUR11.dta", "");
    write_file("data/USD2.dta", "");
    start();
    EXPECT_EQ(f2->windowTitle(), "Sorvane, notes:");
    choose("EUR");
    click_stage(11);
    EXPECT_EQ(f2->windowTitle(), "Sorvane, notes: EUR, EASIER MONEY");
    EXPECT_EQ(forms::testing::accessible(f2.get())->text(QAccessible::Name),
              "Sorvane, notes: EUR, EASIER MONEY");
    EXPECT_EQ(forms::testing::accessible(f2.get())->text(QAccessible::Description),
              "Notes of EUR for the stage EASIER MONEY; \"Set this state active\" makes it the active stage "
              "of EUR.");

    choose("USD");
    EXPECT_EQ(f1->session.ramcekActive, 4);
    f2->Button1->click();
    f2->Memo1->setPlainText("eur notes");
    f2->Button2->click();
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_EQ(read_file("data/EUR_r.dta"), "11\r\n");
    EXPECT_EQ(read_file("data/USD_r.dta"), "4\r\n");
    EXPECT_EQ(read_file("data/EUR11.dta"), "eur notes\r\n");
    EXPECT_EQ(f1->session.ramcekActive, 4) << "the board shows USD's stage";
    EXPECT_EQ(f2->windowTitle(), "Sorvane, notes: EUR, EASIER MONEY");

    // Opened for the box's currency, the board follows at once.
    click_stage(2);
    EXPECT_EQ(f2->windowTitle(), "Sorvane, notes: USD, FALLING SHARE PRICES");
    f2->Button1->click();
    EXPECT_EQ(read_file("data/USD_r.dta"), "2\r\n");
    EXPECT_EQ(read_file("data/EUR_r.dta"), "11\r\n");
    EXPECT_EQ(f1->session.ramcekActive, 2);
    choose("EUR");
    EXPECT_EQ(f1->session.ramcekActive, 11);
}

TEST_F(SorvaneWindow, NotesKeepTheirEncoding) {
    const std::string utf16 = std::string("\xFF\xFE"
                                          "a\0\xE9\0\r\0\n\0",
                                          10);
    write_file("data/EUR3.dta", utf16);
    write_file("data/EUR4.dta", "caf\xE9\r\n"); // Windows-1252
    start();
    choose("EUR");
    click_stage(3);
    EXPECT_EQ(f2->Memo1->toPlainText(), QString::fromUtf8("a\xC3\xA9"));
    f2->close();
    EXPECT_EQ(read_file("data/EUR3.dta"), utf16);
    click_stage(4);
    EXPECT_EQ(f2->Memo1->toPlainText(), QString::fromUtf8("caf\xC3\xA9"));
    f2->Button2->click();
    EXPECT_EQ(read_file("data/EUR4.dta"), "caf\xE9\r\n");
}

TEST_F(SorvaneWindow, LargeAndBinaryNotes) {
    std::string big;
    while (big.size() < 10 * 1024 * 1024)
        big += "a line of notes that repeats until the file holds ten megabytes\r\n";
    write_file("data/EUR8.dta", big);
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    binary += "\r\rend";
    write_file("data/EUR9.dta", binary);
    write_file("data/EUR10.dta", "\xEF\xBB\xBF"
                                 "caf\xC3\xA9\nnext");
    start();
    choose("EUR");
    click_stage(8);
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_GT(f2->Memo1->document()->blockCount(), 150000);
    click_stage(9);
    EXPECT_TRUE(recorder().messages.empty());
    // Read and not edited: closing leaves the bytes as they are.
    f2->close();
    EXPECT_EQ(read_file("data/EUR9.dta"), binary);
    // A UTF-8 file with its mark: an edit is written back with the mark, CR LF after every line.
    click_stage(10);
    EXPECT_EQ(f2->Memo1->toPlainText(), QString::fromUtf8("caf\xC3\xA9\nnext"));
    f2->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(f2->Memo1, "!");
    f2->close();
    EXPECT_EQ(read_file("data/EUR10.dta"), "\xEF\xBB\xBF"
                                           "caf\xC3\xA9\r\nnext!\r\n");
}

// Ten megabytes without a blank or a line break: shown whole, broken at the memo's width, and kept.
TEST_F(SorvaneWindow, NotesWithoutBlanksAreShownWhole) {
    const std::string run(10 * 1024 * 1024, 'x');
    write_file("data/EUR7.dta", run);
    start();
    choose("EUR");
    click_stage(7);
    EXPECT_TRUE(recorder().messages.empty());
    const QTextBlock first = f2->Memo1->document()->firstBlock();
    EXPECT_EQ(first.length(), int(run.size()) + 1);
    ASSERT_NE(first.layout(), nullptr);
    EXPECT_GT(first.layout()->lineCount(), 1);
    f2->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(f2->Memo1, "!");
    f2->close();
    EXPECT_EQ(read_file("data/EUR7.dta"), run + "!\r\n");
}

// A notes file that exists but cannot be read (a pipe here; the tests may run as root, who reads
// every file) is not replaced by the empty memo when the window closes.
TEST_F(SorvaneWindow, UnreadableNotesAreKept) {
    ASSERT_EQ(::mkfifo("data/EUR5.dta", 0644), 0);
    start();
    choose("EUR");
    click_stage(5);
    ASSERT_EQ(recorder().messages.size(), 1u);
    recorder().clear();
    f2->close();
    EXPECT_TRUE(fs::is_fifo("data/EUR5.dta"));
    EXPECT_FALSE(f2->isVisible());
    EXPECT_EQ(recorder().messages.size(), 1u); // it was left as it is

    // Typed notes would replace it, but a pipe cannot be kept as .bak: refused, the window stays open.
    click_stage(5);
    recorder().clear();
    f2->Memo1->setFocus();
    QTest::keyClicks(f2->Memo1, "typed");
    f2->close();
    EXPECT_TRUE(f2->isVisible());
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_TRUE(recorder().texts()[0].startsWith("The file \"data/EUR5.dta\" could not be read"));
    EXPECT_TRUE(fs::is_fifo("data/EUR5.dta"));
}

// UTF-16 notes that cannot be read whole (half a character, an odd last byte) are not shown with
// characters replaced or dropped: the stage click says why, the memo stays empty, closing it unedited
// leaves the file as it is, and typed notes replace it only once its old bytes are kept as .bak.
TEST_F(SorvaneWindow, Utf16NotesThatCannotBeReadWholeAreKept) {
    const struct {
        int stage;
        std::string bytes, why;
    } cases[] = {
        {3,
         std::string("\xFF\xFE"
                     "a\0\x00\xDC"
                     "b\0\r\0\n\0",
                     12),
         "it holds half a character (a lone surrogate) at byte 4"},
        {4,
         std::string("\xFF\xFE"
                     "a\0b\0\r\0\n",
                     9),
         "it ends in the middle of a character (an odd byte at its end)"},
    };
    start();
    choose("EUR");
    for (const auto &c : cases) {
        const std::string path = "data/EUR" + std::to_string(c.stage) + ".dta";
        write_file(path, c.bytes);
        recorder().clear();
        click_stage(c.stage);
        ASSERT_EQ(recorder().messages.size(), 1u) << path;
        EXPECT_EQ(recorder().texts()[0].toStdString(),
                  "The file \"" + path + "\" is UTF-16 text that cannot be read whole: " + c.why);
        EXPECT_EQ(f2->Memo1->toPlainText(), QString());
        recorder().clear();
        f2->close();
        EXPECT_EQ(read_file(path), c.bytes) << path << ": not edited, not written";
        EXPECT_FALSE(fs::exists(path + ".bak")) << path;
        ASSERT_EQ(recorder().messages.size(), 1u) << path;
        EXPECT_EQ(
            recorder().texts()[0].toStdString(),
            "The file \"" + path +
                "\" could not be read, so it has been left as it is (the notes shown are not its contents).");

        click_stage(c.stage);
        recorder().clear();
        f2->Memo1->setFocus();
        QTest::keyClicks(f2->Memo1, "typed");
        f2->close();
        EXPECT_FALSE(f2->isVisible()) << path;
        EXPECT_EQ(read_file(path + ".bak"), c.bytes) << path;
        EXPECT_EQ(read_file(path), "typed\r\n") << path;
        ASSERT_EQ(recorder().messages.size(), 1u) << path;
        EXPECT_EQ(recorder().texts()[0].toStdString(),
                  "The file \"" + path + "\" could not be read, so its old contents were kept as \"" + path +
                      ".bak\".");
    }
}

TEST_F(SorvaneWindow, FailedSaveKeepsTheNotesOpen) {
    start();
    choose("EUR");
    click_stage(6);
    f2->Memo1->setPlainText("keep me");
    fs::remove_all("data");
    recorder().clear();
    f2->close();
    EXPECT_TRUE(f2->isVisible());
    EXPECT_EQ(
        recorder().texts(),
        std::vector<QString>{"Cannot create file \"data/EUR6.dta\". The folder \"data\" does not exist."});
    EXPECT_EQ(f2->Memo1->toPlainText(), "keep me");
    recorder().clear();
    f2->Button1->click();
    EXPECT_EQ(
        recorder().texts(),
        std::vector<QString>{"Cannot create file \"data/EUR_r.dta\". The folder \"data\" does not exist."});
    fs::create_directory("data");
    f2->close();
    EXPECT_FALSE(f2->isVisible());
    EXPECT_EQ(read_file("data/EUR6.dta"), "keep me\r\n");
}

TEST_F(SorvaneWindow, RefusedCurrencyTexts) {
    start();
    choose("");
    click_stage(1);
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"Choose currency..."});
    EXPECT_FALSE(f2->isVisible());
    for (const QString &bad :
         {QString("../EUR"), QString("a/b"), QString("a\\b"), QString("EU\tR"), QString(300, 'E')}) {
        recorder().clear();
        choose(bad);
        EXPECT_TRUE(recorder().messages.empty()) << bad.toStdString();
        click_stage(1);
        ASSERT_EQ(recorder().messages.size(), 1u) << bad.toStdString();
        EXPECT_TRUE(recorder().texts()[0].startsWith("This currency cannot be used")) << bad.toStdString();
        EXPECT_FALSE(f2->isVisible());
    }
    // Typed into the box: skipped without a word while typing.
    recorder().clear();
    f1->ComboBox1->setText("");
    QTest::keyClicks(f1->ComboBox1, "../x");
    EXPECT_TRUE(recorder().messages.empty());

    // The notes window open for EUR, then the text made unusable: the notes and the active stage still
    // go to EUR's files; the board, showing the box's text, keeps its stage.
    choose("EUR");
    click_stage(7);
    recorder().clear();
    choose("../EUR");
    f2->Button2->click();
    f2->Button1->click();
    f2->close();
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_FALSE(f2->isVisible());
    EXPECT_EQ(read_file("data/EUR7.dta"), "");
    EXPECT_EQ(read_file("data/EUR_r.dta"), "7\r\n");
    EXPECT_EQ(f1->session.ramcekActive, 0);
    std::vector<std::string> files;
    for (auto &e : fs::recursive_directory_iterator(dir.path()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(std::count(files.begin(), files.end(), "EUR_r.dta"), 1);
    EXPECT_FALSE(fs::exists("EUR7.dta"));
}

TEST_F(SorvaneWindow, SettingsWindowCopiesInAndOut) {
    start();
    f1->Button1->click();
    EXPECT_TRUE(f3->isVisible());
    EXPECT_EQ(forms::memo_lines(f3->Memo1), (std::vector<std::string>{"EUR", "USD", "GBP"}));
    EXPECT_FALSE(f3->cb_checkUpdates->isChecked());
    EXPECT_FALSE(f3->btn_downloadNewVersion->isEnabled());
    EXPECT_EQ(f3->Label1->text(), "Internet settings:");

    f3->cb_checkUpdates->click();
    EXPECT_TRUE(f1->session.checkUpdates);
    f1->ComboBox1->setText("typed");
    forms::set_memo_lines(f3->Memo1, {"EUR", "SEK"});
    f3->btn_saveSymbolList->click();
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"Saved"});
    EXPECT_EQ(f1->symbols(), (QStringList{"EUR", "SEK"}));
    EXPECT_EQ(f1->ComboBox1->text(), "typed");
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nUSD\r\nGBP\r\n");
    f3->close();
    EXPECT_FALSE(f3->isVisible());
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nSEK\r\n");
    EXPECT_EQ(read_file("settings.sorv"), "TRUE\r\n");

    // An empty list: the drop-down is empty, a currency can still be typed.
    f1->Button1->click();
    f3->Memo1->clear();
    f3->btn_saveSymbolList->click();
    EXPECT_TRUE(f1->symbols().isEmpty());
    f3->close();
    EXPECT_EQ(read_file("symbols.sorv"), "");
}

// Closing the board with the notes and the settings windows open writes what their closes write.
TEST_F(SorvaneWindow, ClosingTheBoardClosesItsOpenWindowsAsTheirCloseBoxesDo) {
    start();
    choose("EUR");
    click_stage(3);
    f2->Memo1->setPlainText("typed before closing");
    f1->Button1->click();
    f3->cb_checkUpdates->click();
    f1->close();
    forms::testing::process_events();
    EXPECT_FALSE(f2->isVisible());
    EXPECT_FALSE(f3->isVisible());
    EXPECT_EQ(read_file("data/EUR3.dta"), "typed before closing\r\n");
    EXPECT_EQ(read_file("settings.sorv"), "TRUE\r\n");
}

// The preference follows its box whatever changes it: the mouse, the Space key, a screen reader's
// Toggle action, or code. The file written when the window closes and the box on reopening show it.
TEST_F(SorvaneWindow, TheUpdatePreferenceFollowsItsBoxHoweverItChanges) {
    for (forms::testing::BoxChange how : forms::testing::kBoxChanges) {
        const char *name = forms::testing::box_change_name(how);
        f3.reset();
        f2.reset();
        f1.reset();
        write_file("settings.sorv", "TRUE\r\n");
        start();
        f1->Button1->click();
        ASSERT_TRUE(f3->cb_checkUpdates->isChecked());
        forms::testing::change_box(f3->cb_checkUpdates, how);
        EXPECT_FALSE(f1->session.checkUpdates) << name;
        f3->close();
        EXPECT_EQ(read_file("settings.sorv"), "FALSE\r\n") << name;
        f1->Button1->click();
        EXPECT_FALSE(f3->cb_checkUpdates->isChecked()) << name;
        f3->close();
    }
}

// Without a settings file the symbol file is not read, so closing the settings window must leave it.
TEST_F(SorvaneWindow, MissingSettingsLeaveTheSymbolFile) {
    fs::remove("settings.sorv");
    write_file("symbols.sorv", "SEK\r\nNOK\r\n");
    start(false);
    EXPECT_EQ(recorder().texts(),
              std::vector<QString>{"Cannot open file \"settings.sorv\". The specified file was not found."});
    EXPECT_EQ(f1->symbols(), (QStringList{"EUR", "USD", "GBP", "JPY", "AUD", "NZD", "CHF"}));
    f1->show();
    f1->Button1->click();
    f3->close();
    EXPECT_EQ(read_file("settings.sorv"), "FALSE\r\n");
    EXPECT_EQ(read_file("symbols.sorv"), "SEK\r\nNOK\r\n");
}

TEST_F(SorvaneWindow, VersionCheckWhenTheSettingSaysSo) {
    update_check::testing::TestServer server;
    server.serve("/software/sorvane/ver.info", "1.03");
    config.set_site(server.site());
    write_file("settings.sorv", "TRUE\r\n");
    start(false);
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/software/sorvane/ver.info"});
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().texts()[0],
              "New version is available.\r\n\r\nYour version: 1.02\r\nActual version: 1.03");
    EXPECT_TRUE(f1->updateAvailable);
    f1->show();
    f1->Button1->click();
    EXPECT_TRUE(f3->btn_downloadNewVersion->isEnabled());
    std::string opened;
    update_check::Opener old = update_check::set_opener([&](const std::string &url) { opened = url; });
    f3->btn_downloadNewVersion->click();
    update_check::set_opener(old);
    EXPECT_EQ(opened, server.site() + "/software/src/sorvane.exe");
}

TEST_F(SorvaneWindow, NoCheckWhenTheSettingIsOff) {
    update_check::testing::TestServer server;
    server.serve("/software/sorvane/ver.info", "1.03");
    config.set_site(server.site());
    start();
    EXPECT_TRUE(server.paths().empty());
    f1->Button1->click();
    EXPECT_FALSE(f3->btn_downloadNewVersion->isEnabled());
}

} // namespace
} // namespace sorvane

namespace sorvane {
namespace {

// Without a mouse: Tab goes from the currency box and "Settings" to the stages, the arrow keys round
// the cycle in the stages' order, and Space or Return does what a click does (the stage's notes open).
TEST_F(SorvaneWindow, TheStagesAreWorkedByKeyboard) {
    write_file("data/EUR12.dta", "top\r\n");
    start();
    choose("EUR");
    f1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f1.get()));
    f1->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f1->Button1, Qt::Key_Tab);
    EXPECT_TRUE(f1->stage_label(1)->hasFocus());
    for (int n = 2; n <= 12; ++n) {
        QTest::keyClick(QApplication::focusWidget(), n % 2 ? Qt::Key_Right : Qt::Key_Down);
        EXPECT_TRUE(f1->stage_label(n)->hasFocus()) << n;
    }
    QTest::keyClick(f1->stage_label(12), Qt::Key_Space);
    EXPECT_TRUE(f2->isVisible());
    EXPECT_EQ(f2->Memo1->toPlainText(), "top");
    EXPECT_EQ(f1->session.ramcekSelected, 12);
    EXPECT_TRUE(recorder().messages.empty());
    QTest::keyClick(f1->stage_label(12), Qt::Key_Right);
    EXPECT_TRUE(f1->stage_label(1)->hasFocus()) << "round the cycle";
    QTest::keyClick(f1->stage_label(1), Qt::Key_Return);
    EXPECT_EQ(f1->session.ramcekSelected, 1);
    // Shift+Tab from the first stage goes back to "Settings".
    QTest::keyClick(f1->stage_label(1), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(f1->Button1->hasFocus());
}

// A screen reader reads each stage as a button named by its caption, the marked one as the active
// stage, and presses it as a click does.
TEST_F(SorvaneWindow, AScreenReaderReadsTheStagesAndTheActiveOne) {
    write_file("data/EUR_r.dta", "11\r\n");
    start();
    choose("EUR");
    for (int n = 1; n <= 12; ++n) {
        const QString caption = f1->stage_label(n)->text();
        EXPECT_EQ(forms::testing::accessible_role(f1->stage_label(n)), QAccessible::Button) << n;
        EXPECT_EQ(forms::testing::accessible_name(f1->stage_label(n)),
                  n == 11 ? QString("EASIER MONEY, active stage") : caption);
        EXPECT_TRUE(forms::testing::accessible(f1->stage_label(n))->state().focusable) << n;
    }
    QAccessibleInterface *stage3 = forms::testing::accessible(f1->stage_label(3));
    ASSERT_NE(stage3->actionInterface(), nullptr);
    recorder().clear();
    stage3->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(f2->isVisible());
    EXPECT_EQ(f1->session.ramcekSelected, 3);
    f2->Button1->click(); // "Set this state active"
    EXPECT_EQ(forms::testing::accessible_name(f1->stage_label(3)), "FALLING COMMODITY PRICES, active stage");
    EXPECT_EQ(forms::testing::accessible_name(f1->stage_label(11)), "EASIER MONEY");
}

// A mouse user's board is drawn as before: a click takes no focus and shows no focus frame; the
// board equals the one drawn with the stages not being keyboard stops at all.
TEST_F(SorvaneWindow, AMouseUsersBoardStaysAsItWas) {
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0); // the box's cursor shows steadily, in every picture
    start();
    f1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f1.get()));
    forms::testing::process_events();
    EXPECT_TRUE(f1->ComboBox1->hasFocus()) << "the window's focus goes to the currency box, as before";
    const QImage before = f1->grab().toImage();
    click_stage(5);
    f1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f1.get()));
    forms::testing::process_events();
    EXPECT_FALSE(f1->stage_label(5)->hasFocus());
    EXPECT_EQ(f1->grab().toImage(), before);
    for (forms::Label *label : f1->stageLabels)
        label->setKeyStop(false);
    EXPECT_EQ(f1->grab().toImage(), before);
    QApplication::setCursorFlashTime(flash);
}

// Escape closes the notes and the settings windows as their close boxes do, saving as they do.
TEST_F(SorvaneWindow, EscapeClosesTheNotesAndTheSettingsWindows) {
    start();
    choose("EUR");
    write_file("data/EUR4.dta", "");
    click_stage(4);
    f2->Memo1->setFocus();
    QTest::keyClicks(f2->Memo1, "falling");
    QTest::keyClick(f2->Memo1, Qt::Key_Escape);
    EXPECT_FALSE(f2->isVisible());
    EXPECT_EQ(read_file("data/EUR4.dta"), "falling\r\n");

    f1->Button1->click();
    ASSERT_TRUE(f3->isVisible());
    forms::set_memo_lines(f3->Memo1, {"EUR", "NOK"});
    f3->btn_saveSymbolList->click(); // the list the close writes
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nUSD\r\nGBP\r\n");
    QTest::keyClick(f3->Memo1, Qt::Key_Escape);
    EXPECT_FALSE(f3->isVisible());
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nNOK\r\n");
}

} // namespace
} // namespace sorvane
