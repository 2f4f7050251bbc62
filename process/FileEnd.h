// SPDX-License-Identifier: GPL-3.0-or-later
// How the conversion of one file in a child process ended, with what it wrote and said.
#pragma once

#include <string>
#include <vector>

#include "jobs/worker/PageRange.h"

namespace vexo {

enum class FileEndKind {
    Converted,        // the worker converted it
    Skipped,          // the worker skipped it: not a valid PDF, or copying not allowed
    Failed,           // the worker could not write its folder or files
    PageRangeMisfit,  // the page range does not fit the document (the worker's run end)
    Crashed,          // the child ended without telling the outcome (a signal, an exit)
    OutOfMemory,      // the child needed more memory than its limit allowed
    TimedOut,         // the child was silent too long and was killed
    EndedAtOnce,      // the child was killed because the whole run had to end at once
    CouldNotStart,    // the source is not a file, or the child process could not start
    NotStarted,       // the run stopped before this file
};

struct FileEnd {
    FileEndKind kind = FileEndKind::NotStarted;
    std::string sourcePath;
    std::string jobFolder;              // the folder the child wrote into; empty when it never said
    std::vector<std::string> written;   // files the child wrote into their final place
    std::vector<std::string> messages;  // the worker's message boxes for this file
    int pageCount = -1;                 // of the document; -1 when it was not read
    PageRange pages;                    // the range converted; last 0 when none
    int waitStatus = 0;                 // of the child process, as waitpid gives it
    int childPid = 0;                   // the child that converted it; 0 when none started
    std::string reason;                 // why it could not start
    int memoryLimitMb = 0;              // the child's memory limit; 0 when it had none
    // For a child that did not finish: jobFolder holds the earlier result of the title as
    // it was, or (ended while its files were moved into place) the whole new result.
    bool earlierResultKept = false;
    bool newResultInPlace = false;
    double seconds = 0;  // from the child's start to its end
};

// The sentence that tells why a file was not converted, when the worker did not say it
// (crash, memory limit, timeout, ended at once, could not start), and what became of the
// result in its folder; empty for the other kinds.
std::string DescribeFileEnd(const FileEnd& end, int timeoutSeconds);

}  // namespace vexo
