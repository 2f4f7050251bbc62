// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders: its own data beside the executable and the per-user data folder.
#pragma once

#include <string>

namespace vexo {

struct ProgramFolders {
    std::string programFolder;   // the program's own data (see ProgramFolderFor), ending with '/'
    std::string dataFolder;      // <config>/VexoPDF/Vexo PDF to Html/
    std::string settingsPath;    // dataFolder + "Settings.ini"
    std::string cmapConfigPath;  // dataFolder + "CMapConfig.ini"
    std::string executableFolder;  // the running executable's folder, ending with '/'
};

// Finds the program folder (from /proc/self/exe, see ProgramFolderFor) and the data folder
// ($XDG_CONFIG_HOME, else ~/.config, else the program folder), creating the data folder's
// levels when missing.
ProgramFolders SetUpProgramFolders();

// The folder holding the data the program keeps beside itself (the "Unicode" maps, the help
// page), for the folder of its executable (ending with '/'): <prefix>/share/vexo-pdf-to-html/
// for an installed program in <prefix>/bin/, else (a build tree) the executable's own folder.
std::string ProgramFolderFor(const std::string& executableFolder);

// The user's documents folder ending with '/': the XDG documents folder, else ~/Documents
// when it exists, else the home folder; programFolder when there is no home.
std::string DocumentsFolder(const std::string& programFolder);

}  // namespace vexo
