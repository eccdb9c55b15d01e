// The rate board's windows under the offscreen platform: the diagram as a person sees it, selecting
// and moving currencies, the notes area and its file, the settings window and its writing of the data
// file, the question when the program closes with unsaved moves, and the version check at start-up.
#include "kettridge/Unit1.h"
#include "kettridge/settings.h"

#include "forms/testing.h"
#include "support.h"
#include "testing/files.h"
#include "update_check/tests/support.h"
#include "update_check/update_check.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace kettridge;
using forms::testing::recorder;
namespace fs = std::filesystem;

namespace {

using update_check::testing::RawSocket;
using namespace kettridge::testing;
using ninefold::testing::crlf;
using ninefold::testing::read_file;
using ninefold::testing::write_file;

// Clears the alpha byte that QImage::pixel returns in the top eight bits, so a colour can be
// compared with a plain 0xRRGGBB number: opaque black 0xFF000000 becomes 0. The point must lie
// inside the image.
QRgb rgb_at(const QImage &img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// Each test: a fresh current directory with a data folder, its own config home (no update site
// unless a test sets one).
class KettridgeWindow : public ::testing::Test {
  protected:
    // Declared before config because members are initialised in this order and config's path is
    // built from dir. Destruction runs the other way, so the temporary directory outlives the
    // config home and the main window.
    ninefold::testing::CurrentTempDir dir;
    update_check::testing::ConfigHome config{dir.file("config")};
    std::unique_ptr<TForm1> form1;
    // Owned by the fixture through a plain pointer, while form1->Form3 refers to the same window.
    // It is deleted by hand before form1 goes, because it was built with a reference to *form1.
    TForm3 *form3 = nullptr;

    KettridgeWindow() {
        // The program's paths, such as "data/data.ktg", are relative, so the folder is made in the
        // current directory that dir has just set up.
        fs::create_directory("data");
        config.set_site("");
    }
    ~KettridgeWindow() override {
        // A test may have reset form1 itself, or not have started the program at all, so both
        // pointers may be null here; delete accepts a null form3.
        if (form1)
            form1->session.data = {}; // nothing to ask about when the test's window goes
        delete form3;
    }
    // The program's windows, the main one shown with the outer size W x H.
    void start(int W = 700, int H = 400) {
        // Files, the update site and a server must be set up before this call, since the tests
        // check straight after it what the start read or asked for. A second call overwrites form3
        // without deleting it, so a test that starts the program in a loop first deletes form3 and
        // resets form1.
        form1 = std::make_unique<TForm1>();
        form3 = new TForm3(*form1);
        form1->Form3 = form3;
        form1->show();
        // Pending events are handled before the size is measured, so that resize_outer takes the
        // frame of a window that is really shown.
        forms::testing::process_events();
        resize_outer(W, H);
    }
    // QWidget::resize sets the size without the frame, so the frame's share is measured first and
    // taken off. With a frame adding 10 by 30, an outer 700 x 400 would need resize(690, 370). The
    // layout numbers in these tests are for outer sizes. A failed ASSERT here leaves this helper
    // only; the calling test goes on.
    void resize_outer(int W, int H) {
        const QSize extra = form1->outerSize() - form1->size();
        form1->resize(W - extra.width(), H - extra.height());
        forms::testing::process_events();
        ASSERT_EQ(form1->outerSize(), QSize(W, H));
    }
    // The index is the currency's place in the table, as in the enum of support.h, and not its
    // place on the board.
    forms::Label *label(int c) const { return form1->currencyLabels[std::size_t(c)]; }
    // Sends a press and a release at a point just inside the label's corner; selection toggles, so
    // a second click on the same label deselects it.
    void click(int c) { QTest::mouseClick(label(c), Qt::LeftButton, {}, QPoint(5, 5)); }
    // Sends the press without a release: the notes are expected to open as soon as the button goes
    // down.
    void right_click(int c) { QTest::mousePress(label(c), Qt::RightButton, {}, QPoint(5, 5)); }
    QPoint at(const QWidget *w) const { return w->pos(); }
    // The close may be refused when the data file cannot be written, so this does not promise a
    // hidden window; tests check isVisible() themselves.
    void close_settings() {
        form3->close();
        forms::testing::process_events();
    }
};

// ---- Start-up --------------------------------------------------------------------------------

TEST_F(KettridgeWindow, StartUpReadsTheStatesAndSetsTheCaption) {
    write_file(kDataFile, kNineStates);
    start();
    EXPECT_EQ(form1->windowTitle(), "Kettridge, 1.02");
    EXPECT_TRUE(recorder().messages.empty());
    // Labels that share a state stand 30 pixels apart. At "Cut" the row grows to the left, 173
    // then 173 - 30 = 143; at "Hike" it grows to the right, 507 then 507 + 30 = 537. The placing
    // order is not the table's: CAD has index 8 and JPY index 6, yet CAD comes first.
    const struct {
        int currency;
        QPoint place;
    } cases[] = {
        {USD, {173, 62}},  {CNY, {143, 62}}, // "Cut": USD is placed before CNY
        {EUR, {193, 136}}, {GBP, {244, 207}}, {CHF, {340, 234}}, {AUD, {436, 207}},
        {NZD, {487, 136}}, {CAD, {507, 62}},  {JPY, {537, 62}}, // "Hike": CAD is placed before JPY
    };
    for (const auto &c : cases)
        EXPECT_EQ(label(c.currency)->pos(), c.place) << currencies()[std::size_t(c.currency)].code;
    EXPECT_EQ(form1->stateLabels[lbl_hike]->pos(), QPoint(517, 47));
    EXPECT_EQ(form1->stateLabels[lbl_negativeCooling]->pos(), QPoint(89, 170));
    EXPECT_EQ(form1->titleLabels[0]->pos(), QPoint(290, 17));
    EXPECT_EQ(form3->windowTitle(), "Settings:");
    // The settings window exists from the start but stays hidden, as do the arrows and the notes
    // until a currency is selected or its notes are opened.
    EXPECT_FALSE(form3->isVisible());
    EXPECT_FALSE(form1->btn_shiftLeft->isVisible());
    EXPECT_FALSE(form1->Memo1->isVisible());
}

// A screen reader reads both windows as windows and the five picture buttons by what they do.
TEST_F(KettridgeWindow, AScreenReaderNamesTheWindowsAndThePictureButtons) {
    write_file(kDataFile, kNineStates);
    start();
    forms::testing::expect_readings({
        {form1.get(), QAccessible::Window, "Kettridge, 1.02"},
        {form1->btn_shiftLeft, QAccessible::Button, "Move left"},
        {form1->btn_shiftRight, QAccessible::Button, "Move right"},
        {form1->btn_expandMemo, QAccessible::Button, "Expand or shrink notes"},
        {form1->btn_saveMemo, QAccessible::Button, "Save notes"},
        {form1->btn_closeMemo, QAccessible::Button, "Close notes"},
        {form1->Memo1, QAccessible::EditableText, "Notes"},
        {form3, QAccessible::Window, "Settings:"},
        {form3->cb_checkUpdates, QAccessible::CheckBox, "Check for updates on startup"},
        {form3->btn_downloadNewVersion, QAccessible::Button, "Download new version"},
    });
    // The description adds the direction that the name "Move left" leaves out: left means towards
    // state 0, "Cut".
    EXPECT_EQ(forms::testing::accessible(form1->btn_shiftLeft)->text(QAccessible::Description),
              "One state towards Cut");
}

TEST_F(KettridgeWindow, LabelsHaveTheirFontsAndColours) {
    write_file(kDataFile, kNineStates);
    start();
    auto colour = [](const forms::Label *l) { return l->colour(); };
    EXPECT_EQ(colour(label(USD)), QColor(0, 0, 255));
    // QFont::pixelSize() gives -1 for a font sized in points, so these checks also hold the sizes
    // to pixels, which the pixel positions of the layout depend on.
    EXPECT_EQ(label(USD)->font().pixelSize(), 13);
    EXPECT_TRUE(label(USD)->font().bold());
    EXPECT_EQ(label(USD)->caption(), "USD");
    EXPECT_EQ(colour(form1->stateLabels[lbl_hike]), QColor(0, 128, 0));
    EXPECT_EQ(colour(form1->stateLabels[lbl_negativeCooling2]), QColor(128, 0, 0));
    EXPECT_EQ(form1->stateLabels[lbl_cut]->font().pixelSize(), 16);
    EXPECT_TRUE(form1->stateLabels[lbl_cut]->font().bold());
    EXPECT_EQ(form1->titleLabels[1]->font().pixelSize(), 19);
    EXPECT_FALSE(form1->titleLabels[1]->font().bold());
    // The title is spread over several labels, so their captions are joined in array order before
    // the comparison.
    QString title;
    for (auto *l : form1->titleLabels)
        title += l->caption();
    EXPECT_EQ(title, "Kettridge");
}

TEST_F(KettridgeWindow, AMissingDataFileIsReportedAndTheStartStops) {
    // No data file has been written, so the start ends with one error box. The caption is still
    // "Form1", which shows that the version caption is set only after the file has been read.
    start();
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_TRUE(recorder().messages[0].text.contains("data/data.ktg"))
        << recorder().messages[0].text.toStdString();
    EXPECT_EQ(form1->windowTitle(), "Form1");
    // With nothing read, every state is 0, and CNY is the ninth and last to be placed: 173 - 8 *
    // 30 = -67, which is beyond the window's left edge.
    EXPECT_EQ(label(CNY)->pos(), QPoint(173 - 8 * 30, 62)); // all nine at "Cut"
}

TEST_F(KettridgeWindow, ABadStateLineStopsTheStartWithWhatWasReadBefore) {
    // USD, EUR and GBP get 6, 5 and 4, and "zz" stands where CHF's state belongs. The "1" after it
    // would be AUD's state; AUD standing at "Cut" instead shows that reading stopped at the bad
    // line and did not skip it.
    write_file(kDataFile, crlf({"", "TRUE", "6", "5", "4", "zz", "1"}));
    start();
    ASSERT_EQ(recorder().texts(), std::vector<QString>{"Invalid numeric input"});
    EXPECT_EQ(form1->windowTitle(), "Form1");
    EXPECT_EQ(label(USD)->pos(), QPoint(507, 62));
    EXPECT_EQ(label(AUD)->pos(), QPoint(173, 62)); // not read: at "Cut", placed first there
    // Six currencies are left at "Cut" and CHF is the fourth of them to be placed: 173 - 3 * 30 =
    // 83.
    EXPECT_EQ(label(CHF)->pos(), QPoint(83, 62));
}

TEST_F(KettridgeWindow, StatesOutsideTheScaleStandAtItsEnds) {
    // A number outside 0 to 6 is no error, unlike text that is no number: 99 is drawn where 6
    // would be and -4 where 0 would be, without a message. The other seven stand at 3, so nothing
    // else shares the ends.
    write_file(kDataFile, crlf({"", "FALSE", "99", "-4", "3", "3", "3", "3", "3", "3", "3"}));
    start();
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_EQ(label(USD)->pos(), QPoint(507, 62));
    EXPECT_EQ(label(EUR)->pos(), QPoint(173, 62));
}

// ---- What a person sees ----------------------------------------------------------------------

TEST_F(KettridgeWindow, TheDiagramShowsTheGradientTheTicksAndTheBlueCurrencies) {
    write_file(kDataFile, kNineStates);
    start();
    // This is the picture behind the labels by itself; the grab further down also holds the child
    // widgets drawn over it, such as the currency labels.
    const QImage bitmap = form1->Image1->bitmap();
    ASSERT_EQ(bitmap.size(), QSize(700, 400));
    // Row 390 lies below the half circle, so the gradient is read alone. At the three samples red
    // is full on the left and in the middle while green climbs from 01 to FD, then red has fallen
    // to 05 at the right; blue stays at 5A.
    EXPECT_EQ(rgb_at(bitmap, 0, 390), 0xFF015Au);   // red at the left edge
    EXPECT_EQ(rgb_at(bitmap, 350, 390), 0xFFFD5Au); // yellow in the middle
    EXPECT_EQ(rgb_at(bitmap, 699, 390), 0x05FF5Au); // green at the right edge

    const QImage seen = form1->centralWidget()->grab().toImage();
    EXPECT_EQ(rgb_at(seen, 0, 300), 0xFF015Au);
    for (int x = 193; x < 213; ++x) // the tick of "Cut", centred on the circle's left end
        EXPECT_EQ(rgb_at(seen, x, 57), 0u) << x;
    EXPECT_NE(rgb_at(seen, 213, 57), 0u);
    // At this size the centre is (350, 57) and R is 147, so the bottom is at 57 + 147 = 204 and
    // the 16 pixels from 196 to 211 lie around it.
    for (int y = 196; y < 212; ++y) // the neutral tick, vertical through the bottom
        EXPECT_EQ(rgb_at(seen, 350, y), 0u) << y;
    // The half circle passes just above its bottom (cy + R = 204) at x = 360, and nowhere else there.
    auto black_rows = [&](int x, int y0, int y1) {
        // Counts exactly black pixels in the column from y0 up to but not including y1. The
        // gradient keeps some blue and the currency letters are blue, so neither is taken for the
        // line.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            n += rgb_at(seen, x, y) == 0u;
        return n;
    };
    // Ten pixels right of the centre the circle is at 57 + sqrt(147 * 147 - 10 * 10), about 203.7,
    // so a line one pixel thick gives exactly one black row between 200 and 205.
    EXPECT_EQ(black_rows(360, 200, 206), 1);
    EXPECT_EQ(black_rows(360, 150, 200), 0);
    // At x = 250, 100 pixels left of the centre, the circle is at 57 + sqrt(147 * 147 - 100 *
    // 100), about 165, well inside the rows searched.
    EXPECT_EQ(black_rows(250, 40, 190), 1); // on the circle's lower left
    EXPECT_EQ(black_rows(250, 0, 40), 0);   // no upper half

    // The widget's position is used directly as a position in the grab, which holds for labels
    // whose coordinates are those of the central widget.
    auto blue_pixels = [&](const QWidget *w) {
        int n = 0;
        for (int y = w->y(); y < w->y() + w->height(); ++y)
            for (int x = w->x(); x < w->x() + w->width(); ++x) {
                // The limits let softened letter edges count but not the background: the letters
                // are (0, 0, 255), while the gradient's blue is 5A, which is 90 and far below 200.
                const QColor c = seen.pixelColor(x, y);
                n += c.blue() > 200 && c.red() < 90 && c.green() < 90;
            }
        return n;
    };
    for (int c = 0; c < kCurrencyCount; ++c)
        EXPECT_GT(blue_pixels(label(c)), 20) << currencies()[std::size_t(c)].code;
    // No background of their own: the gradient shows around the letters.
    EXPECT_EQ(rgb_at(seen, label(CHF)->x(), label(CHF)->y()),
              rgb_at(bitmap, label(CHF)->x(), label(CHF)->y()));
}

// The half circle runs through its left end (cx - R, cy), its bottom (cx, cy + R) and its right end
// (cx + R, cy), where the ticks of "Cut", the neutral state and "Hike" are centred. Read just beside
// each point, where the circle runs on alone: a column of black below each end, a row of black to
// each side of the bottom, and nothing one pixel further out.
TEST_F(KettridgeWindow, TheHalfCircleRunsThroughItsEndsAndItsBottomAtEverySize) {
    write_file(kDataFile, kNineStates);
    start();
    // The list mixes the usual size with one that has an odd width, one much larger and one much
    // smaller, so that rounding and scaling of the centre and radius are both exercised.
    const std::pair<int, int> sizes[] = {{700, 400}, {643, 374}, {1000, 700}, {320, 240}};
    for (auto [W, H] : sizes) {
        resize_outer(W, H);
        const QImage bitmap = form1->Image1->bitmap();
        ASSERT_EQ(bitmap.size(), QSize(W, H));
        // The expected points come from the program's own geometry, so this test holds the drawing
        // to that geometry; the fixed positions in the other tests pin the geometry itself.
        const Geometry g = kettridge::geometry(W, H);
        // Offset 0 is left out because the ticks cover it. Up to 3 pixels away the circle has
        // hardly bent: with R = 147 it drifts by about 3 * 3 / (2 * 147) = 0.03 pixels, so the
        // same column or row must still be black.
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(rgb_at(bitmap, g.cx - g.R, g.cy + k), 0u) << W << " left end, " << k << " below";
            EXPECT_NE(rgb_at(bitmap, g.cx - g.R - 1, g.cy + k), 0u) << W << " left of the left end";
            EXPECT_EQ(rgb_at(bitmap, g.cx + g.R, g.cy + k), 0u) << W << " right end, " << k << " below";
            EXPECT_NE(rgb_at(bitmap, g.cx + g.R + 1, g.cy + k), 0u) << W << " right of the right end";
            EXPECT_EQ(rgb_at(bitmap, g.cx - k, g.cy + g.R), 0u) << W << " bottom, " << k << " to the left";
            EXPECT_EQ(rgb_at(bitmap, g.cx + k, g.cy + g.R), 0u) << W << " bottom, " << k << " to the right";
            EXPECT_NE(rgb_at(bitmap, g.cx + k, g.cy + g.R + 1), 0u) << W << " below the bottom";
        }
        // No half circle above its ends.
        EXPECT_NE(rgb_at(bitmap, g.cx - g.R, g.cy - 2), 0u) << W;
        // Two rows above the ends is clear of the tick, so black here could only come from an arc
        // going on into the upper half.
        EXPECT_NE(rgb_at(bitmap, g.cx + g.R, g.cy - 2), 0u) << W;
    }
}

TEST_F(KettridgeWindow, OddSizesLayOutWithoutTrouble) {
    write_file(kDataFile, kNineStates);
    start();
    // Goes from very small to very large and back to the usual size, so a layout left over from
    // the previous size would show at the next.
    for (auto [W, H] : {std::pair{200, 150}, std::pair{3000, 2000}, std::pair{700, 400}}) {
        resize_outer(W, H);
        EXPECT_EQ(form1->Image1->bitmap().size(), QSize(W, H));
        // The drawing on this canvas is thrown away; draw_board is called for the layout it
        // returns. The label on screen must stand where that layout puts it for the same size and
        // states.
        canvas::Canvas unread;
        const Layout L = kettridge::draw_board(unread, W, H, form1->session.data.states);
        EXPECT_EQ(label(CHF)->pos(), QPoint(L.currencyLabels[CHF].x, L.currencyLabels[CHF].y)) << W;
    }
    EXPECT_TRUE(recorder().messages.empty());
}

// ---- Moving ----------------------------------------------------------------------------------

TEST_F(KettridgeWindow, ArrowsBesideTheLabelAreHiddenAtTheEnds) {
    write_file(kDataFile, kNineStates);
    start();
    click(USD); // at "Cut"
    EXPECT_EQ(form1->board.selectedCurrency, "USD");
    EXPECT_FALSE(form1->btn_shiftLeft->isVisible());
    EXPECT_TRUE(form1->btn_shiftRight->isVisible());
    // The right arrow is placed from the label's corner: 32 pixels to the right and 5 up, so USD
    // at (173, 62) gives (205, 57).
    EXPECT_EQ(form1->btn_shiftRight->geometry(), QRect(173 + 32, 62 - 5, 30, 24));
    click(JPY); // at "Hike"
    EXPECT_TRUE(form1->btn_shiftLeft->isVisible());
    EXPECT_FALSE(form1->btn_shiftRight->isVisible());
    // The left arrow starts 40 pixels left of the label, and being 30 wide it leaves a gap of 10:
    // JPY at 537 gives 497.
    EXPECT_EQ(form1->btn_shiftLeft->geometry(), QRect(537 - 40, 62 - 5, 30, 24));
    click(AUD);
    EXPECT_TRUE(form1->btn_shiftLeft->isVisible());
    EXPECT_TRUE(form1->btn_shiftRight->isVisible());
    click(AUD); // again: deselected
    // After a deselection the value is the text "nil", whereas before any selection it is the
    // empty string, so code that asks whether something is selected has to treat both as no.
    EXPECT_EQ(form1->board.selectedCurrency, "nil");
    EXPECT_FALSE(form1->btn_shiftLeft->isVisible());
    EXPECT_FALSE(form1->btn_shiftRight->isVisible());
}

TEST_F(KettridgeWindow, ADoubleClickSelectsOnce) {
    write_file(kDataFile, kNineStates);
    start();
    // The events go to the native window and not to the label, so Qt itself forms the double click
    // and delivers it as with a real mouse. The point therefore has to be mapped from the label to
    // window coordinates. If both presses toggled the selection, it would end as "nil".
    QWindow *window = form1->windowHandle();
    const QPoint at = window->mapFromGlobal(label(AUD)->mapToGlobal(QPoint(5, 5)));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(form1->board.selectedCurrency, "AUD");
    EXPECT_TRUE(form1->btn_shiftLeft->isVisible());
    EXPECT_TRUE(form1->btn_shiftRight->isVisible());
}

TEST_F(KettridgeWindow, TheArrowsAreGreenPictures) {
    write_file(kDataFile, kNineStates);
    start();
    click(AUD);
    // The buttons have no text, so the picture is checked by its pixels. Only exact (0, 128, 0)
    // counts; softened edges do not, which is why the limit is low.
    for (QPushButton *b : {form1->btn_shiftLeft, form1->btn_shiftRight}) {
        const QImage img = b->grab().toImage();
        int green = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                green += img.pixelColor(x, y) == QColor(0, 128, 0);
        EXPECT_GT(green, 15);
        EXPECT_TRUE(b->text().isEmpty());
    }
}

TEST_F(KettridgeWindow, MovingStepsTheStateRepaintsAndKeepsTheSelection) {
    // In table order this puts EUR and AUD at 4 and the other seven at 3, so one step to the right
    // brings GBP into a shared state.
    write_file(kDataFile, crlf({"", "TRUE", "3", "4", "3", "3", "4", "3", "3", "3", "3"}));
    start();
    click(GBP);
    form1->btn_shiftRight->click(); // GBP joins EUR and AUD at state 4, between them
    EXPECT_EQ(label(EUR)->pos(), QPoint(436, 207));
    // The row at state 4 is laid out anew in placing order, 436, 466 and 496, so GBP's arrival
    // pushes AUD 30 pixels on.
    EXPECT_EQ(label(GBP)->pos(), QPoint(466, 207));
    EXPECT_EQ(label(AUD)->pos(), QPoint(496, 207));
    // The arrows follow the label to its new place: 466 - 40 = 426 and 207 - 5 = 202.
    EXPECT_EQ(form1->btn_shiftLeft->pos(), QPoint(426, 202));
    form1->btn_shiftRight->click();
    form1->btn_shiftRight->click();
    EXPECT_EQ(form1->session.data.states[GBP], 6);
    EXPECT_FALSE(form1->btn_shiftRight->isVisible());
    EXPECT_TRUE(form1->btn_shiftLeft->isVisible());
    EXPECT_EQ(label(GBP)->pos(), QPoint(507, 62));
    // Three moves have changed the session but not the file; it is written when the settings
    // window closes or when the user agrees at the end of the program.
    EXPECT_EQ(read_file(kDataFile), crlf({"", "TRUE", "3", "4", "3", "3", "4", "3", "3", "3", "3"}));
    // A resize leaves the buttons where they were.
    resize_outer(800, 500);
    EXPECT_EQ(form1->btn_shiftLeft->pos(), QPoint(507 - 40, 57));
}

// ---- Notes -----------------------------------------------------------------------------------

TEST_F(KettridgeWindow, NotesOpenOnTheRightButtonAndSaveWithTheirMessage) {
    write_file(kDataFile, kNineStates);
    write_file("data/USD.ktg", "rates on hold\r\nnext meeting\r\n");
    start();
    right_click(USD);
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_TRUE(form1->Memo1->isVisible());
    // The file's CRLF pairs become single line breaks and the last one is dropped, so the notes do
    // not show an empty extra line; saving puts both back.
    EXPECT_EQ(form1->Memo1->toPlainText(), "rates on hold\nnext meeting");
    // For 700 x 400 the memo leaves 35 pixels on each side, 700 - 70 = 630, and ends at 220 + 115
    // = 335, which is 65 above the outer bottom. The buttons stand in the left margin, 30 pixels
    // apart, starting at the memo's top.
    EXPECT_EQ(form1->Memo1->geometry(), QRect(35, 220, 630, 115));
    EXPECT_EQ(form1->btn_expandMemo->geometry(), QRect(3, 220, 30, 28));
    EXPECT_EQ(form1->btn_saveMemo->geometry(), QRect(3, 250, 30, 28));
    EXPECT_EQ(form1->btn_closeMemo->geometry(), QRect(3, 280, 30, 28));
    EXPECT_EQ(form1->board.selectedCurrency, ""); // the right button does not select

    form1->Memo1->setPlainText("cut expected\nin March");
    form1->btn_saveMemo->click();
    EXPECT_EQ(read_file("data/USD.ktg"), "cut expected\r\nin March\r\n");
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Plain);
    EXPECT_EQ(recorder().messages[0].text, "Data for USD saved.\r\nFile: ../data/USD.ktg");
    // Saving notes writes the currency's own file and leaves the states file alone.
    EXPECT_EQ(read_file(kDataFile), kNineStates);
}

