// The --report file: one JSON object a line for each source file, written and flushed as
// the file ends, so a run that is interrupted leaves a valid report of what finished.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "process/FileEnd.h"

namespace vexo {

class JsonReport {
  public:
    // Null when the file cannot be created, with the reason in *error.
    static std::unique_ptr<JsonReport> Create(const std::string& path, std::string* error);
    explicit JsonReport(std::FILE* file) : file_(file) {}  // takes the file over
    ~JsonReport();
    JsonReport(const JsonReport&) = delete;
    JsonReport& operator=(const JsonReport&) = delete;

    // One line: path, outcome, message (the lines the user was shown, or null), job_folder,
    // files, pages and seconds.
    void add(const FileEnd& end, const std::vector<std::string>& messages);

    // The report's object for a file, as one line without its line break.
    static std::string Line(const FileEnd& end, const std::vector<std::string>& messages);

  private:
    std::FILE* file_;
};

// "converted", "failed", "skipped" or "not-started".
const char* OutcomeName(FileEndKind kind);

}  // namespace vexo
