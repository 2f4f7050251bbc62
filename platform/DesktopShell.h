// SPDX-License-Identifier: GPL-3.0-or-later
// Opens a folder with the desktop's own program (xdg-open), detached.
#pragma once

#include <string>

namespace vexo {

// Starts the opener on the folder or file at path, made absolute (an argument that begins
// with "-" would read as an option), and returns at once; failures are ignored.
void OpenWithDesktopShell(const std::string& path);

}  // namespace vexo
