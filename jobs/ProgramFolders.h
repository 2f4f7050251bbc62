// The program's folders and the options file kept in the per-user data folder.
#pragma once

#include <string>

namespace vexo {

struct ConversionOptions;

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

// Reads every option from section "General" of settingsPath; defaults for missing keys.
// A settings file that cannot be used (not a regular file, over 1 MB, unreadable) gives the
// defaults and a note for the user, once, in note (empty when all is well).
ConversionOptions LoadConversionOptions(const ProgramFolders& folders, std::string* note = nullptr);

// Writes every option into section "General" of settingsPath, keeping the file's other
// lines; the file is replaced in one step, where a symbolic link points when it is one.
// A file that cannot be used is left alone. False when it could not be written, with a
// sentence for the user in note.
bool SaveConversionOptions(const ConversionOptions& options, const ProgramFolders& folders,
                           std::string* note = nullptr);

}  // namespace vexo
