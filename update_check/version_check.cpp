/*
 * Gives the programs a start-up check that cannot stop the start, a download command, and the
 * settings panel that goes with both.
 */
#include "update_check/version_check.h"

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/guard.h"
#include "update_check/update_forms.h"

namespace update_check {

void startup_check(const UpdateParams &params, bool &updateAvailable) {
    // A failure of any kind is shown and ends only the check: the start-up goes on.
    forms::guard([&] {
        if (check_updates_forms(params))
            updateAvailable = true;
    });
}

// Catches nothing itself: when no opener can be started the error passes through, so callers need
// a handler such as forms::guard.
void download_new_version(const UpdateParams &params) {
    ShellOpen(update_check::download_address(params), "");
}

QFont panel_caption_font() {
    return forms::font("Tahoma", 12, forms::Bold | forms::Underline);
}

InternetSettings internet_settings_panel(QWidget *parent, int left, int top) {
    InternetSettings s;
    // Created first because the other controls are its children and are placed relative to it.
    s.Panel1 = forms::panel(parent, left, top, 185, 73);
    s.Label1 = forms::auto_label(s.Panel1, "Internet settings:", 40, 2, panel_caption_font());
    forms::group_by(s.Panel1, s.Label1);
    s.cb_checkUpdates = forms::check_box(s.Panel1, "Check for updates on startup", 10, 22, 165, 17);
    s.btn_downloadNewVersion = forms::button(s.Panel1, "Download new version", 10, 45, 159, 20);
    // The button starts disabled; the returned struct hands it to the caller, who can enable it.
    s.btn_downloadNewVersion->setEnabled(false);
    return s;
}

} // namespace update_check
