/*
 * Drives the main window as a user would and checks what it then shows, stores in its data file
 * and reports through the message recorder. Control runs through three steps: a pasted table is
 * saved and listed, a name and forecast turn it into a range, and reset leads back to the start.
 * The fixture sets locale and update site before the window is built, so a test that needs other
 * values must set them before calling make(). Expected control sets are put into one common order
 * so that visibility can be compared as whole lists. The locale test at the end stands apart,
 * because it starts this same executable again as a child process.
 */
#include "pellamy/Unit1.h"

#include "forms/application.h"
#include "forms/testing.h"
#include "pellamy/release_parser.h"
#include "update_check/tests/support.h"
#include "update_check/update_check.h"

#include <QImage>
#include <QLocale>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "testing/files.h"
#include "testing/process.h"

using namespace pellamy;
using forms::testing::recorder;
namespace fs = std::filesystem;

namespace {

using ninefold::testing::read_file;
using ninefold::testing::write_file;
using update_check::testing::RawSocket;

// The pellamy version resource on a local server.
struct VersionServer : update_check::testing::TestServer {
    // The path has to match the one the window requests below the configured site; with any other
    // path the check would not receive this body.
    explicit VersionServer(const std::string &body) { serve("/software/pellamy/ver.info", body); }
};

// Walks the text blocks instead of splitting toPlainText(), which would turn no-break spaces into
// plain ones. A document has at least one block, so an empty memo gives one empty string, not an
// empty list.
QStringList lines_of(const QPlainTextEdit *memo) {
    QStringList lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

// Puts no line break after the last line, so a trailing break needs an empty last element: {"a",
// ""} becomes "a\n".
QString pasteOf(const QStringList &lines) {
    return lines.join('\n');
}

// Twelve equal releases keep the sums easy to follow: each deviates by |0.3 - 0.2| = 0.1, the sum
// is 1.2 and the mean 0.1. A forecast of 0.2 then gives a high of 0.3 and a low of 0.1.
QStringList exampleTable() {
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << "Jan 05, 2018\t0.3%\t0.2%\t0.1%";
    return lines;
}

// Each test: a fresh current directory, its own config home (no update site unless a test sets
// one), and the point decimal separator unless a test sets another locale.
class PellamyWindow : public ::testing::Test {
  protected:
    // Declaration order matters here: config is built from a path inside dir, so dir must come
    // first, and it is destroyed after config.
    ninefold::testing::CurrentTempDir dir;
    update_check::testing::ConfigHome config{dir.file("config")};
    // Default construction copies the default locale in force before the constructor body replaces
    // it, which is what the destructor puts back.
    QLocale oldLocale;

    PellamyWindow() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        config.set_site("");
    }
    ~PellamyWindow() override { QLocale::setDefault(oldLocale); }

    // Builds the window late, so that a test can first choose its locale and update site. When it
    // returns, the version check has run, and its messages and the download button can be examined
    // at once.
    void make() {
        form = std::make_unique<TForm1>();
        form->show();
        forms::testing::process_events();
    }
    // Expects step 1, where the memo takes input. After a save the memo holds the listing, so
    // tests that paste a second table click reset first.
    void paste_and_save(const QStringList &lines) {
        form->Memo1->setPlainText(pasteOf(lines));
        form->btn_SaveData->click();
    }
    // Expects a saved table, since the range is the forecast plus and minus the mean deviation of
    // the stored releases.
    void calculate(const QString &name, const QString &forecast) {
        form->edit_newsName->setText(name);
        form->edit_forecast->setText(forecast);
        form->btn_Calc->click();
    }
    // isVisible() is true just for a widget whose parents are visible too, so the form must have
    // been shown. The result follows the order of all() and can be compared directly with
    // in_order().
    std::vector<QWidget *> shown() const {
        std::vector<QWidget *> v;
        for (QWidget *w : all())
            if (w->isVisible())
                v.push_back(w);
        return v;
    }
    // The reference list for visibility checks. A control added to the form but not here would go
    // unnoticed by shown(), and in_order() would drop it from an expected set.
    std::vector<QWidget *> all() const {
        TForm1 &f = *form;
        return {f.Label1,          f.lbl_createDataSourceDone,
                f.Label6,          f.lbl_loadDataDone,
                f.Label7,          f.lbl_calculateDone,
                f.Label3,          f.Memo1,
                f.btn_SaveData,    f.lbl_newsName,
                f.edit_newsName,   f.lbl_forecast,
                f.edit_forecast,   f.btn_Calc,
                f.lbl_bigNewsName, f.lbl_deviationFinal,
                f.lbl_highReading, f.lbl_lowReading,
                f.lbl_info,        f.Memo2,
                f.btn_reset,       f.btn_downloadNewVersion};
    }
    // The download button is in none of the three step sets, because it depends on the version
    // check and not on the step.
    std::vector<QWidget *> step1Controls() const {
        TForm1 &f = *form;
        return {f.Label1,       f.lbl_createDataSourceDone,
                f.Label6,       f.lbl_loadDataDone,
                f.Label7,       f.lbl_calculateDone,
                f.Label3,       f.Memo1,
                f.btn_SaveData, f.btn_reset};
    }
    // Differs from step 1 by the name and forecast fields with their captions, and by Calculate
    // taking the place of Save data.
    std::vector<QWidget *> step2Controls() const {
        TForm1 &f = *form;
        return {f.Label1,       f.lbl_createDataSourceDone,
                f.Label6,       f.lbl_loadDataDone,
                f.Label7,       f.lbl_calculateDone,
                f.Label3,       f.Memo1,
                f.lbl_newsName, f.edit_newsName,
                f.lbl_forecast, f.edit_forecast,
                f.btn_Calc,     f.btn_reset};
    }
    // The memo, its caption and the input fields give way to the results. The three progress lines
    // and reset stay visible in every step.
    std::vector<QWidget *> step3Controls() const {
        TForm1 &f = *form;
        return {f.Label1,          f.lbl_createDataSourceDone, f.Label6,          f.lbl_loadDataDone,
                f.Label7,          f.lbl_calculateDone,        f.lbl_bigNewsName, f.lbl_deviationFinal,
                f.lbl_highReading, f.lbl_lowReading,           f.lbl_info,        f.Memo2,
                f.btn_reset};
    }
    // The shown controls in the order of all(), for comparison.
    std::vector<QWidget *> in_order(const std::vector<QWidget *> &set) const {
        // Filtering all() by membership means the sets above may be written in whatever order
        // reads best. A widget missing from all() is silently left out.
        std::vector<QWidget *> v;
        for (QWidget *w : all())
            if (std::find(set.begin(), set.end(), w) != set.end())
                v.push_back(w);
        return v;
    }
    // Reads the colour from the palette, which says what the label is set to, not what is painted.
    // ResultsAreShownInTheirColours checks the pixels.
    static QColor color_of(const QLabel *label) { return label->palette().color(QPalette::WindowText); }

    // Declared last, so the window is destroyed before the config home and the current directory
    // it was opened with. The destructor body has already restored the locale by then.
    std::unique_ptr<TForm1> form;
};

// The comparisons with these are exact, for palette entries and for single painted pixels alike.
const QColor green(0, 128, 0), red(255, 0, 0), navy(0, 0, 128);

TEST_F(PellamyWindow, StartsInStepOne) {
    make();
    EXPECT_EQ(form->windowTitle(), "Pellamy, ver.:  1.18.1.12");
    EXPECT_EQ(form->s_ver, "1.18.1.12");
    EXPECT_FALSE(form->updateAvailable);
    EXPECT_EQ(form->size(), QSize(710, 464));
    // Equal minimum and maximum sizes are what pins the window, so its size can stay right while
    // this fails.
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "not resizable";
    EXPECT_EQ(shown(), in_order(step1Controls()));
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->Label1->text(), "1.) Create data source:");
    EXPECT_EQ(form->Label6->text(), "2.) Load data, check:");
    EXPECT_EQ(form->Label7->text(), "3.) Calculate:");
    EXPECT_EQ(form->Label3->text(), "Copy & paste data here:");
    EXPECT_EQ(form->lbl_createDataSourceDone->text(), "<---");
    EXPECT_EQ(color_of(form->lbl_createDataSourceDone), green);
    EXPECT_EQ(form->lbl_loadDataDone->text(), "..waiting");
    EXPECT_EQ(color_of(form->lbl_loadDataDone), red);
    EXPECT_EQ(form->lbl_calculateDone->text(), "..waiting");
    EXPECT_EQ(color_of(form->lbl_calculateDone), red);
    EXPECT_EQ(form->btn_SaveData->text(), "Save data");
    EXPECT_EQ(form->btn_downloadNewVersion->text(), "* Download new version *");
    EXPECT_TRUE(recorder().messages.empty());
}

