// The parent's side of one child process that converts one file: a fresh process (fork, then
// exec of the converter program in child mode) joined to the parent by a socket. Nothing here
// blocks except the wait after a kill, so a window's event loop can drive it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process/ChildMessages.h"
#include "process/ChildProtocol.h"

namespace vexo {

class ChildProcessHandle {
  public:
    // Starts the converter program at converterPath in child mode and sends it the job.
    // Null when it cannot start, with the reason in *error. The child gets SIGTERM when the
    // thread that started it ends: start children from a thread that outlives them.
    static std::unique_ptr<ChildProcessHandle> Start(const std::string& converterPath,
                                                  const ChildJob& job, std::string* error);
    ~ChildProcessHandle();  // a child still running is killed and waited for
    ChildProcessHandle(const ChildProcessHandle&) = delete;
    ChildProcessHandle& operator=(const ChildProcessHandle&) = delete;

    pid_t pid() const { return pid_; }
    // Readable when records or the end of the exchange have arrived; -1 after the end.
    int fd() const { return fd_; }
    bool exchangeEnded() const { return fd_ < 0; }

    // Appends the records that have arrived (up to 1 MiB of them), without waiting.
    void readAvailable(std::vector<ProtocolRecord>& records);
    // Tells the child that its message box was dismissed.
    void answerMessage();
    // Ends the child at once (SIGKILL).
    void kill();
    // The wait status once the process has ended; none while it runs. Never blocks.
    std::optional<int> exitStatus();
    // Waits until the process has ended; for a child that was killed.
    int waitForExit();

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
};

}  // namespace vexo
