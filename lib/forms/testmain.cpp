// Test entry for window tests: a QApplication under the offscreen platform, the fonts registered,
// and the recording seam in place of real dialogs.
#include <QApplication>
#include <gtest/gtest.h>

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/deferred.h"
#include "forms/dialogs.h"
#include "forms/testing.h"

namespace {
class ClearRecorder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override {
        // Errors a paint of the last test queued are shown (and dropped) before this test starts.
        forms::testing::process_events();
        forms::deferred_user_event();
        forms::testing::recorder().clear();
    }
};
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::register_fonts();
    forms::install_accessibility();
    forms::set_seam(&forms::testing::recorder());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearRecorder);
    return RUN_ALL_TESTS();
}