// A screen reader reads the window as a window and each field by the caption beside it (the results
// box, which has none, by what it holds).
TEST_F(PellamyWindow, AScreenReaderNamesTheWindowAndItsControls) {
    make();
    forms::testing::expect_readings({
        {form.get(), QAccessible::Window, "Pellamy, ver.:  1.18.1.12"},
        {form->Memo1, QAccessible::EditableText, "Copy & paste data here:"},
        {form->edit_newsName, QAccessible::EditableText, "News name:"},
        {form->edit_forecast, QAccessible::EditableText, "Forecast:"},
        {form->Memo2, QAccessible::EditableText, "Results"},
        {form->btn_SaveData, QAccessible::Button, "Save data"},
    });
}

// Runs in step 1 but covers the hidden controls too, since position, size and font can be read
// from a widget that is not visible. Save data and Calculate share one rectangle, which works
// because no step shows both.
TEST_F(PellamyWindow, ControlsSitWhereDesignedWithTheirFonts) {
    make();
    struct Place {
        QWidget *w;
        QRect rect; // width/height 0: sized to its text
        int pixels;
        bool bold, italic;
    };
    TForm1 &f = *form;
    const Place places[] = {
        {f.Label1, {16, 16, 0, 0}, 16, true, false},
        {f.lbl_createDataSourceDone, {232, 16, 0, 0}, 16, true, true},
        {f.Label6, {16, 48, 0, 0}, 16, true, false},
        {f.lbl_loadDataDone, {232, 48, 0, 0}, 16, true, true},
        {f.Label7, {16, 80, 0, 0}, 16, true, false},
        {f.lbl_calculateDone, {232, 80, 0, 0}, 16, true, true},
        {f.Label3, {56, 176, 0, 0}, 16, false, false},
        {f.Memo1, {56, 200, 481, 225}, 11, false, false},
        {f.btn_SaveData, {568, 392, 121, 33}, 11, false, false},
        {f.lbl_newsName, {352, 176, 0, 0}, 13, false, false},
        {f.edit_newsName, {432, 176, 257, 21}, 11, true, false},
        {f.lbl_forecast, {544, 224, 0, 0}, 13, false, false},
        {f.edit_forecast, {608, 224, 81, 21}, 11, true, false},
        {f.btn_Calc, {568, 392, 121, 33}, 11, false, false},
        {f.lbl_bigNewsName, {80, 144, 0, 0}, 19, true, false},
        {f.lbl_deviationFinal, {80, 200, 0, 0}, 19, true, false},
        {f.lbl_highReading, {80, 230, 0, 0}, 16, false, false},
        {f.lbl_lowReading, {360, 230, 0, 0}, 16, false, false},
        {f.lbl_info, {80, 275, 0, 0}, 11, false, false},
        {f.Memo2, {80, 296, 537, 129}, 13, false, false},
        {f.btn_reset, {632, 8, 59, 17}, 11, true, true},
        {f.btn_downloadNewVersion, {427, 48, 233, 36}, 16, false, true},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(std::string(p.w->metaObject()->className()) + " at " + std::to_string(p.rect.x()) + "," +
                     std::to_string(p.rect.y()));
        EXPECT_EQ(p.w->pos(), p.rect.topLeft());
        // Text-sized labels carry a width of 0 and have just their position and font checked, as
        // their extent depends on the font metrics.
        if (p.rect.width() > 0) {
            EXPECT_EQ(p.w->size(), p.rect.size());
        }
        // The designed face, height and style, as the toolkit layer renders them.
        const int style = (p.bold ? forms::Bold : 0) | (p.italic ? forms::Italic : 0);
        EXPECT_EQ(p.w->font(), forms::font("MS Sans Serif", p.pixels, style));
        EXPECT_EQ(p.w->font().bold(), p.bold);
        EXPECT_EQ(p.w->font().italic(), p.italic);
    }
    EXPECT_EQ(f.font(), forms::font("MS Sans Serif", 11));
    EXPECT_EQ(color_of(f.lbl_deviationFinal), navy);
    EXPECT_EQ(color_of(f.lbl_highReading), green);
    EXPECT_EQ(color_of(f.lbl_lowReading), red);
}

