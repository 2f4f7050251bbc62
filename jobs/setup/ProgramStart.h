// SPDX-License-Identifier: GPL-3.0-or-later
// What each program (the desktop program, the command-line converter) does first: sets up
// its folders, loads the saved options and writes "CMapConfig.ini" afresh, in that order.
#pragma once

#include <string>
#include <vector>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProgramFolders.h"

namespace vexo {

struct ProgramStart {
    ProgramFolders folders;
    ConversionOptions options;
    // What the user should be told once, in the program's own way (a line on stderr, a
    // message box): e.g. a settings file that could not be used.
    std::vector<std::string> notes;
};

// Without readSettings the saved options are not even opened: the defaults apply.
ProgramStart StartProgram(bool readSettings = true);

}  // namespace vexo
