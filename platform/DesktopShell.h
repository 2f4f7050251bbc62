// Opens a folder or address with the desktop's own program (xdg-open), detached.
#pragma once

#include <string>

namespace vexo {

// Starts the opener and returns at once; failures are ignored.
void OpenWithDesktopShell(const std::string& target);

}  // namespace vexo