// Follows the focus chain itself instead of sending Tab keys, so the hidden controls of later
// steps are covered while the window is still in step 1.
TEST_F(PellamyWindow, FocusMovesInTheDesignedOrder) {
    make();
    TForm1 &f = *form;
    const std::vector<QWidget *> order = {
        f.btn_reset,     f.Memo1,    f.btn_SaveData, f.edit_newsName,
        f.edit_forecast, f.btn_Calc, f.Memo2,        f.btn_downloadNewVersion};
    std::vector<QWidget *> seen;
    QWidget *w = f.btn_reset;
    // The chain is a ring that also holds the form and widgets outside the list. The walk picks
    // out the eight listed ones and ends on coming back to reset, the starting point.
    do {
        if (std::find(order.begin(), order.end(), w) != order.end() &&
            std::find(seen.begin(), seen.end(), w) == seen.end())
            seen.push_back(w);
        w = w->nextInFocusChain();
    } while (w != f.btn_reset);
    EXPECT_EQ(seen, order);
    // Otherwise Tab would type a tab into the memo and keyboard users could not move on from it.
    EXPECT_TRUE(f.Memo1->tabChangesFocus());
}

// One pasted row passes through two forms: six CRLF-ended lines in the file, with comma and %
// removed, and one separator-joined line in the memo with the deviation added.
TEST_F(PellamyWindow, SaveDataWritesTheRecordsAndShowsTheListing) {
    make();
    paste_and_save(exampleTable());
    ASSERT_TRUE(recorder().messages.empty()) << recorder().texts().front().toStdString();

    std::string records;
    for (int i = 0; i < 12; ++i)
        records += "Jan\r\n05\r\n2018\r\n0.3\r\n0.2\r\n0.1\r\n";
    EXPECT_EQ(read_file(dataFileName), records);

    EXPECT_EQ(shown(), in_order(step2Controls()));
    EXPECT_EQ(form->lbl_createDataSourceDone->text(), "Done!");
    EXPECT_EQ(color_of(form->lbl_createDataSourceDone), green);
    EXPECT_EQ(form->lbl_loadDataDone->text(), "<---");
    EXPECT_EQ(color_of(form->lbl_loadDataDone), green);
    EXPECT_EQ(form->lbl_calculateDone->text(), "..waiting");
    EXPECT_EQ(form->Label3->text(), "Check data:");
    EXPECT_EQ(forms::testing::accessible_name(form->Memo1), "Check data:")
        << "the memo is read by its caption";
    EXPECT_EQ(form->btn_Calc->geometry(), QRect(568, 392, 121, 33));

    // The listing is framed by five fixed lines, two of heading and three of footer, so twelve
    // releases make seventeen lines. The double tab leaves an empty column before the deviation.
    QStringList expected = {"Month\tDate\tYear\tActual\tForecast\tPreviuous\t\tDeviation",
                            QString(148, '-') + " "};
    for (int i = 0; i < 12; ++i)
        expected << "Jan\t05\t2018\t0.3\t0.2\t0.1\t\t0.1";
    expected << " "
             << " "
             << "Number of records: 12";
    EXPECT_EQ(lines_of(form->Memo1), expected);
    EXPECT_EQ(form->pocetZaznamov, 12);
    EXPECT_EQ(form->space, "\t");
    EXPECT_EQ(form->symbolAfterValue, "%");
}

