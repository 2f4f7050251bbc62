// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "shell/app/AppSettings.h"

namespace vexo {

namespace {

// Moves [start, start + length) into [low, high), keeping to low when it cannot fit.
int clampInto(int start, int length, int low, int high) {
    // The maximum is taken last, so low wins: start 50 and length 300 in [0, 200) give min(50,
    // -100) = -100, then 0.
    return std::max(low, std::min(start, high - length));
}

}  // namespace

void SaveWindowPlacement(AppSettings& settings, const QWidget& window) {
    settings.setWindowGeometry(window.saveGeometry());
    // The normal rectangle is the unmaximized one even while the window is maximized, so that
    // state is stored beside it.
    settings.setWindowNormalRect(window.normalGeometry(), window.isMaximized());
}

bool RestoreWindowPlacement(const AppSettings& settings, QWidget& window) {
    const QByteArray geometry = settings.windowGeometry();
    if (!geometry.isEmpty() && window.restoreGeometry(geometry)) return true;
    const QRect stored = settings.windowNormalRect();
    if (!stored.isValid()) return false;
    // The centre decides the screen; if it lies on none, as after a monitor was unplugged, the
    // primary screen is used.
    const QScreen* screen = QGuiApplication::screenAt(stored.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : stored;
    window.setGeometry(FitWindowRect(stored, available, window.minimumSize()));
    // Set after the geometry, so that leaving the maximized state returns to the fitted rectangle.
    if (settings.windowMaximized()) window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}

QRect FitWindowRect(const QRect& stored, const QRect& available, const QSize& minimum) {
    // The minimum is applied last and wins over the area. A stored 1200x900 on an area of 1000x700
    // becomes 1000x700.
    const QSize size = stored.size().boundedTo(available.size()).expandedTo(minimum);
    const int x = clampInto(stored.x(), size.width(), available.left(), available.right() + 1);
    const int y = clampInto(stored.y(), size.height(), available.top(), available.bottom() + 1);
    return {QPoint(x, y), size};
}

}  // namespace vexo