TEST_F(KettridgeWindow, AMissingNotesFileOpensEmptyAndTheFirstSaveCreatesIt) {
    write_file(kDataFile, kNineStates);
    write_file("data/USD.ktg", "usd\r\n");
    start();
    // USD's notes exist and open without a message, so the single message below belongs to EUR.
    // USD's text is also what would remain in the memo if a missing file did not clear it.
    right_click(USD);
    right_click(EUR);
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_TRUE(recorder().messages[0].text.contains("data/EUR.ktg"))
        << recorder().messages[0].text.toStdString();
    EXPECT_TRUE(form1->Memo1->isVisible());
    EXPECT_EQ(form1->Memo1->toPlainText(), "");
    QTest::keyClicks(form1->Memo1, "ecb");
    form1->btn_saveMemo->click();
    EXPECT_EQ(read_file("data/EUR.ktg"), "ecb\r\n");
    // The save goes to the currency whose notes are shown now, not to the one opened before it.
    EXPECT_EQ(read_file("data/USD.ktg"), "usd\r\n");
}

TEST_F(KettridgeWindow, NotesKeepTheirEncoding) {
    write_file(kDataFile, kNineStates);
    // The cases are UTF-8 with a byte order mark, a single-byte encoding, and UTF-16 little-endian
    // with its mark. The literals are split after the marks because a hex escape would swallow the
    // following "caf" or "c" as more digits. The UTF-16 strings need explicit lengths since they
    // contain zero bytes: 2 for the mark and 3 * 2 for the characters make 8, and "!" makes 10.
    const struct {
        std::string bytes, after; // after typing "!" at the end of the first line
    } cases[] = {
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9!\r\n"},
        {"caf\xE9\r\n", "caf\xE9!\r\n"},
        {std::string("\xFF\xFE"
                     "c\0\r\0\n\0",
                     8),
         std::string("\xFF\xFE"
                     "c\0!\0\r\0\n\0",
                     10)},
    };
    start();
    for (const auto &c : cases) {
        write_file("data/GBP.ktg", c.bytes);
        // Opening the same currency again reads its file afresh, which the loop relies on. The
        // previous pass ended with a save, so there are no edits to ask about.
        right_click(GBP);
        // textCursor() returns a copy; moving it has no effect on the memo until it is set back.
        QTextCursor cursor = form1->Memo1->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::EndOfLine);
        form1->Memo1->setTextCursor(cursor);
        QTest::keyClicks(form1->Memo1, "!");
        form1->btn_saveMemo->click();
        EXPECT_EQ(read_file("data/GBP.ktg"), c.after);
    }
}