// Each result label shows the value rounded to two decimals, then the unrounded value in brackets,
// then the unit. The results box keeps just the rounded form.
TEST_F(PellamyWindow, CalculateShowsTheRange) {
    make();
    paste_and_save(exampleTable());
    calculate("CPI m/m", "0.2");
    ASSERT_TRUE(recorder().messages.empty());

    EXPECT_EQ(shown(), in_order(step3Controls()));
    EXPECT_EQ(form->lbl_createDataSourceDone->text(), "Done!");
    EXPECT_EQ(form->lbl_loadDataDone->text(), "Done!");
    EXPECT_EQ(color_of(form->lbl_loadDataDone), green);
    EXPECT_EQ(form->lbl_calculateDone->text(), "<---");
    EXPECT_EQ(color_of(form->lbl_calculateDone), green);
    EXPECT_EQ(form->lbl_bigNewsName->text(), "CPI m/m");
    EXPECT_EQ(form->lbl_deviationFinal->text(), "Deviation: 0.10 (0.1)%");
    EXPECT_EQ(form->lbl_highReading->text(), "High reading: 0.30 (0.3)%");
    EXPECT_EQ(form->lbl_lowReading->text(), "Low reading: 0.10 (0.1)%");
    EXPECT_EQ(form->lbl_info->text(), "Sum: 1.2;\t\tNumber of records: 12;");
    EXPECT_EQ(lines_of(form->Memo2),
              (QStringList{"CPI m/m", "Forecast: 0.2", "Deviation: 0.10%",
                           "High reading: 0.30%\t\t|\tLow reading: 0.10%", " ", "Number of records: 12"}));
    // Auto-sized labels show their whole text.
    EXPECT_GE(form->lbl_highReading->width(),
              form->lbl_highReading->fontMetrics().horizontalAdvance(form->lbl_highReading->text()));
}

// Return reaches Calculate because it is the default button. In step 1 that button is hidden, so
// the key must leave the window as it is.
TEST_F(PellamyWindow, ReturnInTheNameOrForecastCalculates) {
    make();
    EXPECT_TRUE(form->btn_Calc->isDefault());
    QTest::keyClick(form->edit_forecast, Qt::Key_Return);
    EXPECT_FALSE(form->lbl_bigNewsName->isVisible()) << "nothing to calculate in step 1: Calculate is hidden";
    paste_and_save(exampleTable());
    for (QLineEdit *field : {form->edit_newsName, form->edit_forecast}) {
        form->edit_newsName->setText("CPI m/m");
        form->edit_forecast->setText("0.2");
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(recorder().messages.empty());
        EXPECT_EQ(shown(), in_order(step3Controls()));
        EXPECT_EQ(form->lbl_deviationFinal->text(), "Deviation: 0.10 (0.1)%");
        // Calculating ends in step 3, where both fields are hidden. Reset and a new paste bring
        // back step 2 for the next field.
        form->btn_reset->click();
        paste_and_save(exampleTable());
    }
}

