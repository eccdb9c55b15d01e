// The painted boards on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2, set before the
// application starts): their bitmaps have the screen's pixels, a line one pixel wide is two device
// pixels wide at twice its position, and curves are drawn in device pixels, not as 2 x 2 blocks of a
// picture painted at 1x and blown up.
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/tests/test_support.h"
#include "forms/board.h"
#include "forms/testing.h"
#include "kettridge/Unit1.h"
#include "kettridge/settings.h"
#include "sorvane/Unit1.h"
#include "sorvane/Unit2.h"
#include "sorvane/settings.h"
#include "testing/files.h"

namespace {

// Before main, so before the application object reads it.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

namespace cv = canvas;
namespace fs = std::filesystem;

QRgb px(const QImage &image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// The pixels that differ from their partner in the 2 x 2 block they lie in: none in a picture
// painted at 1x and drawn at twice its size.
int finer_than_blocks(const QImage &image) {
    int n = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb c = px(image, x, y);
            if (px(image, x + 1, y) != c || px(image, x, y + 1) != c || px(image, x + 1, y + 1) != c)
                ++n;
        }
    return n;
}

// What the control shows, as the screen gets it.
QImage shown(QWidget *w) {
    return w->grab().toImage();
}

TEST(HighDensity, TheScreenHasTwoDevicePixelsToAPixel) {
    ASSERT_TRUE(kScaled);
    QWidget w;
    w.show();
    EXPECT_EQ(w.devicePixelRatio(), 2.0);
}

TEST(HighDensity, TheImageControlPaintsAtTheScreensPixels) {
    QWidget window;
    window.resize(120, 80);
    forms::Image image(&window, 0, 0, 100, 60);
    window.show();
    forms::testing::process_events();
    cv::Canvas c;
    c.setPen(cv::rgb(200, 0, 0));
    c.hline(10, 90, 10); // a row at y = 10 from x = 10 to 89
    c.vline(5, 20, 50);  // a column at x = 5
    c.setPen(cv::rgb(0, 0, 200));
    c.ellipse({40, 15, 80, 55});
    image.paint(c.ops());
    forms::testing::process_events();

    const QImage &bitmap = image.bitmap();
    EXPECT_EQ(bitmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(bitmap.size(), QSize(200, 120));
    const QImage seen = shown(&image);
    ASSERT_EQ(seen.size(), QSize(200, 120));
    for (const QImage *img : {&bitmap, &seen}) {
        // The row: device rows 20 and 21, device columns 20 to 179.
        EXPECT_EQ(px(*img, 100, 19), 0xFFFFFFu);
        EXPECT_EQ(px(*img, 100, 20), 0xC80000u);
        EXPECT_EQ(px(*img, 100, 21), 0xC80000u);
        EXPECT_EQ(px(*img, 100, 22), 0xFFFFFFu);
        EXPECT_EQ(px(*img, 19, 20), 0xFFFFFFu);
        EXPECT_EQ(px(*img, 20, 20), 0xC80000u);
        EXPECT_EQ(px(*img, 179, 21), 0xC80000u);
        EXPECT_EQ(px(*img, 180, 21), 0xFFFFFFu);
        // The column: device columns 10 and 11.
        EXPECT_EQ(px(*img, 9, 60), 0xFFFFFFu);
        EXPECT_EQ(px(*img, 10, 60), 0xC80000u);
        EXPECT_EQ(px(*img, 11, 60), 0xC80000u);
        EXPECT_EQ(px(*img, 12, 60), 0xFFFFFFu);
        // The ellipse's left edge stands at x = 40, two device pixels wide, at its middle height.
        EXPECT_EQ(px(*img, 79, 70), 0xFFFFFFu);
        EXPECT_EQ(px(*img, 80, 70), 0x0000C8u);
        EXPECT_EQ(px(*img, 81, 70), 0x0000C8u);
        EXPECT_EQ(px(*img, 82, 70), 0xFFFFFFu);
        EXPECT_GT(finer_than_blocks(*img), 0) << "the curve has device-pixel steps";
    }
}

// Each board starts in a fresh current folder with its own config home (no update site).
class Boards : public ::testing::Test {
  protected:
    ninefold::testing::CurrentTempDir dir;
    common_test::ScopedEnv xdg{"XDG_CONFIG_HOME", dir.file("config")};
    Boards() {
        fs::create_directories(dir.path() / "config" / "ninefold");
        ninefold::testing::write_file(dir.path() / "config" / "ninefold" / "update-site", "\n");
        fs::create_directory(dir.path() / "data");
    }
    ~Boards() override { forms::testing::recorder().clear(); }
};

TEST_F(Boards, SorvanesCircleAndOctagonsAreDrawnAtTheScreensPixels) {
    sorvane::TForm1 f1;
    sorvane::TForm2 f2(f1);
    sorvane::TForm3 f3(f1);
    f1.Form2 = &f2;
    f1.Form3 = &f3;
    f1.show();
    forms::testing::process_events();
    const QImage &bitmap = f1.image_bg->bitmap();
    EXPECT_EQ(bitmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(bitmap.size(), f1.image_bg->size() * 2);
    EXPECT_GT(finer_than_blocks(shown(f1.image_bg)), 0);
}

TEST_F(Boards, KettridgesArcIsDrawnAtTheScreensPixels) {
    auto f1 = std::make_unique<kettridge::TForm1>();
    kettridge::TForm3 f3(*f1);
    f1->Form3 = &f3;
    f1->show();
    forms::testing::process_events();
    const QImage &bitmap = f1->Image1->bitmap();
    EXPECT_EQ(bitmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(bitmap.size(), f1->Image1->size() * 2);
    EXPECT_GT(finer_than_blocks(shown(f1->Image1)), 0);
    f1->session.data = {}; // nothing to ask about when the window goes
}

} // namespace