TEST_F(KettridgeWindow, LargeAndBinaryNotesOpenAndSaveBack) {
    write_file(kDataFile, kNineStates);
    std::string big;
    // Every line holds its own offset, so a piece that is lost, doubled or swapped on the way
    // through the memo changes the bytes compared below.
    while (big.size() < 10 * 1024 * 1024)
        big += "line " + std::to_string(big.size()) + " of a long history of rate decisions\r\n";
    write_file("data/JPY.ktg", big);
    const char binary[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xD8";
    // The length is given because the data contains zero bytes that would otherwise end the
    // string; the 1 taken off is the literal's own terminator.
    write_file("data/CNY.ktg", std::string(binary, sizeof binary - 1));
    start();
    right_click(JPY);
    EXPECT_TRUE(recorder().messages.empty());
    form1->btn_saveMemo->click();
    EXPECT_EQ(read_file("data/JPY.ktg"), big);
    // The save just made has left its own message, which would be counted against the next file.
    recorder().clear();
    right_click(CNY);
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_TRUE(form1->Memo1->isVisible());
}

TEST_F(KettridgeWindow, ANotesFileThatCannotBeReadIsNotReplaced) {
    write_file(kDataFile, kNineStates);
    // A directory fails to open as a file whatever rights the tests run with, which a file with
    // its read permission removed would not do for an administrator.
    fs::create_directory("data/AUD.ktg"); // something there that is no readable file
    start();
    right_click(AUD);
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_TRUE(recorder().messages[0].text.startsWith("Cannot open file \"data/AUD.ktg\"."))
        << recorder().messages[0].text.toStdString();
    EXPECT_EQ(form1->Memo1->toPlainText(), "");
    recorder().clear();
    form1->btn_saveMemo->click(); // unedited: left as it is, and said so
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_FALSE(recorder().messages[0].text.contains("saved."));
    QTest::keyClicks(form1->Memo1, "rba");
    recorder().clear();
    form1->btn_saveMemo->click(); // edited: its old contents cannot be kept, so nothing is replaced
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_TRUE(fs::is_directory("data/AUD.ktg"));
}

TEST_F(KettridgeWindow, ExpandShrinkCloseAndResize) {
    write_file(kDataFile, kNineStates);
    start();
    // NZD has no notes file, so this also leaves an error message in the recorder; the test looks
    // at questions only.
    right_click(NZD);
    form1->btn_expandMemo->click();
    EXPECT_TRUE(form1->notes.memoExpanded);
    // Expanding moves the top up to 10 and keeps the bottom: 10 + 325 = 335, the same as 220 +
    // 115. The buttons move with the top, so the third one is at 10 + 60 = 70.
    EXPECT_EQ(form1->Memo1->geometry(), QRect(35, 10, 630, 325));
    EXPECT_EQ(form1->btn_closeMemo->pos(), QPoint(3, 70));
    form1->btn_expandMemo->click();
    EXPECT_EQ(form1->Memo1->geometry(), QRect(35, 220, 630, 115));
    form1->btn_expandMemo->click();
    resize_outer(800, 500); // collapsed again, still open
    EXPECT_FALSE(form1->notes.memoExpanded);
    EXPECT_TRUE(form1->Memo1->isVisible());
    // At 800 x 500 the same margins give 800 - 70 = 730 wide and a bottom at 320 + 115 = 435,
    // again 65 above the outer edge.
    EXPECT_EQ(form1->Memo1->geometry(), QRect(35, 320, 730, 115));
    form1->btn_expandMemo->click(); // a new expansion
    EXPECT_EQ(form1->Memo1->geometry(), QRect(35, 10, 730, 425));

    QTest::keyClicks(form1->Memo1, "not kept");
    // Closing the notes drops the edits: no question is asked and no file is created. This differs
    // from opening another currency over edited notes, which does ask.
    form1->btn_closeMemo->click();
    EXPECT_FALSE(form1->Memo1->isVisible());
    EXPECT_FALSE(form1->btn_expandMemo->isVisible());
    EXPECT_FALSE(form1->btn_saveMemo->isVisible());
    EXPECT_FALSE(form1->btn_closeMemo->isVisible());
    EXPECT_FALSE(form1->notes.memoExpanded);
    EXPECT_FALSE(fs::exists("data/NZD.ktg"));
    EXPECT_TRUE(recorder().questions.empty());
}

TEST_F(KettridgeWindow, ALeftClickWhileTheNotesAreOpenSelectsAndLeavesThem) {
    write_file(kDataFile, kNineStates);
    write_file("data/CHF.ktg", "snb\r\n");
    start();
    right_click(CHF);
    click(CAD);
    EXPECT_EQ(form1->board.selectedCurrency, "CAD");
    EXPECT_EQ(form1->Memo1->toPlainText(), "snb");
    // The notes keep their own currency apart from the selected one, so a save after this click
    // would still be meant for CHF.
    EXPECT_EQ(form1->notes.notesCurrency, "CHF");
}

TEST_F(KettridgeWindow, EditedNotesAreAskedAboutBeforeAnotherCurrencyReplacesThem) {
    write_file(kDataFile, kNineStates);
    write_file("data/CHF.ktg", "snb\r\n");
    write_file("data/CAD.ktg", "boc\r\n");
    start();
    right_click(CHF);
    QTest::keyClicks(form1->Memo1, "x");
    // The recorder stands in for the question box and gives the answers set here, so the answer
    // must be set before the action that asks.
    recorder().askAnswers = {forms::Answer::Cancel};
    right_click(CAD);
    ASSERT_EQ(recorder().questions.size(), 1u);
    EXPECT_TRUE(recorder().questions[0].contains("CHF"));
    EXPECT_EQ(form1->notes.notesCurrency, "CHF"); // kept on screen
    // The cursor is at the start after loading, so the typed "x" comes before the old text.
    EXPECT_EQ(form1->Memo1->toPlainText(), "xsnb");
    recorder().askAnswers = {forms::Answer::Yes};
    right_click(CAD);
    // Yes saves the old notes under their own currency before the new ones are loaded; in the
    // other order CAD's text would end up in CHF's file.
    EXPECT_EQ(read_file("data/CHF.ktg"), "xsnb\r\n");
    EXPECT_EQ(form1->Memo1->toPlainText(), "boc");
    right_click(CHF); // unedited: no question
    EXPECT_EQ(recorder().questions.size(), 2u);
}

TEST_F(KettridgeWindow, NotesThatCannotBeWrittenAreNotReportedSaved) {
    write_file(kDataFile, kNineStates);
    start();
    right_click(USD);
    // USD has no notes file, and the error from opening it must not be counted with the one from
    // saving.
    recorder().clear();
    fs::remove_all("data");
    QTest::keyClicks(form1->Memo1, "lost?");
    form1->btn_saveMemo->click();
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_FALSE(recorder().messages[0].text.contains("saved"));
    // The text stays in the memo after a failed save, so the user can try again or copy it.
    EXPECT_EQ(form1->Memo1->toPlainText(), "lost?");
}

// ---- Settings window ---------------------------------------------------------------------------

TEST_F(KettridgeWindow, ClosingTheSettingsWindowWritesTheDataFile) {
    write_file(kDataFile, kNineStates);
    start();
    click(GBP);
    form1->btn_shiftRight->click(); // GBP from 2 to 3
    form1->Opensettings1->trigger();
    EXPECT_TRUE(form3->isVisible());
    EXPECT_TRUE(form3->cb_checkUpdates->isChecked());
    EXPECT_FALSE(form3->btn_downloadNewVersion->isEnabled());
    EXPECT_EQ(read_file(kDataFile), kNineStates); // not before it closes
    close_settings();
    EXPECT_FALSE(form3->isVisible());
    // Only GBP's entry differs from what was read, 2 becoming 3; the first line "x" is carried
    // through unchanged.
    EXPECT_EQ(read_file(kDataFile), crlf({"x", "TRUE", "0", "1", "3", "3", "4", "5", "6", "0", "6"}));

    form1->Opensettings1->trigger();
    form3->cb_checkUpdates->click();
    // The box changes the session at once, while the file follows when the window closes.
    EXPECT_FALSE(form1->session.data.checkUpdates);
    close_settings();
    EXPECT_EQ(read_file(kDataFile), crlf({"x", "FALSE", "0", "1", "3", "3", "4", "5", "6", "0", "6"}));
    EXPECT_TRUE(recorder().messages.empty());
}

// The preference follows its box whatever changes it: the mouse, the Space key, a screen reader's
// Toggle action, or code. The data file written at closing and the box on reopening show it.
TEST_F(KettridgeWindow, TheUpdatePreferenceFollowsItsBoxHoweverItChanges) {
    for (forms::testing::BoxChange how : forms::testing::kBoxChanges) {
        const char *name = forms::testing::box_change_name(how);
        // Each way of changing the box gets a fresh program. The old windows go first, settings
        // before main, because start() would overwrite form3; in the first pass both are null and
        // nothing happens.
        delete form3;
        form1.reset();
        write_file(kDataFile, kNineStates);
        start();
        form1->Opensettings1->trigger();
        ASSERT_TRUE(form3->cb_checkUpdates->isChecked());
        forms::testing::change_box(form3->cb_checkUpdates, how);
        EXPECT_FALSE(form1->session.data.checkUpdates) << name;
        close_settings();
        EXPECT_EQ(read_file(kDataFile), crlf({"x", "FALSE", "0", "1", "2", "3", "4", "5", "6", "0", "6"}))
            << name;
        form1->Opensettings1->trigger();
        EXPECT_FALSE(form3->cb_checkUpdates->isChecked()) << name;
        close_settings();
        // With empty session data nothing is left to ask about when this main window is destroyed
        // at the top of the next pass.
        form1->session.data = {};
    }
}

TEST_F(KettridgeWindow, ASettingsWindowThatCannotWriteStaysOpen) {
    write_file(kDataFile, kNineStates);
    start();
    form1->Opensettings1->trigger();
    // Taking the folder away makes the write fail, since the program does not create it again.
    fs::remove_all("data");
    close_settings();
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_EQ(recorder().messages[0].text,
              "Cannot create file \"data/data.ktg\". The folder \"data\" does not exist.");
    EXPECT_TRUE(form3->isVisible());
    fs::create_directory("data");
    // The refused close has lost nothing: once the folder is back, the same close writes the
    // states and hides the window.
    close_settings();
    EXPECT_FALSE(form3->isVisible());
    EXPECT_EQ(read_file(kDataFile), kNineStates);
}

TEST_F(KettridgeWindow, AFileReadPartWayIsKeptAsBakAtTheFirstSave) {
    // "junk" stands where AUD's state belongs, so the program knows just the first four states.
    // The save writes 0 for AUD and for the four after it, whose values 6, 0, 1 and 2 then survive
    // only in the .bak file.
    const std::string old = crlf({"", "TRUE", "1", "2", "3", "4", "junk", "6", "0", "1", "2"});
    write_file(kDataFile, old);
    start();
    // Removes the message about the bad line from the start, so that the one counted below is the
    // one about the .bak file.
    recorder().clear();
    form1->Opensettings1->trigger();
    close_settings();
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);
    EXPECT_EQ(read_file(kDataFile), crlf({"", "TRUE", "1", "2", "3", "4", "0", "0", "0", "0", "0"}));
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_TRUE(recorder().messages[0].text.contains("data/data.ktg.bak"));
    form1->Opensettings1->trigger();
    close_settings();
    EXPECT_EQ(recorder().messages.size(), 1u); // told once
    // The second save must not copy the data file again, since that file is by now the rewritten
    // one and would replace the last copy of the old contents.
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);
}

