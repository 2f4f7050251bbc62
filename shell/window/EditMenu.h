// SPDX-License-Identifier: GPL-3.0-or-later
// Popup menu 119 "Edit", the file list's context menu: the file commands, each enabled as
// the view's rules say at the moment it opens.
#pragma once

#include <QPoint>
#include <functional>

class QWidget;

namespace vexo {

struct EditMenuHandlers {
    std::function<bool(int id)> isEnabled;
    std::function<void(int id)> run;
};

// Shows the menu at a screen point and runs the command picked, if any.
void ShowEditMenu(QWidget* owner, const QPoint& screenPoint, const EditMenuHandlers& handlers);

}  // namespace vexo