// Long unrounded values widen the auto-sized reading labels, so the high reading could run over
// the low one beside it. The test measures with long texts first and then checks that short ones
// go back to their places.
TEST_F(PellamyWindow, ResultLinesDoNotRunIntoEachOther) {
    make();
    TForm1 &f = *form;
    // Fetches the geometry anew on each call, so the same lambda serves both tables.
    auto check_apart = [&] {
        const QRect high = f.lbl_highReading->geometry(), low = f.lbl_lowReading->geometry();
        EXPECT_FALSE(high.intersects(low)) << "high " << high.right() << ", low from " << low.left();
        EXPECT_TRUE(f.rect().contains(high));
        EXPECT_TRUE(f.rect().contains(low));
        for (QWidget *below : {static_cast<QWidget *>(f.lbl_info), static_cast<QWidget *>(f.Memo2)})
            EXPECT_FALSE(low.intersects(below->geometry()));
        EXPECT_FALSE(f.lbl_deviationFinal->geometry().intersects(low));
    };
    // A mean of 1.3 / 12 writes 15 digits in both readings.
    QStringList table;
    // Against a forecast of 0.2 the deviations are 0.1, 0, 0.2, 0.1, 0.1, 0, 0.3, 0, 0.1, 0.1, 0.2
    // and 0.1. They add up to 1.3, and 0.2 + 1.3 / 12 is the 0.308333333333333 expected below.
    const char *actuals[] = {"0.3", "0.2", "0.4", "0.1", "0.3", "0.2",
                             "0.5", "0.2", "0.3", "0.1", "0.4", "0.3"};
    for (const char *a : actuals)
        table << QString("Jan 05, 2018\t%1%\t0.2%\t0.1%").arg(a);
    paste_and_save(table);
    calculate("CPI m/m", "0.2");
    ASSERT_EQ(f.lbl_highReading->text(), "High reading: 0.31 (0.308333333333333)%");
    check_apart();

    // Short texts keep their designed places.
    f.btn_reset->click();
    // Deviations of 0 and 0.4 have a mean of 0.2, so a forecast of 1.1 gives the short readings
    // 1.3 and 0.9.
    paste_and_save({"Jan 01, 2020;1.0;1.0;0.9", "Feb 02, 2020;1.4;1.0;0.9"});
    calculate("GDP q/q", "1.1");
    check_apart();
    EXPECT_EQ(f.lbl_highReading->pos(), QPoint(80, 230));
    EXPECT_EQ(f.lbl_lowReading->pos(), QPoint(360, 230));
}

TEST_F(PellamyWindow, ResultsAreShownInTheirColours) {
    make();
    paste_and_save(exampleTable());
    calculate("CPI", "0.2");
    // Renders the widget and looks for one pixel of exactly this colour. Smoothed glyph edges are
    // blended, so the match has to come from the solid inside of a stroke.
    auto has_colour = [](QWidget *w, const QColor &c) {
        const QImage img = w->grab().toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    EXPECT_TRUE(has_colour(form->lbl_deviationFinal, navy));
    EXPECT_TRUE(has_colour(form->lbl_highReading, green));
    EXPECT_TRUE(has_colour(form->lbl_lowReading, red));
    // The counter-check: it shows that the search can fail, so the three hits above mean
    // something.
    EXPECT_FALSE(has_colour(form->lbl_info, red));
}

// Reset clears the memo and the progress lines but keeps both input fields and the results box, to
// which a second calculation appends.
TEST_F(PellamyWindow, ResetKeepsTheTypedTextsAndTheHistory) {
    make();
    paste_and_save(exampleTable());
    calculate("CPI m/m", "0.2");
    form->btn_reset->click();

    EXPECT_EQ(shown(), in_order(step1Controls()));
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->Label3->text(), "Copy & paste data here:");
    EXPECT_EQ(form->lbl_createDataSourceDone->text(), "<---");
    EXPECT_EQ(form->lbl_loadDataDone->text(), "..waiting");
    EXPECT_EQ(color_of(form->lbl_loadDataDone), red);
    EXPECT_EQ(form->lbl_calculateDone->text(), "..waiting");
    EXPECT_EQ(color_of(form->lbl_calculateDone), red);

    // A second table without a unit: the earlier % must not stick to its results.
    paste_and_save({"Feb 02, 2019 150 148 140", "Mar 02, 2019 160 150 150"});
    EXPECT_EQ(form->edit_newsName->text(), "CPI m/m");
    EXPECT_EQ(form->edit_forecast->text(), "0.2");
    calculate("NFP", "155");
    EXPECT_EQ(form->lbl_deviationFinal->text(), "Deviation: 6.00 (6)");
    EXPECT_EQ(form->lbl_highReading->text(), "High reading: 161.00 (161)");
    EXPECT_EQ(form->lbl_lowReading->text(), "Low reading: 149.00 (149)");
    EXPECT_EQ(form->lbl_info->text(), "Sum: 12;  Number of records: 2;");
    EXPECT_EQ(lines_of(form->Memo2),
              (QStringList{"CPI m/m", "Forecast: 0.2", "Deviation: 0.10%",
                           "High reading: 0.30%\t\t|\tLow reading: 0.10%", " ", "Number of records: 12",
                           "NFP", "Forecast: 155", "Deviation: 6.00",
                           "High reading: 161.00  | Low reading: 149.00", " ", "Number of records: 2"}));
}