// ---- Closing the program ---------------------------------------------------------------------

TEST_F(KettridgeWindow, ClosingWithUnsavedMovesAsks) {
    // Moving USD from 0 to 1 makes one unsaved change. Yes writes it and closes, No closes without
    // writing, and Cancel does neither.
    const struct {
        forms::Answer answer;
        bool closed;
        std::string file;
    } cases[] = {
        {forms::Answer::Yes, true, crlf({"x", "TRUE", "1", "1", "2", "3", "4", "5", "6", "0", "6"})},
        {forms::Answer::No, true, kNineStates},
        {forms::Answer::Cancel, false, kNineStates},
    };
    for (const auto &c : cases) {
        write_file(kDataFile, kNineStates);
        start();
        click(USD);
        form1->btn_shiftRight->click();
        recorder().askAnswers = {c.answer};
        form1->close();
        forms::testing::process_events();
        EXPECT_EQ(recorder().questions.size(), 1u);
        EXPECT_EQ(form1->isVisible(), !c.closed);
        EXPECT_EQ(read_file(kDataFile), c.file);
        recorder().clear();
        form1->session.data = {};
        delete form3;
        // Needed after the last pass: the fixture's destructor deletes form3 too, and a pointer
        // left here would be deleted twice.
        form3 = nullptr;
        form1.reset();
    }
}

