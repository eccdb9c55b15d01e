// The windows on a scaled screen (QT_SCALE_FACTOR, 2 or 1.5 as this program is built, set before the
// application starts) of 800 x 600 pixels to the program (1600 x 1200 device pixels at 2): the boards'
// bitmaps have the screen's pixels, a line one pixel wide is two device pixels wide at twice its
// position at 2, curves are drawn in device pixels, antialiased with an even stroke, not as 2 x 2
// blocks of a picture painted at 1x and blown up; marrowby's marker is one straight column; and the
// windows designed for a larger screen are moved onto this one.
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "dallowen/profile.h"
#include "forms/image.h"
#include "forms/testing.h"
#include "kettridge/Unit1.h"
#include "kettridge/draw_board.h"
#include "kettridge/settings.h"
#include "marrowby/Unit1.h"
#include "oxbrind/profile.h"
#include "scoregrid/Unit1.h"
#include "scoregrid/settings.h"
#include "sorvane/Unit1.h"
#include "sorvane/Unit2.h"
#include "sorvane/settings.h"
#include "testing/files.h"
#include "update_check/tests/support.h"

namespace {

constexpr double kScale = NINEFOLD_TEST_SCALE;
// Before main, so before the application object reads them: the scale, and a screen of 800 x 600
// pixels at that scale.
const bool kScaled = qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale)) &&
                     qputenv("NINEFOLD_TEST_SCREEN", QByteArray::number(int(800 * kScale)) + "x" +
                                                         QByteArray::number(int(600 * kScale)));

namespace cv = canvas;
namespace fs = std::filesystem;

QSize device_size(QSize size) {
    return QSize(int(std::ceil(size.width() * kScale)), int(std::ceil(size.height() * kScale)));
}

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

// Within a few steps of a colour (an antialiased curve's pixel where it covers almost all or none).
bool near(QRgb seen, QRgb colour) {
    return std::abs(qRed(seen) - qRed(colour)) <= 12 && std::abs(qGreen(seen) - qGreen(colour)) <= 12 &&
           std::abs(qBlue(seen) - qBlue(colour)) <= 12;
}

// A stroke crossed along one row (or column) of device pixels: how many pixels of the pen it adds up
// to (each pixel counted by how far it has gone from the ground towards the pen), where its middle
// lies, and how many pixels are partly covered.
struct Crossing {
    double ink = 0, middle = 0;
    int partly = 0;
};
Crossing cross(const QImage &image, bool alongRow, int at, int from, int to, QRgb ground, QRgb pen) {
    // The channel in which the pen stands farthest from the ground.
    const int channels[3][2] = {
        {qRed(ground), qRed(pen)}, {qGreen(ground), qGreen(pen)}, {qBlue(ground), qBlue(pen)}};
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(channels[i][0] - channels[i][1]) > std::abs(channels[k][0] - channels[k][1]))
            k = i;
    Crossing c;
    double weighted = 0;
    for (int i = from; i <= to; ++i) {
        const QRgb p = alongRow ? image.pixel(i, at) : image.pixel(at, i);
        const int v = k == 0 ? qRed(p) : k == 1 ? qGreen(p) : qBlue(p);
        const double t = std::clamp(double(v - channels[k][0]) / (channels[k][1] - channels[k][0]), 0.0, 1.0);
        c.ink += t;
        weighted += t * (i + 0.5);
        c.partly += t > 0.1 && t < 0.9;
    }
    c.middle = c.ink > 0 ? weighted / c.ink : 0;
    return c;
}

// Crosses a one-pixel circle of centre (cx, cy) and radius r (in pixels, its stroke's middle) along
// device rows (or columns) at offsets of 0.3 r to 0.6 r from its centre, on the side `sign` gives:
// each crossing holds the pen's width times the scale, divided by the cosine of the stroke's slant
// there, and lies where the circle does; and the stroke is antialiased.
void expect_an_even_stroke(const QImage &image, bool alongRows, double cx, double cy, double r, int sign,
                           QRgb pen, const std::string &what) {
    const double c1 = alongRows ? cy : cx, c2 = alongRows ? cx : cy; // across and along the rows
    int partly = 0, crossed = 0;
    for (int d = int(std::ceil((c1 + 0.3 * r) * kScale)); d < (c1 + 0.6 * r) * kScale; ++d) {
        const double offset = (d + 0.5) / kScale - c1; // the crossing's offset from the centre, in pixels
        const double slant = std::sqrt(1 - offset * offset / (r * r));
        const double at = c2 + sign * r * slant; // where the stroke's middle crosses, in pixels
        const int from = int(std::floor((at - 4) * kScale)), to = int(std::ceil((at + 4) * kScale));
        const QRgb ground =
            alongRows ? image.pixel(sign > 0 ? from : to, d) : image.pixel(d, sign > 0 ? from : to);
        const Crossing c = cross(image, alongRows, d, from, to, ground, pen);
        EXPECT_NEAR(c.ink, kScale / slant, 0.3) << what << ": the stroke at device " << d;
        EXPECT_NEAR(c.middle, at * kScale, 0.3) << what << ": the stroke's place at device " << d;
        partly += c.partly;
        ++crossed;
    }
    EXPECT_GT(crossed, 10) << what;
    EXPECT_GT(partly, crossed / 2) << what << ": antialiased";
}

