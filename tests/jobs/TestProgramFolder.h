// The program folder of the test executable, which the build gives a "Unicode" folder.
// Found through SetUpProgramFolders with the data folder made in a throw-away place.
#pragma once

#include <string>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "jobs/ProgramFolders.h"

namespace jobstest {

inline std::string TestProgramFolder() {
    vexo::testsupport::TempDir config;
    ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", config.path().c_str());
    return SetUpProgramFolders().programFolder;
}

}  // namespace jobstest
