// The application's style: the pictures of the extension buttons are the base style's own, asked of
// it when first drawn (not when a menu bar is made), in the direction they were asked for.
#include <QIcon>
#include <QImage>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>

#include "forms/style.h"

namespace {

// Fusion, counting the extension pictures asked of it.
class Counting : public QProxyStyle {
  public:
    Counting() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override {
        // Other pictures go through uncounted, so asked tells only of the two extension buttons.
        if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
            ++asked;
            // Without an option the direction is noted as automatic, the same as before any
            // request.
            direction = option ? option->direction : Qt::LayoutDirectionAuto;
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    // The picture as Fusion makes it, without counting.
    QIcon own(StandardPixmap icon, Qt::LayoutDirection d) const {
        QStyleOption option;
        option.direction = d;
        // The qualified call passes by the override above, so fetching a picture to compare with
        // leaves asked and direction as they were.
        return QProxyStyle::standardIcon(icon, &option, nullptr);
    }
    mutable int asked = 0;
    mutable Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

// Both pictures are brought to one pixel format, since QImage's == also compares formats; the
// ratio is carried over for a check of its own.
QImage picture(const QIcon &icon, QSize size, qreal ratio) {
    const QPixmap pm = icon.pixmap(size, ratio);
    QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    img.setDevicePixelRatio(pm.devicePixelRatio());
    return img;
}

TEST(Style, ExtensionPicturesAreTheBaseStylesAskedForWhenFirstDrawn) {
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        // A new base for each picture, so its count starts from 0.
        auto *base = new Counting;
        forms::Style style(base);
        const QIcon icon = style.standardIcon(which);
        EXPECT_EQ(base->asked, 0) << "made without its picture";
        EXPECT_FALSE(icon.isNull());

        const QIcon own = base->own(which, Qt::LeftToRight);
        // Four sizes at two ratios make eight drawings, of which only the first may reach the
        // counted standardIcon.
        for (const QSize size : {QSize(16, 10), QSize(32, 20), QSize(10, 20), QSize(8, 5)})
            for (const qreal ratio : {1.0, 2.0}) {
                const QImage got = picture(icon, size, ratio), want = picture(own, size, ratio);
                EXPECT_EQ(got, want) << which << " at " << size.width() << " x " << size.height() << ", "
                                     << ratio;
                EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio());
            }
        EXPECT_EQ(icon.availableSizes(), own.availableSizes());
        EXPECT_EQ(base->asked, 1) << "asked for once, then kept";
    }
}

TEST(Style, ExtensionPicturesKeepTheDirectionTheyWereAskedFor) {
    auto *base = new Counting;
    forms::Style style(base);
    const auto which = QStyle::SP_ToolBarHorizontalExtensionButton;
    QStyleOption rtl;
    rtl.direction = Qt::RightToLeft;
    const QIcon icon = style.standardIcon(which, &rtl);
    // Drawing comes before the check of direction, which base notes only when it is asked for the
    // picture.
    const QImage got = picture(icon, QSize(16, 10), 1.0);
    EXPECT_EQ(base->direction, Qt::RightToLeft);
    EXPECT_EQ(got, picture(base->own(which, Qt::RightToLeft), QSize(16, 10), 1.0));
    // Without this, a base that drew both directions alike would let the check above pass even
    // with the direction lost.
    EXPECT_NE(got, picture(base->own(which, Qt::LeftToRight), QSize(16, 10), 1.0))
        << "the picture is mirrored";
}

} // namespace
