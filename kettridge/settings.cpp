/*
 * Builds the settings window from the shared internet panel and wires its controls to handlers
 * that work straight on the main window's session. Showing the window copies the preference into
 * the check box, a toggle puts it back into memory, and closing asks the main window to save.
 */
#include "kettridge/settings.h"

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/guard.h"
#include "forms/window.h"
#include "kettridge/Unit1.h"
#include "update_check/version_check.h"

namespace kettridge {

TForm3::TForm3(TForm1 &form1) : Form1(form1) {
    forms::make_secondary(this, &form1);
    setFont(forms::font("Tahoma", 11));
    const update_check::InternetSettings panel = update_check::internet_settings_panel(this, 8, 8);
    Panel1 = panel.Panel1;
    Label1 = panel.Label1;
    cb_checkUpdates = panel.cb_checkUpdates;
    btn_downloadNewVersion = panel.btn_downloadNewVersion;
    forms::place_window(this, 470, 281, 199, 205);
    forms::fix_client_size(this, 199, 205);

    forms::on(cb_checkUpdates, &QCheckBox::toggled, this, [this] { cb_checkUpdatesClick(); });
    forms::on(btn_downloadNewVersion, &QPushButton::clicked, this, [this] { btn_downloadNewVersionClick(); });
    forms::on_show(this, [this] { FormShow(); });
    forms::on_close(this, [this] { FormClose(); });
    forms::guard([this] { FormCreate(); });
}

void TForm3::FormCreate() {
    setWindowTitle("Settings:");
}

void TForm3::FormShow() {
    forms::show_checked(cb_checkUpdates, Form1.session.data.checkUpdates);
    btn_downloadNewVersion->setEnabled(Form1.updateAvailable);
}

void TForm3::cb_checkUpdatesClick() {
    // Changes memory alone; from here Session::unsaved() is true if the value differs from what
    // was last read or written.
    Form1.session.data.checkUpdates = cb_checkUpdates->isChecked();
}

void TForm3::btn_downloadNewVersionClick() {
    update_check::download_new_version(Form1.update_params());
}

void TForm3::FormClose() {
    // An exception from this save leaves through the close handler registered in the constructor.
    Form1.save_data();
}

} // namespace kettridge
