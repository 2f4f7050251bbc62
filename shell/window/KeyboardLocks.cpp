// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/KeyboardLocks.h"

#include <QGuiApplication>

// clang-format off
// Xlib's macros (Bool, Status) clash with Qt's headers: it comes after them.
#include <X11/XKBlib.h>
// clang-format on

namespace vexo {

namespace {

bool indicatorOn(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
    return on;
}

}  // namespace

KeyboardLocks ReadKeyboardLocks() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return {};
    return {true, indicatorOn(display, "Caps Lock"), indicatorOn(display, "Num Lock"),
            indicatorOn(display, "Scroll Lock")};
}

}  // namespace vexo
