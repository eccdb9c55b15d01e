/*
 * Builds the settings window and turns its check boxes and buttons into changes of the main
 * window's session. The window keeps no settings of its own: it reads and writes vars.settings
 * through main_, so the main window has to outlive it. Each handler first tells the session which
 * settings the user touched, then changes the values. The geometry handlers also change the
 * session's table and have the main window refresh its grid. Nothing is written to disk here;
 * Session::close saves the values.
 */
#include "scoregrid/settings.h"

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/window.h"
#include "scoregrid/Unit1.h"

#include <utility>

namespace scoregrid {

// The session needs its titles and settings before this runs, because FormCreate, called at the
// end, shows them. Settings loaded later would not reach the check boxes, as nothing else here
// copies them into the window.
TForm2::TForm2(TForm1 &main) : main_(main) {
    forms::make_secondary(this, &main);
    const QFont tahoma = forms::font("Tahoma", 11);
    const QFont heading = forms::font("Tahoma", 12, forms::Bold);
    setFont(tahoma);
    forms::place_window(this, 342, 177, 383, 253);
    // The same 383 by 253 as in place_window. The panels are laid out for it: Panel1 spans x 8 to
    // 185, Panel2 starts at 191 and ends at 376, which leaves 7 pixels at the right edge.
    forms::fix_client_size(this, 383, 253);

    // Created in tab order: top to bottom within each panel.
    Panel1 = forms::panel(this, 8, 8, 177, 233);
    Label1 = forms::auto_label(Panel1, "Table settings:", 40, 2, heading);
    forms::group_by(Panel1, Label1);
    cb_saveOnAppClose = forms::check_box(Panel1, "Save data on app close", 8, 22, 137);
    cb_loadOnStartup = forms::check_box(Panel1, "Load data on startup", 8, 42, 137);
    Label2 = forms::auto_label(Panel1, "Pair columns width", 8, 70, tahoma);
    btn_pairColWidthPlus = forms::button(Panel1, "+", 110, 68, 20, 18);
    btn_pairColWidthMinus = forms::button(Panel1, "-", 140, 68, 20, 18);
    Label3 = forms::auto_label(Panel1, "Rows height", 8, 95, tahoma);
    btn_rowHeightsPlus = forms::button(Panel1, "+", 110, 92, 20, 18);
    btn_rowHeightsMinus = forms::button(Panel1, "-", 140, 92, 20, 18);
    Label4 = forms::auto_label(Panel1, "1st col. width:", 8, 120, tahoma);
    btn_1stColWidthPlus = forms::button(Panel1, "+", 110, 118, 20, 18);
    btn_1stColWidthMinus = forms::button(Panel1, "-", 140, 118, 20, 18);
    Label5 = forms::auto_label(Panel1, "2nd col. width:", 8, 145, tahoma);
    btn_2ndColWidthPlus = forms::button(Panel1, "+", 110, 142, 20, 18);
    btn_2ndColWidthMinus = forms::button(Panel1, "-", 140, 143, 20, 18);
    btn_resetTableSettingsToDefault = forms::button(Panel1, "Reset to default", 40, 186, 90, 25);

    // Positions inside a panel count from the panel's own corner, so the check box at x 8 stands
    // at 199 in the window.
    Panel2 = forms::panel(this, 191, 8, 185, 59);
    Label6 = forms::auto_label(Panel2, "Internet settings:", 35, 2, heading);
    forms::group_by(Panel2, Label6);
    cb_checkForUpdates = forms::check_box(Panel2, "Check for updates on startup", 8, 22, 161);

    // A screen reader says which size each "+" and "-" changes.
    const std::pair<QLabel *, std::pair<QPushButton *, QPushButton *>> sizeButtons[] = {
        {Label2, {btn_pairColWidthPlus, btn_pairColWidthMinus}},
        {Label3, {btn_rowHeightsPlus, btn_rowHeightsMinus}},
        {Label4, {btn_1stColWidthPlus, btn_1stColWidthMinus}},
        {Label5, {btn_2ndColWidthPlus, btn_2ndColWidthMinus}},
    };
    for (const auto &[label, buttons] : sizeButtons) {
        QString size = label->text();
        // Some captions end in a colon and some do not. "1st col. width:" gives "1st col. width
        // +", while "Pair columns width" is used whole.
        if (size.endsWith(':'))
            size.chop(1);
        buttons.first->setAccessibleName(size + " +");
        buttons.second->setAccessibleName(size + " -");
    }

    // The check boxes are connected by toggled, which Qt emits on a change made by code as well as
    // by a click, so the setChecked calls in the reset handler can run these handlers too.
    forms::on(cb_saveOnAppClose, &QCheckBox::toggled, this, [this] { cb_saveOnAppCloseClick(); });
    forms::on(cb_loadOnStartup, &QCheckBox::toggled, this, [this] { cb_loadOnStartupClick(); });
    forms::on(cb_checkForUpdates, &QCheckBox::toggled, this, [this] { cb_checkForUpdatesClick(); });
    forms::on(btn_pairColWidthPlus, &QPushButton::clicked, this, [this] { btn_pairColWidthPlusClick(); });
    forms::on(btn_pairColWidthMinus, &QPushButton::clicked, this, [this] { btn_pairColWidthMinusClick(); });
    forms::on(btn_rowHeightsPlus, &QPushButton::clicked, this, [this] { btn_rowHeightsPlusClick(); });
    forms::on(btn_rowHeightsMinus, &QPushButton::clicked, this, [this] { btn_rowHeightsMinusClick(); });
    forms::on(btn_1stColWidthPlus, &QPushButton::clicked, this, [this] { btn_1stColWidthPlusClick(); });
    forms::on(btn_1stColWidthMinus, &QPushButton::clicked, this, [this] { btn_1stColWidthMinusClick(); });
    forms::on(btn_2ndColWidthPlus, &QPushButton::clicked, this, [this] { btn_2ndColWidthPlusClick(); });
    forms::on(btn_2ndColWidthMinus, &QPushButton::clicked, this, [this] { btn_2ndColWidthMinusClick(); });
    forms::on(btn_resetTableSettingsToDefault, &QPushButton::clicked, this,
              [this] { btn_resetTableSettingsToDefaultClick(); });

    // Runs last because it fills the check boxes created above.
    forms::guard([this] { FormCreate(); });
}

// Copies from the session to the window; the check box handlers go the other way. The caption is
// built from s_title, which Session::init_titles sets.
void TForm2::FormCreate() {
    setWindowTitle(QString::fromStdString(main_.session.settings_caption()));
    const Settings &s = main_.session.vars.settings;
    forms::show_checked(cb_saveOnAppClose, s.saveOnAppClose);
    forms::show_checked(cb_loadOnStartup, s.loadOnStartup);
    forms::show_checked(cb_checkForUpdates, s.checkForUpdates);
}

// When toggled arrives, isChecked already gives the new state. Session::close reads this flag, so
// a change counts for the data file at the end of the present run, while the settings file is
// written either way.
void TForm2::cb_saveOnAppCloseClick() {
    // Drops the old file line kept for this setting, if there is one. Without this, settings_lines
    // would write that line again and the user's choice would be lost at closing.
    main_.session.settings_changed({Setting::SaveOnAppClose});
    main_.session.vars.settings.saveOnAppClose = cb_saveOnAppClose->isChecked();
}
void TForm2::cb_loadOnStartupClick() {
    main_.session.settings_changed({Setting::LoadOnStartup});
    main_.session.vars.settings.loadOnStartup = cb_loadOnStartup->isChecked();
}
void TForm2::cb_checkForUpdatesClick() {
    main_.session.settings_changed({Setting::CheckForUpdates});
    main_.session.vars.settings.checkForUpdates = cb_checkForUpdates->isChecked();
}

// The three steps go together in every geometry handler: release the kept line, change table and
// setting by one step, refresh the grid. Without the last, the main window would go on showing the
// old sizes. No limit is tested here; bounds are left to the change function.
void TForm2::btn_pairColWidthPlusClick() {
    main_.session.settings_changed({Setting::PairColWidth});
    change_pair_col_width(main_.session.table, main_.session.vars.settings, +1);
    main_.refresh_grid();
}

void TForm2::btn_pairColWidthMinusClick() {
    main_.session.settings_changed({Setting::PairColWidth});
    change_pair_col_width(main_.session.table, main_.session.vars.settings, -1);
    main_.refresh_grid();
}

void TForm2::btn_rowHeightsPlusClick() {
    // TextOffset is named too, because the offset follows the row height and its kept line would
    // otherwise hide the new value. For a profile without a text offset there is no such line, and
    // erasing a missing key does nothing.
    main_.session.settings_changed({Setting::RowHeight, Setting::TextOffset});
    change_row_heights(main_.session.table, main_.session.vars.settings, main_.session.profile, +1);
    main_.refresh_grid();
}

void TForm2::btn_rowHeightsMinusClick() {
    main_.session.settings_changed({Setting::RowHeight, Setting::TextOffset});
    change_row_heights(main_.session.table, main_.session.vars.settings, main_.session.profile, -1);
    main_.refresh_grid();
}

void TForm2::btn_1stColWidthPlusClick() {
    // The captions count columns from 1 and the table from 0: "1st col." is column 0 here, and
    // "2nd col." is column 1 below.
    main_.session.settings_changed({Setting::Col0Width});
    change_col0_width(main_.session.table, main_.session.vars.settings, +1);
    main_.refresh_grid();
}

void TForm2::btn_1stColWidthMinusClick() {
    main_.session.settings_changed({Setting::Col0Width});
    change_col0_width(main_.session.table, main_.session.vars.settings, -1);
    main_.refresh_grid();
}

void TForm2::btn_2ndColWidthPlusClick() {
    main_.session.settings_changed({Setting::Col1Width});
    change_col1_width(main_.session.table, main_.session.vars.settings, +1);
    main_.refresh_grid();
}

void TForm2::btn_2ndColWidthMinusClick() {
    main_.session.settings_changed({Setting::Col1Width});
    change_col1_width(main_.session.table, main_.session.vars.settings, -1);
    main_.refresh_grid();
}

void TForm2::btn_resetTableSettingsToDefaultClick() {
    // Names every setting except CheckForUpdates, matching what reset_settings assigns. A setting
    // added there belongs in this list as well, or its kept line would win over the reset value at
    // closing.
    main_.session.settings_changed({Setting::PairColWidth, Setting::RowHeight, Setting::Col0Width,
                                    Setting::Col1Width, Setting::SaveOnAppClose, Setting::TextOffset,
                                    Setting::LoadOnStartup});
    reset_to_default(main_.session.table, main_.session.vars.settings, main_.session.profile);
    // Brings the boxes in line with the reset flags. A box that was off emits toggled, and its
    // handler stores true once more, which changes nothing; a box already on emits nothing.
    cb_saveOnAppClose->setChecked(true);
    cb_loadOnStartup->setChecked(true);
    main_.refresh_grid();
    forms::show_message(QString("Table settings reseted to default."));
}

} // namespace scoregrid