// The separator of this table is a semicolon, and the window reuses it in its listing and in the
// sum line. That keeps the decimal commas apart from the column breaks.
TEST_F(PellamyWindow, DecimalCommaLocale) {
    // Has to come before make(), so that the window is built and filled under the German locale.
    // The fixture's destructor restores the earlier one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    make();
    paste_and_save({"Jan 05, 2018;1,5K;1250.5K;1K", "Feb 05, 2018;1300.25K;1250.5K;1K"});
    const QStringList listing = lines_of(form->Memo1);
    ASSERT_EQ(listing.size(), 7);
    // A decimal comma and a decimal point both read as written.
    EXPECT_EQ(listing[2], "Jan;05;2018;1,5;1250.5;1;;1249");
    EXPECT_EQ(listing[3], "Feb;05;2018;1300.25;1250.5;1;;49,75");
    // The mean is 1298.75 / 2 = 649.375, and 1000.5 plus and minus that gives 1649.875 and
    // 351.125. The rounded value is grouped, as in 1.649,88, while the one in brackets is not.
    calculate("Claims", "1000,5");
    EXPECT_EQ(form->lbl_deviationFinal->text(), "Deviation: 649,38 (649,375)K");
    EXPECT_EQ(form->lbl_highReading->text(), "High reading: 1.649,88 (1649,875)K");
    EXPECT_EQ(form->lbl_lowReading->text(), "Low reading: 351,13 (351,125)K");
    EXPECT_EQ(form->lbl_info->text(), "Sum: 1298,75;;;Number of records: 2;");
}

// Blank lines at the end must not count as releases: with 14 records instead of 12 the mean would
// fall below 0.1 and the range would narrow.
TEST_F(PellamyWindow, APasteEndingWithABlankLineCountsItsReleasesOnly) {
    make();
    QStringList pasted;
    for (int i = 0; i < 12; ++i)
        pasted.push_back("Jan 05, 2018\t0.3%\t0.2%\t0.1%");
    pasted.push_back("");
    pasted.push_back("  ");
    paste_and_save(pasted);
    EXPECT_EQ(lines_of(form->Memo1).back(), "Number of records: 12");
    // The forecast is typed with a unit and a trailing blank, and must still read as 0.2.
    calculate("CPI", "0.2% ");
    EXPECT_EQ(form->lbl_info->text(), "Sum: 1.2;\t\tNumber of records: 12;");
    EXPECT_EQ(form->lbl_highReading->text(), "High reading: 0.30 (0.3)%");
}

// An empty paste still moves on to step 2 and leaves an empty data file. With no row to take a
// separator from, the column headings run together.
TEST_F(PellamyWindow, EmptyPasteSaysSoAndStaysInStepTwo) {
    make();
    form->btn_SaveData->click();
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Plain);
    EXPECT_EQ(recorder().messages[0].text, "No records found in the pasted data.");
    EXPECT_EQ(shown(), in_order(step2Controls()));
    EXPECT_EQ(lines_of(form->Memo1),
              (QStringList{"MonthDateYearActualForecastPreviuousDeviation", QString(148, '-') + " ", " ", " ",
                           "Number of records: 0"}));
    EXPECT_EQ(form->pocetZaznamov, 0);
    EXPECT_EQ(read_file(dataFileName), "");
}

