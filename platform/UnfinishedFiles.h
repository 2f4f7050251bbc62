// SPDX-License-Identifier: GPL-3.0-or-later
// A process-wide register of the temporary files that replacing writes have not yet renamed
// into place, so that a process ended by a signal can remove them before it goes.
#pragma once

#include <string>

namespace vexo {

// One registered temporary path. Register the name before the file is created and clear
// it after the file is renamed or removed, so that the register never names a file of
// someone else.
class UnfinishedFile {
  public:
    UnfinishedFile() = default;
    ~UnfinishedFile() { clear(); }
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

    // Registers path in place of an earlier one. A path too long to register, or a full
    // register, leaves it unregistered: the write itself goes on.
    void set(const std::string& path);
    void clear();

  private:
    int slot_ = -1;
};

// Unlinks every temporary file this process has registered and not yet cleared.
// Async-signal-safe: it only reads atomics and calls getpid() and unlink().
void RemoveUnfinishedTemporaryFiles();

}  // namespace vexo
