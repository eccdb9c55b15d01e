// A window's show handler runs when it is shown, not when it comes back from minimized; its resize
// handlers run when its outer size changes, not when it only moves.
#include <QLineEdit>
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
