// Labels: sized to their caption, moved by Left/Top, clicks and mouse-downs through the guard.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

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
    l.OnMouseDown = [&](Qt::MouseButton b, int, int) {
        events.push_back(b == Qt::RightButton ? "right" : "left");
    };
    // Through the window, as the platform delivers it: press, release, double click, release.
    QWindow *window = w.windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = window->mapFromGlobal(l.mapToGlobal(QPoint(3, 4)));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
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

// ---- Labels that act as buttons: keyboard stops -------------------------------------------

namespace {

// A window with a button and three labels that act as buttons, shown and active.
struct Board : QWidget {
    Board() {
        button = forms::button(this, "Settings", 0, 0, 60, 20);
        for (int i = 0; i < 3; ++i) {
            labels.push_back(new forms::Label(this, QString("Stage %1").arg(i + 1), 10 + 70 * i, 40,
                                              forms::font("Tahoma", 11)));
            labels.back()->OnClick = [this, i] { clicked.push_back(i); };
        }
        resize(240, 80);
    }
    void show_active() {
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }
    QPushButton *button;
    std::vector<forms::Label *> labels;
    std::vector<int> clicked;
};

} // namespace

TEST(KeyStop, TabAndTheArrowKeysGoThroughTheStopsAndSpaceOrReturnClicks) {
    Board b;
    forms::key_stop_order(b.button, b.labels);
    b.show_active();
    b.button->setFocus();
    QTest::keyClick(b.button, Qt::Key_Tab);
    EXPECT_TRUE(b.labels[0]->hasFocus());
    const struct {
        Qt::Key key;
        int focused; // the label that has the focus after the key
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 2}, {Qt::Key_Right, 0},
                 {Qt::Key_Left, 2},  {Qt::Key_Up, 1},   {Qt::Key_Tab, 2}};
    for (const auto &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_TRUE(b.labels[std::size_t(step.focused)]->hasFocus()) << "after key " << step.key;
    }
    QTest::keyClick(b.labels[2], Qt::Key_Space);
    QTest::keyClick(b.labels[2], Qt::Key_Return);
    QTest::keyClick(b.labels[2], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(b.clicked, (std::vector<int>{2, 2, 2}));
    // Tab past the last stop leaves the board's stops.
    QTest::keyClick(b.labels[2], Qt::Key_Tab);
    EXPECT_FALSE(b.labels[2]->hasFocus());
}

