/*
 * Builds the settings window and carries values between its controls and the board window's
 * session. Showing it fills the controls from form1_, using a control changes only memory, and
 * closing it writes the files. A session end with the window still open takes the same writing
 * path as a close, but hands the notes back instead of showing them.
 */
#include "sorvane/settings.h"

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/memo.h"
#include "forms/session_end.h"
#include "forms/window.h"
#include "sorvane/Unit1.h"

namespace sorvane {

TForm3::TForm3(TForm1 &form1) : form1_(form1) {
    forms::make_secondary(this, &form1);
    forms::place_window(this, 439, 274, 340, 205);
    setFont(forms::font(QStringLiteral("Tahoma"), 11));

    const update_check::InternetSettings internet = update_check::internet_settings_panel(this, 8, 8);
    Panel1 = internet.Panel1;
    Label1 = internet.Label1;
    cb_checkUpdates = internet.cb_checkUpdates;
    btn_downloadNewVersion = internet.btn_downloadNewVersion;

    Panel3 = forms::panel(this, 199, 8, 142, 189);
    Label6 = forms::auto_label(Panel3, QStringLiteral("Data:"), 55, 2, update_check::panel_caption_font());
    forms::group_by(Panel3, Label6);
    Label7 = forms::auto_label(Panel3, QStringLiteral("Symbol management:"), 10, 22, font());
    Memo1 = forms::memo(Panel3, 10, 41, 113, 107);
    btn_saveSymbolList = forms::button(Panel3, QStringLiteral("Save"), 30, 154, 75, 25);
    forms::name_by(Memo1, Label7);

    forms::on(cb_checkUpdates, &QCheckBox::toggled, this, [this] { cb_checkUpdatesClick(); });
    forms::on(btn_downloadNewVersion, &QPushButton::clicked, this, [this] { btn_downloadNewVersionClick(); });
    forms::on(btn_saveSymbolList, &QPushButton::clicked, this, [this] { btn_saveSymbolListClick(); });
    forms::on_show(this, [this] { FormShow(); });
    forms::on_close(this, [this] { FormClose(); });
    // Ended another way with the window open: what its close writes.
    forms::on_session_end(this, [this] { return isVisible() ? write_settings() : std::string(); });
    FormCreate();
}

void TForm3::FormCreate() {
    setWindowTitle(QString::fromStdString(form1_.session.settings_caption()));
}

// Runs at every show, so text typed into Memo1 but not saved before the last close is replaced by
// the board's current list.
void TForm3::FormShow() {
    std::vector<std::string> list;
    for (const QString &s : form1_.symbols())
        list.push_back(s.toStdString());
    forms::set_memo_lines(Memo1, list);
    forms::show_checked(cb_checkUpdates, form1_.session.checkUpdates);
    btn_downloadNewVersion->setEnabled(form1_.updateAvailable);
}

// Changes the session's flag only; settings.sorv follows at the close.
void TForm3::cb_checkUpdatesClick() {
    form1_.session.checkUpdates = cb_checkUpdates->isChecked();
}

void TForm3::btn_saveSymbolListClick() {
    QStringList list;
    for (const std::string &s : forms::memo_lines(Memo1))
        list << QString::fromStdString(s);
    form1_.ComboBox1->setItems(list);
    // Without this mark, a list whose file was not read at start-up would stay out of symbols.sorv
    // at the close.
    form1_.session.symbol_list_saved();
    forms::show_message(QStringLiteral("Saved"));
}

void TForm3::btn_downloadNewVersionClick() {
    update_check::download_new_version(form1_.update_params());
}

void TForm3::FormClose() {
    save_settings();
}

void TForm3::save_settings() {
    if (const std::string notes = write_settings(); !notes.empty())
        forms::show_message(notes);
}

// Takes the list from the board window, not from Memo1: if NOK is typed under EUR and "Save" is
// not pressed, NOK does not reach the file. A textfile::Error from the session passes through to
// the caller.
std::string TForm3::write_settings() {
    std::vector<std::string> list;
    for (const QString &s : form1_.symbols())
        list.push_back(s.toStdString());
    return form1_.session.save_settings(list);
}

} // namespace sorvane
