// "CMapConfig.ini": the PDF core's language-support configuration, pointing at the maps in
// the "Unicode" folder beside the program. Rewritten at every start.
#pragma once

#include <string>

namespace vexo {

struct ProgramFolders;

// The 28 tab-separated lines with programFolder in place, each ended by LF.
std::string CMapConfigText(const std::string& programFolder);

// Writes CMapConfigText to cmapConfigPath, replacing the file. False when it failed.
bool WriteCMapConfig(const ProgramFolders& folders);

}  // namespace vexo
