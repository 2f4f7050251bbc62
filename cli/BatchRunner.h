// SPDX-License-Identifier: GPL-3.0-or-later
// Converts the command line's files in child processes (the shared ConversionBatch), showing
// progress and messages on the terminal, listing the files written on standard output and, when
// asked, writing the JSON report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProgramFolders.h"

namespace vexo {

class JsonReport;

// childEntry is this program's child side, run by children forked without exec. Returns the
// program's exit status: 0 every file converted, 1 some file not or the paths or the report
// could not be written, 128 + the signal's number when a second signal ended the run at
// once, 141 when standard output was closed by its reader. Closes the report and standard
// output.
int RunBatch(const CliOptions& cli, const ConversionOptions& options, const ProgramFolders& folders,
             std::vector<std::string> files, JsonReport* report,
             std::function<int(int socket)> childEntry);

}  // namespace vexo
