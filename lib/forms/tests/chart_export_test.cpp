// The chart as a picture: Ctrl+C copies it, Ctrl+S saves it as PNG, SVG or PDF through the dialog
// seam, and a right click that does not drag (or the menu key) opens a menu with both; a right drag
// still zooms, and a chart without mouse navigation still leaves its axes alone.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "forms/chart.h"
#include "forms/testing.h"
#include "testing/files.h"

using forms::testing::recorder;
using ninefold::testing::read_file;
using ninefold::testing::write_file;
namespace fs = std::filesystem;

namespace {

// Shows a chart with one red line in an active window, and records what the dialogs are asked.
// Tests save through full paths from dir and read back by bare name, so they rely on dir being the
// current directory. The window owns the chart.
class ChartExport : public ::testing::Test {
  protected:
    ninefold::testing::CurrentTempDir dir;
    QWidget window;
    forms::Chart *chart = new forms::Chart(&window);

    ChartExport() {
        window.resize(420, 300);
        chart->setGeometry(10, 10, 400, 280);
        // Pure red is what red_pixels() looks for, so a picture with enough such pixels is known
        // to hold the line and not just an empty frame.
        forms::Series *s = chart->addLineSeries("Sum", QColor(255, 0, 0));
        for (int i = 0; i <= 20; ++i)
            s->addXY(i, i % 5);
        window.show();
        window.activateWindow();
        // The shortcuts are sent as key presses, so the window has to be active first. This is an
        // EXPECT because gtest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The clipboard outlives a single test, so a picture left by an earlier one could pass for
        // this test's copy.
        QGuiApplication::clipboard()->clear();
    }
    // A test may end with the menu still open. It is hidden here while the chart still exists,
    // since members are destroyed only after this body has run.
    ~ChartExport() override { chart->contextMenu()->hide(); }

    int red_pixels(const QImage &image) const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The limits let in edge pixels slightly blended with white: three parts white in
                // ten give about (255, 77, 77), which counts, while an even blend at (255, 128,
                // 128) does not.
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    }
    // The answer has to be queued before the key press, because the dialog takes it while the key
    // is being handled. With an empty queue it would count as cancelled.
    void save_as(const std::string &name) {
        recorder().saveAnswers.push_back(QString::fromStdString(dir.file(name)));
        QTest::keyClick(chart, Qt::Key_S, Qt::ControlModifier);
    }
    // Presses, moves and releases the right button. The move event is built by hand so that it
    // carries the right button as held; without that the chart could not tell a drag from plain
    // movement.
    void right_button(QPoint from, QPoint to) {
        QTest::mousePress(chart, Qt::RightButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, chart->mapToGlobal(to), Qt::NoButton, Qt::RightButton, {});
        QApplication::sendEvent(chart, &move);
        QTest::mouseRelease(chart, Qt::RightButton, {}, to);
    }
    QPoint middle() const { return chart->axisRect()->rect().center(); }
};

