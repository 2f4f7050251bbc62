// Writes a file under a temporary name beside its final place and renames it into place
// only when everything was written, so readers never see a partial or empty file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/OutputFailure.h"

namespace vexo {

class ReplacingFile {
  public:
    enum class Durability { Cached, Synced };

    // Opens the temporary file; stream() is null when that fails (see failure()).
    explicit ReplacingFile(std::string path, Durability durability = Durability::Cached);
    ~ReplacingFile();  // removes the temporary file unless it was committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::FILE* stream() const { return stream_; }

    // Flushes, closes and renames into place. False on any error, with failure() set.
    bool commit();

    // Records a failure found by the caller (an encoder's own error) and drops the file.
    void abandon(const std::string& reason);

    const OutputFailure& failure() const { return failure_; }

  private:
    void fail(int error);
    void discard();

    std::string path_;
    std::string tempPath_;
    Durability durability_;
    std::unique_ptr<char[]> buffer_;  // outlives stream_: few, large writes
    std::FILE* stream_ = nullptr;
    OutputFailure failure_;
};

// Replaces the file at path with the given bytes through a ReplacingFile.
bool ReplaceFileContents(const std::string& path, const std::string& bytes,
                         ReplacingFile::Durability durability, OutputFailure* failure = nullptr);

}  // namespace vexo
