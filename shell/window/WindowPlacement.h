// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window comes back at the next start. Qt's own record of the geometry is
// used when it fits the screen; Qt refuses it when the screen's size in device-independent
// pixels changed much (another scale factor), and then the window's last normal rectangle,
// fitted to the screen, and its maximized state bring it back.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace vexo {

class AppSettings;

void SaveWindowPlacement(AppSettings& settings, const QWidget& window);
// Returns false when nothing is stored (the first start); the window is left as it was.
bool RestoreWindowPlacement(const AppSettings& settings, QWidget& window);

// A stored rectangle on the screen's `available` area: no larger than the area but at least
// `minimum`, and moved inside it as far as its size allows.
QRect FitWindowRect(const QRect& stored, const QRect& available, const QSize& minimum);

}  // namespace vexo
