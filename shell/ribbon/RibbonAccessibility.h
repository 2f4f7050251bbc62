// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers learn of the ribbon through Qt's accessibility: the category tabs are
// page tabs, the application button and the buttons that open menus are menu buttons, the
// panels are named groups, and a combo box is named by its label and tells its chosen item
// as its value (Qt's own combo box on X11 gives the chosen item as its name).
#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace vexo {

// Makes screen readers see `widget` in `role` in place of the one its class gives; buttons
// keep their press action, page tabs tell whether they are the current one.
void SetRibbonAccessibleRole(QWidget* widget, QAccessible::Role role);

// Lets the ribbon's widgets answer for themselves; once per process, after the application
// object exists.
void InstallRibbonAccessibility();

// A label as a name: "Output Path: " names its field "Output Path".
QString AccessibleNameOfLabel(const QString& label);

}  // namespace vexo
