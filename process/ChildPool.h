// SPDX-License-Identifier: GPL-3.0-or-later
// The converting children of one batch, kept for one file after another: a child whose file
// ended with its outcome waits for the next one, so a batch of many small files starts few
// processes and sets up the PDF core in each only once. A child is replaced after a number
// of files, or once it has held much memory, so that no child grows with the files it has
// seen. A child that crashed, hung or was killed is never taken again: its handle is not
// given back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "process/ChildProcessHandle.h"

namespace vexo {

struct ChildPoolSettings {
    ChildLaunch launch;
    // A child is replaced after this many files (0: never for the number of files)... (one
    // child's resident memory was measured flat over 1000 small files: bench/process)
    int filesPerChild = 1000;
    // ...or once the most memory it has held resident exceeds this, after a large file
    // (0: no limit).
    long peakResidentKb = 512 * 1024;
};

class ChildPool {
  public:
    explicit ChildPool(ChildPoolSettings settings) : settings_(std::move(settings)) {}
    ~ChildPool();  // children still there are waiting or ending: they are killed
    ChildPool(const ChildPool&) = delete;
    ChildPool& operator=(const ChildPool&) = delete;

    // A child converting the job: one that waits for a file, else a new one; the failure
    // when none can start.
    Expected<std::unique_ptr<ChildProcessHandle>> take(const ChildJob& job);
    // Takes back a child whose file ended with its outcome: it waits for the next file, or
    // is told to end when it has done its share.
    void giveBack(std::unique_ptr<ChildProcessHandle> child);
    // No more files come: the waiting children are told to end.
    void endWaiting();

    // Collects the children that have ended, without waiting.
    void reap();
    // Children told to end that have not yet ended.
    bool hasEnding() const { return !ending_.empty(); }
    // Readable when one of them has ended; false for one the system cannot watch that way
    // (look again soon instead).
    bool exitFdsOfEnding(std::vector<int>& fds) const;
    // Children waiting for a file.
    int waitingCount() const { return static_cast<int>(waiting_.size()); }

  private:
    void end(std::unique_ptr<ChildProcessHandle> child);

    const ChildPoolSettings settings_;
    std::vector<std::unique_ptr<ChildProcessHandle>> waiting_;
    std::vector<std::unique_ptr<ChildProcessHandle>> ending_;
};

}  // namespace vexo
