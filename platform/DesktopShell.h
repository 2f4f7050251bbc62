// Opens a folder with the desktop's own program (xdg-open), detached.
#pragma once

#include <string>

namespace vexo {

// The path made absolute against the current folder; empty when that folder is unknown.
std::string AbsolutePathForOpener(const std::string& path);

// Starts the opener on the folder or file at path and returns at once; failures are ignored.
void OpenWithDesktopShell(const std::string& path);

}  // namespace vexo
