// Track bar and picture buttons with the suite's glyphs.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "forms/controls.h"
#include "forms/guard.h"
#include "forms/testing.h"

namespace {

TEST(Controls, TrackBarRangeAndPosition) {
    QWidget w;
    // The arguments are the minimum, maximum and position, then left, top, width and height.
    QSlider *bar = forms::track_bar(&w, 0, 30, 20, 10, 100, 150, 45);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 30);
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(bar->geometry(), QRect(10, 100, 150, 45));
    // Starts outside the bar's range, so a handler that did not run could not be mistaken for one
    // that saw a real position.
    int seen = -1;
    forms::on(bar, &QSlider::valueChanged, &w, [&](int v) { seen = v; });
    bar->setValue(30);
    EXPECT_EQ(seen, 30);
}

TEST(Controls, GlyphsAreGreenShapesOnATransparentPicture) {
    // Each glyph has to be 23 by 23 pixels, clear at its corner, and hold more than 20 solid green
    // pixels out of 529.
    for (forms::Glyph g : {forms::Glyph::ArrowLeft, forms::Glyph::ArrowRight, forms::Glyph::ArrowsUpDown,
                           forms::Glyph::CheckMark, forms::Glyph::Cross}) {
        const QImage img = forms::glyph(g).toImage();
        ASSERT_EQ(img.size(), QSize(23, 23));
        EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0) << int(g);
        int green = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 23; ++x) {
                const QColor c = img.pixelColor(x, y);
                // Full opacity leaves out the half-transparent pixels of smoothed edges, so only
                // the body of the shape is counted.
                green += c.alpha() == 255 && c.green() > 100 && c.red() < 60;
            }
        EXPECT_GT(green, 20) << int(g);
    }
    // The left arrow points left: more of it in the left third's middle row than the right arrow has.
    const QImage left = forms::glyph(forms::Glyph::ArrowLeft).toImage();
    const QImage right = forms::glyph(forms::Glyph::ArrowRight).toImage();
    // Row 11 is the middle of rows 0 to 22, where the left arrow has its tip.
    EXPECT_GT(left.pixelColor(4, 11).alpha(), 200);
    // Row 4 is well off the middle, where the right arrow leaves the left side clear. Column 18
    // below mirrors column 4, since 22 - 4 = 18.
    EXPECT_LT(right.pixelColor(4, 4).alpha(), 50);
    EXPECT_GT(right.pixelColor(18, 11).alpha(), 200);
}

TEST(Controls, PictureButtonShowsOnlyItsPicture) {
    QWidget w;
    QPushButton *b = forms::picture_button(&w, forms::glyph(forms::Glyph::CheckMark), 3, 4, 30, 28);
    EXPECT_EQ(b->geometry(), QRect(3, 4, 30, 28));
    EXPECT_TRUE(b->text().isEmpty());
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(b->iconSize(), QSize(23, 23));
}

} // namespace

namespace {

// Return or Enter on a focused button presses it, as Space does; a field's Return presses its
// window's default button only (press_on_return).
TEST(Controls, ReturnOnAFocusedButtonPressesIt) {
    QWidget w;
    QPushButton *run = forms::button(&w, "Run", 0, 0, 60, 20);
    QPushButton *picture = forms::picture_button(&w, forms::glyph(forms::Glyph::CheckMark), 0, 30, 30, 28);
    // Separate counters show that a key pressed on one button does not set off the other.
    int runs = 0, pictures = 0;
    forms::on(run, &QPushButton::clicked, &w, [&] { ++runs; });
    forms::on(picture, &QPushButton::clicked, &w, [&] { ++pictures; });
    w.show();
    QTest::keyClick(run, Qt::Key_Return);
    // The keypad's Enter is a different key code from Return and arrives with the keypad modifier,
    // so a check for no modifiers at all would miss it.
    QTest::keyClick(run, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(picture, Qt::Key_Return);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(pictures, 1);
    QTest::keyClick(run, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(runs, 2) << "Ctrl+Return is not a press";
    // Disabled after it has worked, so the unchanged count comes from its state and not from a
    // missing connection.
    run->setEnabled(false);
    QTest::keyClick(run, Qt::Key_Return);
    EXPECT_EQ(runs, 2) << "a disabled button takes no press";
}

} // namespace
