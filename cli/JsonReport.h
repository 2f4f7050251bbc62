// SPDX-License-Identifier: GPL-3.0-or-later
// The --report file: one JSON object a line for each source file, written and flushed as
// the file ends, so a run that is interrupted leaves a valid report of what finished.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "process/FileEnd.h"

namespace vexo {

class JsonReport {
  public:
    struct Opening;
    // Opens the report for writing, before any file is converted. Refused (nothing written,
    // the program's usage status) when the path is a folder, a device other than a
    // terminal, or the same file as one of the given files (a source, the file list), however
    // its name is written: the report would overwrite it.
    static Opening Open(const std::string& path, const std::vector<std::string>& protectedFiles);
    explicit JsonReport(std::FILE* file) : file_(file) {}  // takes the file over
    ~JsonReport();
    JsonReport(const JsonReport&) = delete;
    JsonReport& operator=(const JsonReport&) = delete;

    // One line: path, outcome, message (the lines the user was shown, or null), job_folder,
    // files, pages and seconds. When it could not be written, the report's first failure
    // (its reason only: the report has no path of its own).
    Expected<void> add(const FileEnd& end, const std::vector<std::string>& messages);

    // Flushes and closes the file; the first failure when this or an earlier write failed.
    Expected<void> close();

    // The report's object for a file, as one line without its line break.
    static std::string Line(const FileEnd& end, const std::vector<std::string>& messages);

  private:
    void fail(int error);
    Failure firstFailure() const { return Failure{.what = "report", .reason = failure_}; }

    std::FILE* file_;
    std::string failure_;  // why the first write failed; empty when none did
};

struct [[nodiscard]] JsonReport::Opening {
    std::unique_ptr<JsonReport> report;  // null when not opened
    std::string error;                   // why not, as the end of a sentence
    bool refused = false;                // refused rather than failed to open
};

// "converted", "failed", "skipped" or "not-started".
const char* OutcomeName(FileEndKind kind);

}  // namespace vexo