TEST(KeyStop, TheMenuKeyIsARightClickAndTheBoardsOwnKeysComeFirst) {
    Board b;
    forms::key_stop_order(nullptr, b.labels);
    std::vector<Qt::MouseButton> downs;
    b.labels[0]->OnMouseDown = [&](Qt::MouseButton button, int, int) { downs.push_back(button); };
    std::vector<int> keys;
    b.labels[0]->OnKey = [&](int key) {
        keys.push_back(key);
        return key == Qt::Key_Left;
    };
    b.show_active();
    b.labels[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b.labels[0], Qt::Key_Menu);
    QTest::keyClick(b.labels[0], Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(downs, (std::vector<Qt::MouseButton>{Qt::RightButton, Qt::RightButton}));
    QTest::keyClick(b.labels[0], Qt::Key_Left);
    EXPECT_TRUE(b.labels[0]->hasFocus()) << "the board took Left";
    QTest::keyClick(b.labels[0], Qt::Key_Right);
    EXPECT_TRUE(b.labels[1]->hasFocus()) << "the board left Right to the label";
    // Only keys without a modifier go to the board's handler.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Menu, Qt::Key_Left, Qt::Key_Right}));
}

// A mouse user's window stays as it is drawn: a click takes no focus, and the focus frame shows only
// once the keyboard is used, around the focused label alone.
TEST(KeyStop, TheFocusFrameShowsOnlyOnceTheKeyboardIsUsed) {
    Board b;
    b.show_active();
    b.button->setFocus();
    forms::testing::process_events();
    const QImage old = b.grab().toImage(); // the labels as they were before they were stops
    forms::key_stop_order(b.button, b.labels);
    QTest::mouseClick(b.labels[1], Qt::LeftButton, {}, QPoint(3, 3));
    forms::testing::process_events();
    EXPECT_EQ(b.clicked, std::vector<int>{1});
    EXPECT_TRUE(b.button->hasFocus()) << "a click leaves the focus where it is";
    EXPECT_EQ(b.grab().toImage(), old);
    b.labels[1]->setFocus(Qt::ActiveWindowFocusReason); // as activating a window puts the focus
    forms::testing::process_events();
    EXPECT_EQ(b.grab().toImage(), old) << "no focus frame before the keyboard is used";
    EXPECT_FALSE(forms::keyboard_cues(&b));

    // A key on the focused label (Space clicks it) shows the frame around it, and it follows the focus.
    const auto expect_frame_around = [&](const forms::Label *label) {
        forms::testing::process_events();
        const QImage framed = b.grab().toImage();
        int changed = 0;
        for (int y = 0; y < old.height(); ++y)
            for (int x = 0; x < old.width(); ++x)
                if (framed.pixel(x, y) != old.pixel(x, y)) {
                    ++changed;
                    EXPECT_TRUE(label->geometry().contains(x, y))
                        << x << "," << y << " outside the focused label";
                }
        EXPECT_GT(changed, 0) << "the focused label has a focus frame";
    };
    QTest::keyClick(b.labels[1], Qt::Key_Space);
    EXPECT_TRUE(forms::keyboard_cues(&b));
    expect_frame_around(b.labels[1]);
    QTest::keyClick(b.labels[1], Qt::Key_Right);
    expect_frame_around(b.labels[2]);
}

// A screen reader reads a label that acts as a button as a focusable button named by its caption
// (or its accessible name), whose press action clicks it; "show menu" where a right press does
// something.
TEST(KeyStop, AScreenReaderReadsAButtonWithAPressAction) {
    Board b;
    forms::key_stop_order(b.button, b.labels);
    b.labels[2]->OnMouseDown = [&](Qt::MouseButton button, int, int) {
        if (button == Qt::RightButton)
            b.clicked.push_back(-2);
    };
    b.labels[1]->setAccessibleName("Stage 2, active stage");
    b.show_active();
    using forms::testing::accessible;
    EXPECT_EQ(forms::testing::accessible_role(b.labels[0]), QAccessible::Button);
    EXPECT_EQ(forms::testing::accessible_name(b.labels[0]), "Stage 1");
    EXPECT_EQ(forms::testing::accessible_name(b.labels[1]), "Stage 2, active stage");
    QAccessibleInterface *first = accessible(b.labels[0]);
    EXPECT_TRUE(first->state().focusable);
    EXPECT_FALSE(first->state().focused);
    b.labels[0]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(first->state().focused);
    ASSERT_NE(first->actionInterface(), nullptr);
    EXPECT_FALSE(
        first->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessibleInterface *third = accessible(b.labels[2]);
    ASSERT_TRUE(
        third->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    third->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(b.clicked, (std::vector<int>{0, -2, 2}));
}

TEST(KeyStop, AFailingKeyHandlerShowsItsMessage) {
    recorder().clear();
    Board b;
    forms::key_stop_order(nullptr, b.labels);
    b.labels[0]->OnClick = [] { throw std::runtime_error("refused"); };
    b.show_active();
    b.labels[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b.labels[0], Qt::Key_Space);
    EXPECT_EQ(recorder().texts(), std::vector<QString>{"refused"});
}

// Stops made before the control they follow come after it: Tab from the control reaches the first,
// the stops in their order, then the controls after it (the chain runs round the window).
TEST(KeyStop, TheStopsComeAfterTheControlTheyFollow) {
    QWidget w;
    std::vector<forms::Label *> labels;
    for (int i = 0; i < 3; ++i)
        labels.push_back(
            new forms::Label(&w, QString("Stage %1").arg(i + 1), 10 + 70 * i, 40, forms::font("Tahoma", 11)));
    QPushButton *button = forms::button(&w, "Settings", 100, 0, 60, 20);
    auto *field = new QLineEdit(&w);
    forms::key_stop_order(button, {labels[2], labels[0], labels[1]});
    std::vector<QWidget *> chain;
    for (QWidget *x = button->nextInFocusChain(); x != button; x = x->nextInFocusChain())
        if (x != &w)
            chain.push_back(x);
    EXPECT_EQ(chain, (std::vector<QWidget *>{labels[2], labels[0], labels[1], field}));
}
