// Labels: sized to their caption, moved by Left/Top, clicks and mouse-downs through the guard.
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/label.h"
#include "forms/testing.h"

using forms::testing::recorder;

namespace {

// Builds real labels on a bare parent widget and checks their geometry, drawn text and the
// handlers that synthetic mouse input reaches. Handlers append to a local vector, so each
// comparison checks order and count together. Labels here are stack objects with a parent, so the
// parent has to be declared first: the label is then destroyed before it and detaches itself,
// where the reverse order would have the parent delete a stack object.
TEST(Label, SizesItselfToItsCaptionAndMovesByLeftAndTop) {
    QWidget w;
    forms::Label l(&w, "USD", 10, 20, forms::font("Tahoma", 13, forms::Bold), QColor(0, 0, 255));
    EXPECT_EQ(l.pos(), QPoint(10, 20));
    EXPECT_EQ(l.size(), l.sizeHint());
    const int shortWidth = l.width();
    l.setCaption("RISING COMMODITY PRICES");
    // The caption grows from 3 to 23 characters, so a factor of three leaves room for narrow
    // letters and spaces.
    EXPECT_GT(l.width(), shortWidth * 3);
    l.setLeft(-30);
    l.setTop(250);
    EXPECT_EQ(l.Left(), -30);
    EXPECT_EQ(l.Top(), 250);
    EXPECT_EQ(l.colour(), QColor(0, 0, 255));
    l.setColour(QColor(128, 0, 0));
    EXPECT_EQ(l.colour(), QColor(128, 0, 0));
    EXPECT_FALSE(l.autoFillBackground());
}

TEST(Label, CaptionsFollowTheAmpersandRuleUnlessShownAsTheyStand) {
    QWidget w;
    forms::Label l(&w, "Copy && paste", 0, 0, forms::font("Tahoma", 11));
    EXPECT_EQ(l.text(), "Copy & paste");
    // Only the display changes: text() goes back to both ampersands without the caption being set
    // again.
    l.setShowAccelChar(false);
    EXPECT_EQ(l.text(), "Copy && paste");
    EXPECT_EQ(l.caption(), "Copy && paste");
}

// A caption is text, whatever it looks like: a currency or file name with "<b>" in it is not markup.
TEST(Label, ACaptionThatLooksLikeMarkupIsShownAsItStands) {
    QWidget w;
    const QFont f = forms::font("Tahoma", 11);
    forms::Label markup(&w, "<b>USD</b>", 0, 0, f);
    forms::Label plain(&w, "USD", 0, 0, f);
    EXPECT_EQ(markup.text(), "<b>USD</b>");
    // Ten characters against three; parsed as markup, only a bold USD would remain, well short of
    // twice the width.
    EXPECT_GT(markup.width(), plain.width() * 2) << "the tags are shown too";
    markup.setCaption("<font color=red>EUR</font>");
    EXPECT_GT(markup.width(), plain.width() * 4);
}

TEST(Label, LeftClickAndMouseDownEvents) {
    QWidget w;
    w.resize(200, 100);
    forms::Label l(&w, "EUR", 20, 20, forms::font("Tahoma", 13, forms::Bold));
    w.show();
    std::vector<std::string> events;
    l.OnClick = [&] { events.push_back("click"); };
    l.OnMouseDown = [&](Qt::MouseButton b, int x, int y) {
        events.push_back(std::string(b == Qt::RightButton ? "right" : "left") + " down at " +
                         std::to_string(x) + "," + std::to_string(y));
    };
    QTest::mouseClick(&l, Qt::LeftButton, {}, QPoint(3, 4));
    // A right press reaches OnMouseDown, but its release adds no click.
    QTest::mouseClick(&l, Qt::RightButton, {}, QPoint(5, 6));
    EXPECT_EQ(events, (std::vector<std::string>{"left down at 3,4", "click", "right down at 5,6"}));

    // Released outside the label: no click.
    events.clear();
    QTest::mousePress(&l, Qt::LeftButton, {}, QPoint(3, 4));
    // The position is in the label's own coordinates, so width + 20 lies past its right edge.
    QTest::mouseRelease(&l, Qt::LeftButton, {}, QPoint(l.width() + 20, 4));
    EXPECT_EQ(events, (std::vector<std::string>{"left down at 3,4"}));
}

TEST(Label, ADoubleClickIsOneClick) {
    QWidget w;
    w.resize(200, 100);
    forms::Label l(&w, "EUR", 20, 20, forms::font("Tahoma", 13, forms::Bold));
    w.show();
    std::vector<std::string> events;
    l.OnClick = [&] { events.push_back("click"); };
    l.OnMouseDown = [&](Qt::MouseButton b, int, int) { events.push_back(b == Qt::RightButton ? "right" : "left"); };
    // Through the window, as the platform delivers it: press, release, double click, release.
    QWindow *window = w.windowHandle();
    // The native window exists only once the widget has been shown; the mapping below needs it.
    ASSERT_NE(window, nullptr);
    // The label sits at 20,20, so its point 3,4 becomes 23,24 in the window.
    const QPoint at = window->mapFromGlobal(l.mapToGlobal(QPoint(3, 4)));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    // The second press still counts as a mouse-down, but the release after it adds no second
    // click.
    EXPECT_EQ(events, (std::vector<std::string>{"left", "click", "left"}));
    events.clear();
    QTest::mouseDClick(window, Qt::RightButton, {}, at);
    EXPECT_EQ(events, (std::vector<std::string>{"right", "right"}));
}

TEST(Label, AFailingHandlerShowsItsMessage) {
    QWidget w;
    forms::Label l(&w, "GBP", 0, 0, forms::font("Tahoma", 11));
    w.show();
    l.OnClick = [] { throw std::runtime_error("Choose currency..."); };
    QTest::mouseClick(&l, Qt::LeftButton, {}, QPoint(2, 2));
    // The exception does not escape the simulated click; its text arrives as a recorded message.
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Choose currency..."}));
}

TEST(Label, OneColourHelperForAnyControlsText) {
    QLabel plain;
    // A plain QLabel is enough here, since the colour is read back from the palette's WindowText
    // role.
    forms::set_font_colour(&plain, QColor(0, 128, 0));
    EXPECT_EQ(plain.palette().color(QPalette::WindowText), QColor(0, 128, 0));
}

} // namespace
