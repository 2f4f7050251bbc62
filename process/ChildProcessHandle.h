// SPDX-License-Identifier: GPL-3.0-or-later
// The parent's side of one child process that converts files, one after the other: a fresh
// process joined to the parent by a socket, either the converter program started in child
// mode (fork, then exec) or, for a parent that is the converter program itself and runs one
// thread, a plain fork that runs the child's side at once. Nothing here blocks except the
// wait after a kill, so a window's event loop can drive it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "process/ChildMessages.h"
#include "process/ChildProtocol.h"

namespace vexo {

// How a child process is started.
struct ChildLaunch {
    std::string converterPath;  // the vexo-pdf2html program, run in child mode
    // When set, and the parent runs a single thread, the child is forked without exec and
    // runs this with its socket; it returns the child's exit status.
    std::function<int(int socket)> forkedEntry;
};

class ChildProcessHandle {
  public:
    // Starts a child that waits for its first job; the failure (naming the converter) when
    // it cannot start. The child gets SIGTERM when the thread that started it ends: start
    // children from a thread that outlives them.
    static Expected<std::unique_ptr<ChildProcessHandle>> Launch(const ChildLaunch& launch);
    ~ChildProcessHandle();  // a child still running is killed and waited for
    ChildProcessHandle(const ChildProcessHandle&) = delete;
    ChildProcessHandle& operator=(const ChildProcessHandle&) = delete;

    pid_t pid() const { return pid_; }
    // Readable when records or the end of the exchange have arrived; -1 after the end.
    int fd() const { return fd_; }
    bool exchangeEnded() const { return fd_ < 0; }

    // Hands the child its next file; the failure when it cannot take it.
    Expected<void> sendJob(const ChildJob& job);
    // The jobs sent so far.
    int jobsSent() const { return jobsSent_; }

    // Appends the records that have arrived (up to 1 MiB of them), without waiting.
    void readAvailable(std::vector<ProtocolRecord>& records);
    // Tells the child that its message box was dismissed.
    void answerMessage();
    // Tells a child that waits for a job that none will come: it ends by itself.
    void endExchange() { closeExchange(); }
    // Ends the child at once (SIGKILL).
    void kill();
    // The wait status once the process has ended; none while it runs. Never blocks.
    std::optional<int> exitStatus();
    // Waits until the process has ended; for a child that was killed or told to end.
    int waitForExit();
    // Opens a descriptor that is readable once the process has ended; returns it, or -1
    // when the system cannot tell that way. exitFd() gives it again.
    int watchExit();
    int exitFd() const { return exitFd_ >= 0 ? exitFd_ : -1; }
    // The most memory the child has held resident so far, in kilobytes; 0 when unknown.
    long peakResidentKb() const;

  private:
    struct StartKey {};

  public:
    ChildProcessHandle(StartKey, pid_t pid, int fd) : pid_(pid), fd_(fd) {}

  private:
    void closeExchange();

    pid_t pid_;
    int fd_;
    LineSplitter lines_;
    std::optional<int> status_;
    int jobsSent_ = 0;
    int exitFd_ = -2;  // -2: not opened yet
};

}  // namespace vexo