// What the control shows, as the screen gets it.
QImage shown(QWidget *w) {
    return w->grab().toImage();
}

TEST(HighDensity, TheScreenHasTheScaleAsItsDevicePixelRatio) {
    ASSERT_TRUE(kScaled);
    QWidget w;
    w.show();
    EXPECT_EQ(w.devicePixelRatio(), kScale);
    EXPECT_EQ(w.screen()->availableGeometry(), QRect(0, 0, 800, 600));
}

TEST(HighDensity, TheImageControlPaintsAtTheScreensPixels) {
    if (kScale != 2)
        GTEST_SKIP() << "the device pixels worked out for a scale of 2";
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
        // The ellipse's left edge stands at x = 40, two device pixels wide, at its middle height
        // (antialiased: the pixels beside it are touched a little where the curve bends away).
        EXPECT_TRUE(near(px(*img, 79, 70), 0xFFFFFFu));
        EXPECT_TRUE(near(px(*img, 80, 70), 0x0000C8u));
        EXPECT_TRUE(near(px(*img, 81, 70), 0x0000C8u));
        EXPECT_TRUE(near(px(*img, 82, 70), 0xFFFFFFu));
        EXPECT_GT(finer_than_blocks(*img), 0) << "the curve has device-pixel steps";
    }
}

// A circle and a half circle, each a one-pixel pen's outline of a box from 20 to 180: on the
// scaled screen their strokes are antialiased, as wide all round as the pen at the scale, and stand
// where they stand at 1 x (their middle through the middle of the box's edge pixels); at 1 x each
// pixel is the pen's or untouched.
TEST(HighDensity, CurvesAreAntialiasedWithAnEvenStroke) {
    cv::Canvas c;
    c.ellipse({20, 20, 180, 180});
    c.arc({20, 220, 180, 380}, {20, 300}, {180, 300}); // the lower half, left to right
    const QImage image = forms::render(c.ops(), 200, 400, kScale);
    // The stroke's middle: centre (100, 100) and (100, 300), radius 79.5.
    for (int sign : {-1, 1}) {
        expect_an_even_stroke(image, true, 100, 100, 79.5, sign, 0x000000, "circle, rows");
        expect_an_even_stroke(image, false, 100, 100, 79.5, sign, 0x000000, "circle, columns");
    }
    expect_an_even_stroke(image, false, 100, 300, 79.5, 1, 0x000000, "half circle, columns");

    const QImage plain = forms::render(c.ops(), 200, 400, 1);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            ASSERT_TRUE(px(plain, x, y) == 0xFFFFFFu || px(plain, x, y) == 0u) << x << ", " << y;
}

// Each board starts in a fresh current folder with its own config home (no update site).
class Boards : public ::testing::Test {
  protected:
    ninefold::testing::CurrentTempDir dir;
    update_check::testing::ScopedEnv xdg{"XDG_CONFIG_HOME", dir.file("config")};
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
    EXPECT_EQ(bitmap.devicePixelRatio(), kScale);
    EXPECT_EQ(bitmap.size(), device_size(f1.image_bg->size()));
    if (kScale == 2) {
        EXPECT_GT(finer_than_blocks(shown(f1.image_bg)), 0);
    }
    // The circle in grey over rows of one colour each: antialiased, its stroke even.
    const sorvane::Geometry g = sorvane::Geometry::of(f1.image_bg->width(), f1.image_bg->height());
    for (int sign : {-1, 1})
        expect_an_even_stroke(bitmap, true, g.cx, g.cy, g.R - 0.5, sign, 0x808080, "sorvane's circle");
}

