// Running the real vexo-pdf2html from a test: its exit status and what it printed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"

namespace vexo {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The converter built beside the test program.
std::string CliPath();

// Runs the converter with its settings under dir's "config" folder and its output streams
// in dir's stdout.txt and stderr.txt; `during` runs while it runs. A fileSizeLimit above 0
// caps every file it writes at that many bytes, as a full disk would.
CliResult RunCli(const testsupport::TempDir& dir, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {},
                 const std::function<void(pid_t)>& during = {}, long fileSizeLimit = 0);

}  // namespace vexo