// A failed save must change nothing: the old file content, the pasted text and the step all stay,
// so the user can try again.
TEST_F(PellamyWindow, UnwritableDataFileKeepsStepOne) {
    make();
    write_file(dataFileName, "old\r\n");
    fs::permissions(dataFileName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    paste_and_save(exampleTable());
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_EQ(recorder().messages[0].text, "File access denied");
    EXPECT_EQ(shown(), in_order(step1Controls()));
    EXPECT_EQ(form->lbl_createDataSourceDone->text(), "<---");
    EXPECT_EQ(form->Memo1->toPlainText(), pasteOf(exampleTable())) << "the paste is not lost";
    EXPECT_EQ(read_file(dataFileName), "old\r\n");
}

TEST_F(PellamyWindow, PasteIsSavedAsPastedBeforeParsing) {
    make();
    // A folder named like the file: saving fails before anything else runs.
    fs::create_directory(dataFileName);
    paste_and_save(exampleTable());
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_EQ(shown(), in_order(step1Controls()));
    // The directory is empty, so a plain remove is enough, and the next save can create a file
    // under that name.
    fs::remove(dataFileName);

    // The record form carries the no-break space and the trailing blanks of the paste unchanged.
    recorder().clear();
    paste_and_save({QString::fromUtf8("Jan 05, 2018\u00a01\u00a02\u00a03 "),
                    QString::fromUtf8("Feb 05, 2018\u00a04\u00a05\u00a06 ")});
    EXPECT_EQ(form->space, "\xC2\xA0");
    EXPECT_EQ(form->symbolAfterValue, "");
    EXPECT_EQ(read_file(dataFileName),
              "Jan\r\n05\r\n2018\r\n1\r\n2\r\n3 \r\nFeb\r\n05\r\n2018\r\n4\r\n5\r\n6 \r\n");
}

// Rows that cannot be read as releases are still listed and counted, and a calculation after them
// still reaches the results.
TEST_F(PellamyWindow, OddPastesGiveAListingWithoutFailing) {
    make();
    const std::vector<QStringList> pastes = {
        {QString::fromUtf8("\x01\x02 junk \xEF\xBF\xBD"), QString(QChar(0)) + "x", ""},
        {"nospaces", "12345678901234567890"},
        {"Jan 05, 2018\t1\t2\t3", "Jan 05, 2018;1;2;3", "Jan  05,  2018   1   2   3"},
    };
    for (const QStringList &paste : pastes) {
        // Needed from the second round on, because the previous one ended in step 3.
        form->btn_reset->click();
        paste_and_save(paste);
        EXPECT_TRUE(recorder().messages.empty());
        const QStringList listing = lines_of(form->Memo1);
        // Five fixed lines plus one for each pasted line, except that an empty last line is not
        // counted. The first paste has 3 lines and gives 3 + 5 - 1 = 7, so its record count is 2.
        ASSERT_EQ(listing.size(), paste.size() + 5 - (paste.back().isEmpty() ? 1 : 0));
        EXPECT_EQ(listing.back(), "Number of records: " + QString::number(listing.size() - 5));
        calculate("x", "1");
        EXPECT_TRUE(form->lbl_deviationFinal->isVisible());
    }
}

// The server must be running and set as the site before make(), since the check happens while the
// window starts.
TEST_F(PellamyWindow, NewVersionShowsTheDownloadButton) {
    VersionServer server("1.19");
    config.set_site(server.site());
    std::string opened;
    // Catches the address in place of opening it. The lambda refers to a local string, so the
    // previous opener returned here is put back at the end.
    update_check::Opener old = update_check::set_opener([&](const std::string &url) { opened = url; });
    make();
    EXPECT_TRUE(form->updateAvailable);
    EXPECT_TRUE(form->btn_downloadNewVersion->isVisible());
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].text,
              "New version is available.\r\n\r\nYour version: 1.18.1.12\r\nActual version: 1.19");
    // The download button is the one addition to the controls of step 1.
    EXPECT_EQ(shown().size(), in_order(step1Controls()).size() + 1);
    form->btn_downloadNewVersion->click();
    EXPECT_EQ(opened, server.site() + "/software/src/pellamy.exe");
    update_check::set_opener(old);
}

// An equal version is no news: the check succeeds without a message, unlike the failing check in
// the next test.
TEST_F(PellamyWindow, SameVersionKeepsTheButtonHidden) {
    VersionServer server("1.18.1.12");
    config.set_site(server.site());
    make();
    EXPECT_FALSE(form->updateAvailable);
    EXPECT_FALSE(form->btn_downloadNewVersion->isVisible());
    EXPECT_TRUE(recorder().messages.empty());
}

// A failed check costs one error message and nothing more; the window still opens in step 1.
TEST_F(PellamyWindow, FailedCheckIsReportedAndTheStartGoesOn) {
    RawSocket refusing(false);
    config.set_site(refusing.site());
    make();
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_FALSE(form->updateAvailable);
    EXPECT_FALSE(form->btn_downloadNewVersion->isVisible());
    EXPECT_EQ(shown(), in_order(step1Controls()));
}

