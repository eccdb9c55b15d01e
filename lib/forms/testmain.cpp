// Test entry for window tests: a QApplication under the offscreen platform, the fonts registered,
// and the recording seam in place of real dialogs.
#include <QApplication>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/testing.h"

namespace {
class ClearRecorder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override {
        // Errors a paint of the last test queued are shown (and dropped) before this test starts.
        forms::testing::process_events();
        forms::user_event();
        forms::testing::recorder().clear();
    }
};
} // namespace

int main(int argc, char **argv) {
    // The offscreen platform's one screen: a desktop's 1920 x 1080, on which every window fits at
    // its designed place, unless NINEFOLD_TEST_SCREEN gives another size ("1600x1200", in the
    // screen's device pixels; QT_SCALE_FACTOR divides them).
    QTemporaryFile screens;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QByteArray size = qEnvironmentVariableIsEmpty("NINEFOLD_TEST_SCREEN")
                                    ? QByteArray("1920x1080")
                                    : qgetenv("NINEFOLD_TEST_SCREEN");
        const QList<QByteArray> wh = size.split('x');
        if (wh.size() != 2 || !screens.open())
            qFatal("NINEFOLD_TEST_SCREEN: a size such as 1600x1200, and a temporary file for it");
        screens.write(R"({"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": )" + wh[0] +
                      R"(, "height": )" + wh[1] + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    QApplication app(argc, argv);
    forms::register_fonts();
    forms::install_accessibility();
    forms::set_seam(&forms::testing::recorder());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearRecorder);
    return RUN_ALL_TESTS();
}
