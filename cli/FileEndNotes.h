// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line says about a file's end beyond the worker's own messages, in words
// that fit a terminal: why it was not converted, and the pages a batch left out.
#pragma once

#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "process/FileEnd.h"

namespace vexo {

std::vector<std::string> FileEndNotes(const FileEnd& end, const CliOptions& cli);

}  // namespace vexo
