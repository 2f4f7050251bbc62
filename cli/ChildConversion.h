// The child process side: converts one file with the worker and reports to the parent.
#pragma once

#include <string>

#include "jobs/ConversionOptions.h"
#include "jobs/ProgramFolders.h"

namespace vexo {

struct ChildJob {
    std::string sourcePath;
    bool singleJob = false;  // a page range was given: single-job rules
    std::string beginPage;
    std::string endPage;
    int threads = 0;  // rendering threads for the file; 0: all cores
};

// Runs in the forked child; writes records to reportFd. Returns the exit code.
int RunChildConversion(const ChildJob& job, const ConversionOptions& options,
                       const ProgramFolders& folders, int reportFd);

}  // namespace vexo