TEST_F(KettridgeWindow, ClosingWithNothingChangedAsksNothingAndWritesNothing) {
    write_file(kDataFile, kNineStates);
    start();
    click(USD);
    form1->btn_shiftRight->click();
    // The session is compared with what was last read or saved, so moves that cancel each other
    // out leave nothing to ask about.
    form1->btn_shiftLeft->click(); // back where it was
    // The time is compared as well as the contents, because rewriting the file with the same bytes
    // would pass a check of the contents alone.
    const auto before = fs::last_write_time(kDataFile);
    form1->close();
    EXPECT_TRUE(recorder().questions.empty());
    EXPECT_FALSE(form1->isVisible());
    EXPECT_EQ(read_file(kDataFile), kNineStates);
    EXPECT_EQ(fs::last_write_time(kDataFile), before);
}

TEST_F(KettridgeWindow, AFailedSaveOnClosingKeepsTheWindowOpen) {
    write_file(kDataFile, kNineStates);
    start();
    click(EUR);
    form1->btn_shiftLeft->click();
    // The user will answer Yes, but the write cannot succeed; closing anyway would lose the move
    // of EUR from 1 to 0.
    fs::remove_all("data");
    recorder().askAnswers = {forms::Answer::Yes};
    form1->close();
    EXPECT_TRUE(form1->isVisible());
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    // The next close asks again; the user may let the moves go.
    recorder().askAnswers = {forms::Answer::No};
    form1->close();
    EXPECT_FALSE(form1->isVisible());
    EXPECT_EQ(recorder().questions.size(), 2u);
}