TEST_F(Boards, KettridgesArcIsDrawnAtTheScreensPixels) {
    auto f1 = std::make_unique<kettridge::TForm1>();
    kettridge::TForm3 f3(*f1);
    f1->Form3 = &f3;
    f1->show();
    forms::testing::process_events();
    const QImage &bitmap = f1->Image1->bitmap();
    EXPECT_EQ(bitmap.devicePixelRatio(), kScale);
    EXPECT_EQ(bitmap.size(), device_size(f1->Image1->size()));
    if (kScale == 2) {
        EXPECT_GT(finer_than_blocks(shown(f1->Image1)), 0);
    }
    // The half circle in black over columns of one colour each, crossed down the columns of its
    // lower part (right of the neutral state's tick, left of the next state's).
    const kettridge::Geometry g = kettridge::geometry(f1->Image1->width(), f1->Image1->height());
    // Its box reaches a pixel further right and down than the circle's R: its middle's centre is
    // (cx + 0.5, cy + 0.5), its radius R.
    const double cx = g.cx + 0.5, cy = g.cy + 0.5, r = g.R;
    int partly = 0;
    for (int d = int(std::ceil((cx + 0.15 * r) * kScale)); d < (cx + 0.35 * r) * kScale; ++d) {
        const double offset = (d + 0.5) / kScale - cx;
        const double slant = std::sqrt(1 - offset * offset / (r * r));
        const double at = cy + r * slant;
        const int from = int(std::floor((at - 4) * kScale)), to = int(std::ceil((at + 4) * kScale));
        const Crossing c = cross(bitmap, false, d, from, to, bitmap.pixel(d, from), 0x000000);
        EXPECT_NEAR(c.ink, kScale / slant, 0.3) << "kettridge's arc at device column " << d;
        EXPECT_NEAR(c.middle, at * kScale, 0.3) << "kettridge's arc at device column " << d;
        partly += c.partly;
    }
    EXPECT_GT(partly, 5) << "antialiased";
    f1->session.data = {}; // nothing to ask about when the window goes
}

// marrowby's marker stands in one column of device pixels over the whole plot, for every streak.
TEST_F(Boards, MarrowbysMarkerIsStraight) {
    marrowby::TForm1 f;
    f.CheckBox1->setChecked(false);
    f.show();
    forms::testing::process_events();
    for (int s = 0; s <= 27; ++s) {
        f.Edit1->setText(QString::number(s));
        f.Button1->click();
        const QImage img = f.grab().toImage();
        std::set<int> columns;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80)
                    columns.insert(x);
            }
        EXPECT_EQ(columns.size(), 1u)
            << "streak " << s << ": red in columns " << ::testing::PrintToString(columns);
    }
}

// The boards and score grids, designed for a larger screen, open where they fit this one: their
// frames inside the screen's work area, their client areas at their designed sizes.
TEST_F(Boards, TheWindowsOpenOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto expect_on_screen = [&](QWidget *w, QSize designed, const std::string &what) {
        w->show();
        forms::testing::process_events();
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << what << " at " << w->frameGeometry().x() << ", " << w->frameGeometry().y() << ", "
            << w->frameGeometry().width() << " x " << w->frameGeometry().height();
        EXPECT_EQ(w->size(), designed) << what;
        w->hide();
    };
    {
        sorvane::TForm1 f1;
        sorvane::TForm2 f2(f1);
        sorvane::TForm3 f3(f1);
        f1.Form2 = &f2;
        f1.Form3 = &f3;
        expect_on_screen(&f1, QSize(774, 485), "sorvane");
        expect_on_screen(&f2, QSize(360, 246), "sorvane's notes");
        expect_on_screen(&f3, QSize(340, 205), "sorvane's settings");
    }
    {
        auto f1 = std::make_unique<kettridge::TForm1>();
        kettridge::TForm3 f3(*f1);
        f1->Form3 = &f3;
        expect_on_screen(f1.get(), QSize(641, 333 + f1->menuBar()->sizeHint().height()), "kettridge");
        expect_on_screen(&f3, QSize(199, 205), "kettridge's settings");
        f1->session.data = {};
    }
    for (const scoregrid::Profile *profile : {&oxbrind::profile(), &dallowen::profile()}) {
        scoregrid::Windows windows(*profile);
        expect_on_screen(windows.Form1.get(), QSize(785, 467 + windows.Form1->menuBar()->sizeHint().height()),
                         profile->title);
        expect_on_screen(windows.Form2, QSize(383, 253), profile->title + "'s settings");
    }
}

} // namespace
