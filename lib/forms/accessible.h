#pragma once
// What a screen reader reads of the windows, through Qt's accessibility interfaces, where Qt's own
// fall short: a window made from a plain widget reads as a window (Qt calls it a client area, which a
// desktop reader shows as a "filler"). A control with interfaces of its own keeps them with it and
// puts them in place when the first one is made: a chart reads by its title (forms/chart.cpp, so that
// no other program loads the chart library), the string grid as a table (forms/grid.h).
// Controls are named through Qt itself (QWidget::setAccessibleName): forms::name_by ties a field to
// the label beside it.
#include <QString>

class QLabel;
class QWidget;

namespace forms {

// Puts these interfaces in place, once per application (init_application does it); idempotent.
void install_accessibility();

// A control named by the caption of the label beside it, shown as it stands: a reader says
// "Head:, edit" where the window shows the caption "Head:" next to the field.
void name_by(QWidget *control, const QLabel *label);

// A panel headed by a label reads as a group named by that caption ("Results:, grouping"), so that a
// reader tells which panel a control belongs to; a panel without a heading stays a plain frame.
void group_by(QWidget *panel, const QLabel *heading);

} // namespace forms