TEST_F(KettridgeWindow, ASettingsChangeNotYetWrittenIsAskedAboutToo) {
    write_file(kDataFile, kNineStates);
    start();
    form1->Opensettings1->trigger();
    form3->cb_checkUpdates->click();
    recorder().askAnswers = {forms::Answer::Yes};
    // The main window is closed while the settings window is still open with its change unwritten.
    // One question covers it, and the settings window goes away with the main one without asking
    // again.
    form1->close();
    EXPECT_EQ(recorder().questions.size(), 1u);
    EXPECT_FALSE(form3->isVisible());
    EXPECT_EQ(read_file(kDataFile), crlf({"x", "FALSE", "0", "1", "2", "3", "4", "5", "6", "0", "6"}));
}

// ---- Version check ---------------------------------------------------------------------------

struct VersionServer : update_check::testing::TestServer {
    // The path is the one the program requests, and the body is the bare version number that it
    // compares with its own.
    explicit VersionServer(const std::string &body) { serve("/software/kettridge/ver.info", body); }
};

TEST_F(KettridgeWindow, ANewVersionEnablesTheDownloadButtonInTheSettings) {
    VersionServer server("1.03");
    // The check is made during the start, so the site has to be set before start().
    config.set_site(server.site());
    write_file(kDataFile, kNineStates);
    std::string opened;
    // Replaces what would open the address in a browser, so the test records the URL and nothing
    // is launched. The previous opener is put back at the end because this one refers to the local
    // variable opened.
    update_check::Opener old = update_check::set_opener([&](const std::string &url) { opened = url; });
    start();
    // The whole list is compared, so a second request during the start would fail the test too.
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/software/kettridge/ver.info"});
    ASSERT_EQ(
        recorder().texts(),
        std::vector<QString>{"New version is available.\r\n\r\nYour version: 1.02\r\nActual version: 1.03"});
    EXPECT_TRUE(form1->updateAvailable);
    form1->Opensettings1->trigger();
    EXPECT_TRUE(form3->btn_downloadNewVersion->isEnabled());
    form3->btn_downloadNewVersion->click();
    EXPECT_EQ(opened, server.site() + "/software/src/kettridge.exe");
    update_check::set_opener(old);
}

