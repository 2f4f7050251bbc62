// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion worker: turns the jobs of the list into HTML folders, one file after the
// other, on the thread it is called on. The host shows its texts and messages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProgramFolders.h"
#include "jobs/worker/PageRange.h"

namespace vexo {

class ConversionHost;
class JobList;
class StopEvent;

struct WorkerContext {
    const ConversionOptions& options;
    const ProgramFolders& folders;
    JobList& jobs;
    ConversionHost& host;
    const StopEvent& stopEvent;
    int threads = 0;  // rendering threads for each file; 0: one per core
    // Asked before a converted file's result takes the place of the earlier one; false
    // keeps the earlier result and fails the file without a message, for a caller that
    // tells why itself (a child whose memory limit refused what the PDF core went on
    // without).
    std::function<bool()> resultIsWhole{};
};

// The cores this process may run on (its CPU affinity), at least one.
int UsableCores();

// Threads for each of `files` files converted at once: `asked` when given, otherwise the
// usable cores shared out so that all files together keep no more threads busy than there
// are cores (at least one each).
int ThreadsPerFile(int asked, int files = 1);

enum class FileOutcome {
    Converted,  // the HTML and images were written
    Skipped,    // not a valid PDF, or copying not allowed: the user was told
    Failed,     // a folder or file could not be written: the user was told
    RunEnded,   // the page-range message ended the run
};

struct FileReport {
    std::string sourcePath;
    std::string jobFolder;
    FileOutcome outcome = FileOutcome::Skipped;
    // The file came to nothing and its job folder, made by this run and left empty, was
    // removed: there is no folder to open.
    bool jobFolderRemoved = false;
    int pageCount = -1;  // of the document; -1 when it was not opened
    PageRange pages;     // the range converted; last 0 when there was none
};

struct RunReport {
    std::vector<FileReport> files;
    bool stopped = false;   // the stop event ended the run before a file
    bool finished = false;  // the run ended with "Convert Finished."
};

// Every checked job, in row order (the batch run).
RunReport ConvertCheckedJobs(const WorkerContext& context);
// The job of one row with its own page range; row -1 converts nothing.
RunReport ConvertSingleJob(const WorkerContext& context, int row);

}  // namespace vexo
