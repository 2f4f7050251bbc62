// Converts the command line's files, each in a child process of its own, so that a file
// that crashes or hangs the PDF core costs that file only.
#pragma once

#include "cli/CliOptions.h"
#include "jobs/ConversionOptions.h"
#include "jobs/ProgramFolders.h"

namespace vexo {

// Returns the program's exit status: 0 every file converted, 1 some file not, 130 ended
// by a second interrupt.
int RunBatch(const CliOptions& cli, const ConversionOptions& options,
             const ProgramFolders& folders);

}  // namespace vexo