TEST_F(KettridgeWindow, AFailedCheckIsAPlainBoxAndTheStartGoesOn) {
    RawSocket refusing(false);
    config.set_site(refusing.site());
    write_file(kDataFile, kNineStates);
    start();
    ASSERT_EQ(recorder().messages.size(), 1u);
    // A failed check is no error of the program's own, so it is shown as a plain box, and the
    // caption below shows that the start ran to its end, unlike after a bad data file.
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Plain);
    EXPECT_TRUE(recorder().messages[0].text.startsWith("Updates check:\r\n"))
        << recorder().messages[0].text.toStdString();
    // The text must go on after its heading, that is, give some reason; the wording is left open
    // because it depends on how the connection failed.
    EXPECT_GT(recorder().messages[0].text.size(), QString("Updates check:\r\n").size());
    EXPECT_EQ(form1->windowTitle(), "Kettridge, 1.02");
    EXPECT_FALSE(form1->updateAvailable);
}

TEST_F(KettridgeWindow, TheUpdatePreferenceDecidesTheStartUpCheck) {
    VersionServer server("1.03");
    config.set_site(server.site());
    // The value is in lower case here, while the program writes "FALSE"; both must be read as off.
    // The server offers a newer version, so an empty list of requests shows that the check was
    // skipped and not that it found nothing.
    write_file(kDataFile, crlf({"x", "false", "0", "1", "2", "3", "4", "5", "6", "0", "6"}));
    start();
    EXPECT_TRUE(server.paths().empty());
    EXPECT_TRUE(recorder().messages.empty());
    form1->Opensettings1->trigger();
    EXPECT_FALSE(form3->cb_checkUpdates->isChecked());
    // Without a check no newer version is known, so the button stays disabled even though the
    // server has one.
    EXPECT_FALSE(form3->btn_downloadNewVersion->isEnabled());
}

