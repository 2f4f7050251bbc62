// SPDX-License-Identifier: GPL-3.0-or-later
// "CMapConfig.ini": the language-support configuration in the xpdf-style format ("keyword
// name path" lines), pointing at the maps in the "Unicode" folder beside the program.
// Rewritten at every start of each program (StartProgram).
//
// Who reads it: nothing inside this program. The PDF core in use, Poppler, reads no such file;
// it finds the same maps by scanning the "Unicode" folder, which CoreSettings gives it as its
// data folder. The file is kept for cores and tools that take their maps from a file of this
// format, so they find the ones shipped with the program.
#pragma once

#include <string>

#include "platform/Failure.h"

namespace vexo {

struct ProgramFolders;

// The 28 tab-separated lines with programFolder in place, each ended by LF.
std::string CMapConfigText(const std::string& programFolder);

// Writes CMapConfigText to cmapConfigPath, replacing the file; the failure when it could not.
Expected<void> WriteCMapConfig(const ProgramFolders& folders);

}  // namespace vexo