// A pasted table is read by one rule in every locale: a comma before exactly three digits groups
// thousands. Only the results are written with the locale's separators. Each locale is the whole
// process's (LC_ALL, compiled with localedef and found through LOCPATH), so this test runs itself
// once per locale as a child that fills the window and writes what it shows to a file.
TEST(PellamyLocales, OneTableReadsTheSameInEveryLocale) {
    // The child's branch. The variable carries the result path and also stops the child from
    // starting children of its own. The fixture is not used, since it would set US English over
    // the locale under test.
    if (const char *results = std::getenv("PELLAMY_LOCALE_RESULTS")) {
        ninefold::testing::CurrentTempDir dir;
        const update_check::testing::ConfigHome config{dir.file("config")};
        config.set_site("");
        TForm1 form;
        form.show();
        form.Memo1->setPlainText("Apr 02, 2020\t6,648K\t3,500K\t3,307K\n"
                                 "Mar 26, 2020\t3,283K\t1,500K\t282K\n"
                                 "Mar 19, 2020\t281K\t220K\t211K\n"
                                 "Mar 12, 2020\t211K\t218K\t216K");
        form.btn_SaveData->click();
        QStringList shown = {QLocale().decimalPoint(), QLocale().groupSeparator()};
        // Skips the heading and the dashes, takes the four release lines and keeps their last
        // column, the deviation.
        for (const QString &line : lines_of(form.Memo1).mid(2, 4))
            shown << line.section('\t', -1);
        form.edit_newsName->setText("Claims");
        form.edit_forecast->setText("5,250K");
        form.btn_Calc->click();
        shown << form.lbl_deviationFinal->text() << form.lbl_highReading->text()
              << form.lbl_lowReading->text();
        write_file(results, (shown.join('\n') + '\n').toStdString());
        return;
    }
    const ninefold::testing::TempDir locales;
    struct Case {
        std::string locale, decimal, group; // group empty: the locale's own, whatever Qt's data gives
    };
    const std::vector<Case> cases = {{"C.UTF-8", ".", ","},
                                     {"en_US.UTF-8", ".", ","},
                                     {"de_DE.UTF-8", ",", "."},
                                     {"fr_FR.UTF-8", ",", ""}};
    for (const Case &c : cases) {
        if (c.locale == "C.UTF-8")
            continue;
        // localedef takes the source name without the charset: de_DE.UTF-8 is compiled from de_DE.
        const std::string source = c.locale.substr(0, c.locale.find('.'));
        const auto made = ninefold::testing::run(
            {"localedef", "--force", "-i", source, "-f", "UTF-8", (locales.path() / c.locale).string()},
            ninefold::testing::environment({}));
        // Looks for the compiled file instead of the exit code, because localedef can report
        // failure over mere warnings although --force made it write the locale.
        ASSERT_TRUE(fs::exists(locales.path() / c.locale / "LC_NUMERIC")) << c.locale << ": " << made.err;
    }
    for (const Case &c : cases) {
        const fs::path results = locales.path() / (c.locale + ".txt");
        // Runs this same binary with the filter set to this test alone. A fresh process is needed
        // so that the environment is in place before Qt reads its locale.
        const auto run = ninefold::testing::run(
            {"/proc/self/exe", "--gtest_filter=PellamyLocales.OneTableReadsTheSameInEveryLocale"},
            ninefold::testing::environment({{"LC_ALL", c.locale},
                                            {"LANG", c.locale},
                                            {"LANGUAGE", std::nullopt},
                                            {"LOCPATH", locales.path().string()},
                                            {"PELLAMY_LOCALE_RESULTS", results.string()}}));
        ASSERT_EQ(run.exitCode, 0) << c.locale << ": " << run.out << run.err;
        std::vector<std::string> shown;
        for (const QString &line : QString::fromStdString(read_file(results)).split('\n'))
            shown.push_back(line.toStdString());
        // Two separators, four deviations and three results make nine lines; the tenth is the
        // empty piece after the final line break.
        ASSERT_EQ(shown.size(), 10u) << c.locale;
        // The locale reached the window: its separators are the locale's.
        ASSERT_EQ(shown[0], c.decimal) << c.locale;
        if (!c.group.empty()) {
            ASSERT_EQ(shown[1], c.group) << c.locale;
        }
        // The deviations add up to 3148 + 1783 + 61 + 7 = 4999, with a mean of 1249.75. The
        // forecast 5,250K then gives 6499.75 and 4000.25. The child's own separators are put into
        // the expected texts, so the digits must agree in every locale.
        const std::string d = shown[0], g = shown[1];
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.begin() + 6),
                  (std::vector<std::string>{"3148", "1783", "61", "7"}))
            << c.locale;
        EXPECT_EQ(shown[6], "Deviation: 1" + g + "249" + d + "75 (1249" + d + "75)K") << c.locale;
        EXPECT_EQ(shown[7], "High reading: 6" + g + "499" + d + "75 (6499" + d + "75)K") << c.locale;
        EXPECT_EQ(shown[8], "Low reading: 4" + g + "000" + d + "25 (4000" + d + "25)K") << c.locale;
    }
}

} // namespace
