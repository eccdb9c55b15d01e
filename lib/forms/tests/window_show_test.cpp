// A window's show handler runs when it is shown, not when it comes back from minimized; its resize
// handlers run when its outer size changes, not when it only moves.
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/window.h"

TEST(WindowShow, RunsOnEachShowButNotOnRestore) {
    QWidget w;
    w.resize(200, 100);
    int shows = 0, resizes = 0;
    forms::on_show(&w, [&] { ++shows; });
    forms::on_resize(&w, [&] { ++resizes; });
    w.show();
    QTest::qWait(20);
    EXPECT_EQ(shows, 1);
    const int resizesAfterShow = resizes;
    w.showMinimized();
    QTest::qWait(20);
    w.showNormal();
    QTest::qWait(20);
    EXPECT_EQ(shows, 1) << "restored, not shown anew";
    EXPECT_GT(resizes, resizesAfterShow) << "the resize handlers still hear of the restored window";
    w.hide();
    w.show();
    QTest::qWait(20);
    EXPECT_EQ(shows, 2);
}

// A move that leaves the outer size as it was lays nothing out again (kettridge's layout collapses
// its notes area, which a move must not do).
TEST(WindowShow, AMoveAloneRunsNoResizeHandler) {
    QWidget w;
    w.resize(200, 100);
    int resizes = 0;
    forms::on_resize(&w, [&] { ++resizes; });
    w.show();
    QTest::qWait(20);
    const int shown = resizes;
    ASSERT_GE(shown, 1);
    w.move(w.pos() + QPoint(30, 20));
    QTest::qWait(20);
    EXPECT_EQ(resizes, shown);
    w.resize(220, 100);
    QTest::qWait(20);
    EXPECT_EQ(resizes, shown + 1);
}

// Where a window goes on a work area of 800 x 600 below a panel of 30 pixels: at its place where it
// fits, else moved the least into the area; shrunk to the area only where it is larger and resizable.
TEST(WindowPlace, AWindowIsMovedOnlyAsFarAsItMustToFitTheScreen) {
    const QRect area(0, 30, 800, 570);
    struct Case {
        QRect outer;
        bool resizable;
        QRect fitted;
    };
    const std::vector<Case> cases = {
        {{228, 118, 500, 400}, true, {228, 118, 500, 400}},  // fits: kept
        {{0, 30, 800, 570}, false, {0, 30, 800, 570}},       // fills the area exactly
        {{327, 162, 776, 512}, true, {24, 88, 776, 512}},    // off to the right and the bottom
        {{711, 281, 364, 270}, false, {436, 281, 364, 270}}, // off to the right only
        {{-50, 0, 300, 200}, false, {0, 30, 300, 200}},      // above and left of the area
        {{100, 100, 900, 700}, true, {0, 30, 800, 570}},     // larger, resizable: the area
        {{100, 100, 900, 500}, true, {0, 100, 800, 500}},    // wider only: its height and top kept
        {{100, 100, 900, 700}, false, {0, 30, 900, 700}},    // larger, fixed: caption in the area
    };
    for (const Case &c : cases)
        EXPECT_EQ(forms::fit_on_screen(c.outer, area, c.resizable), c.fitted)
            << c.outer.x() << ", " << c.outer.y() << " " << c.outer.width() << " x " << c.outer.height();
}

// A window placed where it does not fit the test screen's 1920 x 1080 is fitted when it is first
// shown, its frame included; one placed where it fits stays there.
TEST(WindowPlace, APlacedWindowIsFittedToTheScreenWhenFirstShown) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget fits, off, fixed;
    forms::place_window(&fits, 228, 118, 400, 300);
    forms::place_window(&off, area.right() - 200, area.bottom() - 100, 400, 300);
    forms::place_window(&fixed, 100, 100, area.width() + 50, 200);
    fixed.setFixedSize(fixed.size());
    for (QWidget *w : {&fits, &off, &fixed})
        w->show();
    QTest::qWait(20);
    EXPECT_EQ(fits.pos(), QPoint(228, 118));
    EXPECT_EQ(fits.size(), QSize(400, 300));
    EXPECT_TRUE(area.contains(off.frameGeometry()))
        << off.frameGeometry().x() << ", " << off.frameGeometry().y();
    EXPECT_EQ(off.frameGeometry().bottomRight(), area.bottomRight());
    EXPECT_EQ(off.size(), QSize(400, 300));
    EXPECT_EQ(fixed.frameGeometry().topLeft(), QPoint(area.left(), 100));
    EXPECT_EQ(fixed.size(), QSize(area.width() + 50, 200));
    // Fitted once: a window the user moves off the screen and shows again stays where the user put it.
    off.hide();
    off.move(area.right() - 10, 0);
    off.show();
    QTest::qWait(20);
    EXPECT_EQ(off.pos(), QPoint(area.right() - 10, 0));
}

// Escape closes a secondary window as its close box does: its close handlers run, and a handler that
// fails keeps it open. A main window, or a control that takes Escape itself, is left alone.
TEST(SecondaryWindow, EscapeClosesItAsItsCloseBoxDoes) {
    QWidget owner;
    QWidget second;
    forms::make_secondary(&second, &owner);
    auto *field = new QLineEdit(&second);
    int closes = 0;
    bool refuse = false;
    forms::on_close(&second, [&] {
        ++closes;
        if (refuse)
            throw std::runtime_error("not saved");
    });
    owner.show();
    second.show();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(second.isVisible());

    second.show();
    refuse = true;
    QTest::keyClick(&second, Qt::Key_Escape);
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(second.isVisible()) << "a failed close keeps it open";

    QTest::keyClick(&owner, Qt::Key_Escape);
    EXPECT_TRUE(owner.isVisible()) << "the main window does not close by Escape";
}
