// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a file under a temporary name beside its final place and renames it into place
// only when everything was written, so readers never see a partial or empty file, a failed
// write leaves the earlier file as it was, and a symbolic link at the final place is
// replaced, never followed. The temporary name is "<final name>.<pid>-<n>-<n>.tmp", the final
// name cut short when the whole would be longer than a file name may be; until it is
// renamed it is in the register of unfinished files (platform/UnfinishedFiles.h).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Failure.h"
#include "platform/UnfinishedFiles.h"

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
    const std::string& path() const { return path_; }

    // Flushes, closes and renames into place; the failure (also kept in failure()) on any
    // error, or when the file was never opened or was abandoned.
    Expected<void> commit();

    // Records a failure found by the caller (an encoder's own error) and drops the file.
    void abandon(const std::string& reason);

    // Why the file could not be opened (stream() null), or was abandoned or not committed.
    const Failure& failure() const { return failure_; }

  private:
    void fail(int error);
    void discard();

    std::string path_;
    std::string tempPath_;
    UnfinishedFile registered_;
    Durability durability_;
    std::unique_ptr<char[]> buffer_;  // outlives stream_: few, large writes
    std::FILE* stream_ = nullptr;
    Failure failure_;
};

// Replaces the file at path with the given bytes through a ReplacingFile.
Expected<void> ReplaceFileContents(const std::string& path, const std::string& bytes,
                                   ReplacingFile::Durability durability);

// The path a chain of symbolic links at path ends at (path itself when it is no link), for
// files that are replaced where the user's link points, such as a linked settings file.
std::string FollowSymbolicLinks(const std::string& path);

}  // namespace vexo
