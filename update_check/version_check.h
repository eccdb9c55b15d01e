#pragma once
// The version check's two operations as the programs call them: the start-up check with its boxes
// shown through the forms layer, and the "Download new version" action. Each program holds its own
// s_ver (in the parameters it passes) and updateAvailable flag. Also the "Internet settings:" panel
// that the settings windows of sorvane and kettridge show.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "update_check/update_check.h"

namespace update_check {

// Asks the update site once for the published version (no request when no site is configured). A
// different version shows "New version is available..." and sets updateAvailable, which this never
// clears. A failure is shown in its box and ends only the check: this returns normally and the
// start-up goes on.
void startup_check(const UpdateParams &params, bool &updateAvailable);
// "Download new version": hands the download address to the browser (nothing without a site).
void download_new_version(const UpdateParams &params);

// The "Internet settings:" panel: a raised panel of 185 x 73 at (left, top) on parent, holding the
// caption "Internet settings:" at (40, 2) in Tahoma 9 pt bold underlined, the check box "Check for
// updates on startup" at (10, 22), 165 x 17, and the button "Download new version" at (10, 45),
// 159 x 20, disabled until the window enables it. Made in this order (the tab order).
struct InternetSettings {
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *cb_checkUpdates = nullptr;
    QPushButton *btn_downloadNewVersion = nullptr;
};
InternetSettings internet_settings_panel(QWidget *parent, int left = 8, int top = 8);

// The 9 pt bold underlined Tahoma of the settings windows' panel captions ("Internet settings:", "Data:").
QFont panel_caption_font();

} // namespace update_check