TEST_F(ChartExport, CtrlCCopiesThePictureOfTheChart) {
    QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), chart->size());
    EXPECT_GT(red_pixels(copied), 50) << "the line is in the picture";
    // A pixel near the corner, away from the plot, has to be solid white, so the copy has a
    // background of its own.
    EXPECT_EQ(copied.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(ChartExport, AFieldOnTheChartKeepsItsOwnCtrlC) {
    // The field is a child of the chart, so a key it did not use would pass up to the chart. The
    // text on the clipboard, and no picture, shows that the field handled the copy itself.
    auto *field = new QLineEdit("12", chart);
    field->show();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12");
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(ChartExport, CtrlSSavesAsPngSvgOrPdfByTheNamesExtension) {
    // Each file is known by its first bytes and not by its name. The upper-case "PDF" checks that
    // the extension's case does not matter.
    const struct {
        const char *name;
        std::string magic;
    } cases[] = {{"chart.png", "\x89PNG\r\n\x1a\n"}, {"chart.svg", "<?xml"}, {"chart.PDF", "%PDF-"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        save_as(c.name);
        ASSERT_TRUE(fs::is_regular_file(c.name));
        const std::string bytes = read_file(c.name);
        EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic);
    }
    EXPECT_NE(read_file("chart.svg").find("<svg"), std::string::npos);
    QImage png;
    ASSERT_TRUE(png.load("chart.png"));
    EXPECT_EQ(png.size(), chart->size());
    EXPECT_GT(red_pixels(png), 50);
    // One dialog for each of the three saves, each given its list of file types. The size is
    // asserted before the first list is read.
    ASSERT_EQ(recorder().saveTypes.size(), 3u);
    EXPECT_EQ(recorder().saveTypes[0], "PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)");
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_TRUE(recorder().questions.empty());
}

TEST_F(ChartExport, ANameWithoutAnExtensionIsAPngAndAnotherExtensionIsRefused) {
    save_as("journal");
    // The extension is added to the name the user gave, so "journal" is written as "journal.png"
    // and no file with the bare name appears.
    EXPECT_EQ(read_file("journal.png").substr(0, 4), "\x89PNG");
    EXPECT_FALSE(fs::exists("journal"));
    save_as("chart.jpg");
    EXPECT_FALSE(fs::exists("chart.jpg"));
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"A chart is saved as a PNG, SVG or PDF file: end the "
                                                        "file's name in .png, .svg or .pdf."}));
    // Drops the counts and messages of the two saves above, so that saveAsked counts only the
    // cancelled dialog.
    recorder().clear();
    QTest::keyClick(chart, Qt::Key_S, Qt::ControlModifier); // the dialog cancelled
    EXPECT_EQ(recorder().saveAsked, 1);
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(ChartExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    write_file("old.png", "kept");
    // No and Cancel have to act alike here: both leave the old content in place.
    for (forms::Answer a : {forms::Answer::No, forms::Answer::Cancel}) {
        recorder().askAnswers.push_back(a);
        save_as("old.png");
        EXPECT_EQ(read_file("old.png"), "kept");
    }
    recorder().askAnswers.push_back(forms::Answer::Yes);
    save_as("old.png");
    EXPECT_EQ(read_file("old.png").substr(0, 4), "\x89PNG");
    const QString question =
        "\"" + QString::fromStdString(dir.path().string()) + "/old.png\" already exists. Replace it?";
    // Three saves asked three times in the same words, the two refused ones and the accepted one.
    EXPECT_EQ(recorder().questions, (std::vector<QString>(3, question)));
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(ChartExport, AFolderOrAPipeIsNeverReplaced) {
    fs::create_directory("folder.png");
    // Opening a pipe for writing blocks until something reads from it, so the chart has to look at
    // the kind of file before it opens it.
    ASSERT_EQ(::mkfifo("pipe.pdf", 0644), 0);
    save_as("folder.png");
    save_as("pipe.pdf");
    EXPECT_TRUE(fs::is_directory("folder.png"));
    EXPECT_TRUE(fs::is_fifo("pipe.pdf"));
    ASSERT_EQ(recorder().messages.size(), 2u);
    for (const auto &m : recorder().messages)
        EXPECT_EQ(m.kind, forms::MessageKind::Error);
    EXPECT_TRUE(recorder().messages[1].text.contains("is not a plain file"))
        << recorder().messages[1].text.toStdString();
    // Refusal comes before the question about replacing: the user is not offered a choice that
    // would then fail.
    EXPECT_TRUE(recorder().questions.empty());
}

TEST_F(ChartExport, ARightClickOpensTheMenuAndARightDragStillZooms) {
    // Brings the layout and the automatic ranges up to date, so that middle() and the range kept
    // for comparison are the ones in force during the click.
    chart->refresh();
    const QCPRange before = chart->xAxis->range();
    right_button(middle(), middle() + QPoint(2, 1)); // a hand's jitter is no drag
    QMenu *menu = chart->contextMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_FALSE(chart->zoomed());
    EXPECT_EQ(chart->xAxis->range(), before);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "&Copy");
    EXPECT_EQ(menu->actions()[1]->text(), "&Save as...");
    menu->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), chart->size());
    // Closes the menu from the first click, so that the visibility check below can only be about
    // the drag.
    menu->hide();

    right_button(middle(), middle() + QPoint(60, 40));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(chart->zoomed());
}

TEST_F(ChartExport, WithoutNavigationARightClickOpensTheMenuAndADragMovesNothing) {
    chart->setFixedAxes(0, 27, 1, 70);
    chart->setMouseNavigation(false);
    chart->refresh();
    // With navigation off the drag neither zooms nor falls back to opening the menu. Only the
    // release at the same point that follows does open it.
    right_button(middle(), middle() + QPoint(60, 40));
    EXPECT_FALSE(chart->contextMenu()->isVisible());
    right_button(middle(), middle());
    EXPECT_TRUE(chart->contextMenu()->isVisible());
    EXPECT_EQ(chart->xAxis->range(), QCPRange(0, 27));
    EXPECT_FALSE(chart->zoomed());
}

TEST_F(ChartExport, TheMenuKeyOpensTheMenu) {
    // A context menu event with the keyboard as its reason comes without any mouse press, so the
    // menu must not depend on the right button's handling.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, middle(), chart->mapToGlobal(middle()));
    QApplication::sendEvent(chart, &key);
    EXPECT_TRUE(chart->contextMenu()->isVisible());
}

} // namespace
