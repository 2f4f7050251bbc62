#include "jobs/ProgramStart.h"

#include "jobs/CMapConfig.h"

namespace vexo {

ProgramStart StartProgram() {
    ProgramStart start;
    start.folders = SetUpProgramFolders();
    std::string note;
    start.options = LoadConversionOptions(start.folders, &note);
    if (!note.empty()) start.notes.push_back(note);
    // A failure to write it is not reported: the maps reach the core through its data folder.
    WriteCMapConfig(start.folders);
    return start;
}

}  // namespace vexo
