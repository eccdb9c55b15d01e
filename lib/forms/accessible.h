#pragma once
// What a screen reader reads of the windows, through Qt's accessibility interfaces, where Qt's own
// fall short: a window made from a plain widget reads as a window (Qt calls it a client area, which a
// desktop reader shows as a "filler"). A control with interfaces of its own keeps them with it and
// puts them in place when the first one is made: a chart reads by its title (forms/chart.cpp, so that
// no other program loads the chart library), the string grid as a table (forms/grid.h).
// Controls are named through Qt itself (QWidget::setAccessibleName): forms::name_by ties a field to
// the label beside it. A label that acts as a button (forms::Label::setKeyStop) reads as a button with
// a press action, and a "show menu" action where a right-button press does something; a panel without
// a heading reads as a panel.
#include <QString>
#include <vector>

class QLabel;
class QWidget;

namespace forms {

// Puts these interfaces in place, once per application (init_application does it); idempotent.
void install_accessibility();

// A control named by the caption of the label beside it, shown as it stands: a reader says
// "Head:, edit" where the window shows the caption "Head:" next to the field. A forms::Label's new
// caption renames the control.
void name_by(QWidget *control, const QLabel *label);
// Called by forms::Label when its caption changes.
void caption_changed(QLabel *label);

// Labels that together show one word (a title set over several lines) read as one: the first is
// named by their captions joined, the others are left out of what a reader reads.
void read_as_one(const std::vector<QLabel *> &parts);

// Drops the interface a screen reader has for the widget (Qt makes one as the widget is made), so that
// the next reading finds the kind the widget now has (a label made a keyboard stop).
void renew_interface(QWidget *widget);

// The property that marks a label as a keyboard stop (forms/label.h).
inline constexpr const char *kKeyStopProperty = "forms_keyStop";

// A panel headed by a label reads as a group named by that caption ("Results:, grouping"), so that a
// reader tells which panel a control belongs to; a panel without a heading stays a plain frame.
void group_by(QWidget *panel, const QLabel *heading);

} // namespace forms
