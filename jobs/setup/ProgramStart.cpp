// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/setup/ProgramStart.h"

#include "jobs/setup/CMapConfig.h"
#include "jobs/setup/SettingsFile.h"

namespace vexo {

ProgramStart StartProgram(bool readSettings) {
    ProgramStart start;
    start.folders = SetUpProgramFolders();
    std::string note;
    if (readSettings) start.options = LoadConversionOptions(start.folders, &note);
    if (!note.empty()) start.notes.push_back(note);
    // A failure to write it is not reported: the maps reach the core through its data folder.
    (void)WriteCMapConfig(start.folders);
    return start;
}

}  // namespace vexo
