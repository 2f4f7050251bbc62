// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program from its command line to its exit status.
#pragma once

#include <functional>

class QWidget;

namespace vexo {

// What an embedding program (the start-up benchmark) may watch.
struct StartUpHooks {
    // Called once, on the window's thread, right after the main window's first paint.
    std::function<void(QWidget& window)> firstPainted;
};

// The version the program reports.
inline constexpr const char* kDesktopVersion = "1.0.0.1";
// The single-instance key: the executable's base name.
inline constexpr const char* kInstanceKey = "VexoRAR2Azuz";

int RunDesktopProgram(int argc, char** argv, const StartUpHooks& hooks = {});

}  // namespace vexo