// ---- Without a mouse ------------------------------------------------------------------------

class KettridgeKeyboard : public KettridgeWindow {
  protected:
    // Key tests need this in place of start(): QApplication::focusWidget() is null until one of
    // the program's windows is active, and key() sends to that widget.
    void start_active() {
        start();
        form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    }
    // The focused widget is looked up anew for each key, so a key goes to wherever the one before
    // it moved the focus, as on a real keyboard.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        forms::testing::process_events();
    }
};

// Tab goes through the currencies left to right as they stand on the diagram; Space or Return selects
// or deselects the focused one; with it selected, Left and Right move it as the arrow buttons do
// (nothing past an end), otherwise they go from currency to currency; Shift+F10 opens its notes.
TEST_F(KettridgeKeyboard, TheCurrenciesAreWorkedByKeyboard) {
    write_file(kDataFile, kNineStates);
    start_active();
    EXPECT_TRUE(label(CNY)->hasFocus()) << "the window's first focus goes to the leftmost currency";
    for (int c : {USD, EUR, GBP, CHF, AUD, NZD, CAD, JPY}) { // CAD stands before JPY at "Hike"
        key(Qt::Key_Tab);
        EXPECT_TRUE(label(c)->hasFocus()) << c;
    }
    // The focus is on JPY, the last stop. Shift+Tab takes it to CAD, and with nothing selected the
    // two Left keys go on to NZD and then AUD.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    ASSERT_TRUE(label(AUD)->hasFocus());
    key(Qt::Key_Space);
    EXPECT_EQ(form1->board.selectedCurrency, "AUD");
    EXPECT_TRUE(form1->btn_shiftLeft->isVisible());
    // AUD starts at 4, so two keys bring it to 6; the focus has to stay on the label while it
    // moves, or the second key would go elsewhere.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(form1->session.data.states[AUD], 6);
    EXPECT_FALSE(form1->btn_shiftRight->isVisible());
    key(Qt::Key_Right); // the button is hidden at "Hike": nothing moves, the focus stays
    EXPECT_EQ(form1->session.data.states[AUD], 6);
    EXPECT_TRUE(label(AUD)->hasFocus());
    key(Qt::Key_Left);
    EXPECT_EQ(form1->session.data.states[AUD], 5);
    EXPECT_EQ(label(AUD)->pos().x(), form1->board.layout().currencyLabels[AUD].x) << "moved on the board";
    key(Qt::Key_Return); // deselected: the arrows go from label to label again
    EXPECT_EQ(form1->board.selectedCurrency, "nil");
    EXPECT_FALSE(form1->btn_shiftLeft->isVisible());
    // The same key that moved AUD before now moves the focus, and AUD's state stays at 5.
    key(Qt::Key_Right);
    EXPECT_FALSE(label(AUD)->hasFocus());
    EXPECT_EQ(form1->session.data.states[AUD], 5);

    // Written after the start on purpose or not, it is found, because a notes file is read when
    // its notes are opened.
    write_file("data/GBP.ktg", "gilts\r\n");
    label(GBP)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(form1->Memo1->isVisible());
    EXPECT_EQ(form1->notes.notesCurrency, "GBP");
    EXPECT_EQ(form1->Memo1->toPlainText(), "gilts");
    EXPECT_EQ(form1->board.selectedCurrency, "nil") << "the notes leave the selection";
}

// A screen reader reads each currency as a button named by its code and the state it stands in,
// presses it as a click and opens its notes as a right click; the title reads as one word.
TEST_F(KettridgeKeyboard, AScreenReaderReadsEachCurrencyWithItsState) {
    write_file(kDataFile, kNineStates);
    start();
    // One currency for each of the seven states; CNY and CAD are left out because they share "Cut"
    // and "Hike" with USD and JPY.
    const struct {
        int currency;
        const char *name;
    } readings[] = {{USD, "USD, Cut"},
                    {EUR, "EUR, Imminent cut"},
                    {GBP, "GBP, Negative cooling off period hike"},
                    {CHF, "CHF, Neutral"},
                    {AUD, "AUD, Positive cooling off period hike"},
                    {NZD, "NZD, Imminent hike"},
                    {JPY, "JPY, Hike"}};
    for (const auto &r : readings) {
        EXPECT_EQ(forms::testing::accessible_role(label(r.currency)), QAccessible::Button) << r.name;
        EXPECT_EQ(forms::testing::accessible_name(label(r.currency)), r.name);
        EXPECT_TRUE(forms::testing::accessible(label(r.currency))->state().focusable) << r.name;
    }
    // The interface is fetched once and used again after EUR has moved, which relies on the label
    // being the same object when the board is painted anew.
    QAccessibleActionInterface *eur = forms::testing::accessible(label(EUR))->actionInterface();
    ASSERT_NE(eur, nullptr);
    eur->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form1->board.selectedCurrency, "EUR");
    form1->btn_shiftRight->click();
    // The name is read after the move from 1 to 2, so it must follow the state and not be fixed at
    // the start.
    EXPECT_EQ(forms::testing::accessible_name(label(EUR)), "EUR, Negative cooling off period hike");
    recorder().clear();
    eur->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(form1->notes.notesCurrency, "EUR");
    EXPECT_TRUE(form1->Memo1->isVisible());

    // The first label speaks for the whole title and the others are hidden from the screen reader,
    // which would otherwise read the title in pieces.
    EXPECT_EQ(forms::testing::accessible_name(form1->titleLabels[0]), "Kettridge");
    for (std::size_t k = 1; k < form1->titleLabels.size(); ++k)
        EXPECT_TRUE(forms::testing::accessible(form1->titleLabels[k])->state().invisible) << k;
}

// A mouse user's board is drawn as before: the window's focus on a currency shows no frame, and a
// click draws what it drew with the currencies not being keyboard stops.
TEST_F(KettridgeKeyboard, AMouseUsersBoardStaysAsItWas) {
    write_file(kDataFile, kNineStates);
    start_active();
    click(AUD);
    forms::testing::process_events();
    // The click has selected AUD but left the keyboard focus on CNY, so the picture taken next
    // contains a focused currency as well as a selected one.
    ASSERT_TRUE(label(CNY)->hasFocus());
    const QImage clicked = form1->grab().toImage();
    // Takes away both the focus and the keyboard stops, then compares the whole window pixel by
    // pixel with the earlier picture; a frame drawn for the focus would make them differ.
    label(CNY)->clearFocus();
    for (forms::Label *l : form1->currencyLabels)
        l->setKeyStop(false);
    forms::testing::process_events();
    EXPECT_EQ(form1->grab().toImage(), clicked);
}

} // namespace
