// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the Caps Lock, Num Lock and Scroll Lock keys, where the platform tells it:
// on X11 through XKB's named indicators. Elsewhere (Wayland, offscreen) it is unknown.
#pragma once

namespace vexo {

struct KeyboardLocks {
    bool known = false;
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

KeyboardLocks ReadKeyboardLocks();

}  // namespace vexo
