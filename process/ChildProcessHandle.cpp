// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildProcessHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "process/ChildMode.h"

namespace vexo {

namespace {

// The exit status of a child whose converter program could not be started.
constexpr int kCannotExecStatus = 127;

// The parent's few short records fit the socket's buffer; should it be full all the same,
// a child that reads nothing for a second is not waited for.
bool SendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{fd, POLLOUT, 0};
            if (poll(&writable, 1, 1000) > 0) continue;
            errno = EAGAIN;
            return false;
        }
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// In the forked process, before exec: only async-signal-safe calls, since the parent may
// have other threads. When exec fails, its errno goes to the parent through execError.
[[noreturn]] void ExecChildMode(const char* converterPath, int socket, int execError,
                                pid_t parent) {
    // Ends with the parent (removing its unfinished files); if the parent is already gone,
    // do not start at all.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(kCannotExecStatus);
    // Fresh numbers first: the parent may have had its own standard streams closed.
    const int errorFd = fcntl(execError, F_DUPFD_CLOEXEC, 3);
    const int socketFd = fcntl(socket, F_DUPFD_CLOEXEC, 3);
    dup2(socketFd, STDIN_FILENO);
    dup2(socketFd, STDOUT_FILENO);
    // Nothing else of the parent's; the exec-error pipe closes by itself on exec.
    close_range(3, static_cast<unsigned>(errorFd) - 1, 0);
    close_range(static_cast<unsigned>(errorFd) + 1, ~0U, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* const argv[] = {const_cast<char*>("vexo-pdf2html"), const_cast<char*>(kChildModeArgument),
                          nullptr};
    execv(converterPath, argv);
    const int error = errno;
    [[maybe_unused]] ssize_t ignored = write(errorFd, &error, sizeof error);
    _exit(kCannotExecStatus);
}

// Waits until the child has started its program (the pipe closes on exec) or has failed
// to (its errno arrives); 0 when it started.
int ExecResult(int execError) {
    int error = 0;
    ssize_t n;
    while ((n = read(execError, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return n == sizeof error ? error : 0;
}

// True when this process runs no thread but the calling one: then a plain fork copies all
// there is of it, with no lock held by a thread that the copy would not have.
bool RunsOneThread() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return false;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count == 1;
}

// In the forked copy of a single-threaded parent: the socket becomes descriptor 3 and
// nothing else of the parent's stays open, so that every other child still sees its
// exchange end when the parent closes its side; standard output goes to standard error,
// so stray output of libraries never mixes with the parent's.
[[noreturn]] void RunForkedChild(const std::function<int(int)>& entry, int socket, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(kCannotExecStatus);
    constexpr int kSocketFd = 3;
    if (socket != kSocketFd && dup2(socket, kSocketFd) < 0) _exit(kCannotExecStatus);
    fcntl(kSocketFd, F_SETFD, FD_CLOEXEC);
    close_range(kSocketFd + 1, ~0U, 0);
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        close(devNull);
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int status = entry(kSocketFd);
    // What the parent had at exit is the parent's to tidy up.
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace

Expected<std::unique_ptr<ChildProcessHandle>> ChildProcessHandle::Launch(
    const ChildLaunch& launch) {
    auto failed = [&launch](int error) {
        return Failure{
            .what = "child process", .path = launch.converterPath, .reason = std::strerror(error)};
    };
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        return failed(errno);
    }
    const bool forkOnly = launch.forkedEntry && RunsOneThread();
    int execError[2] = {-1, -1};
    if (!forkOnly && pipe2(execError, O_CLOEXEC) != 0) {
        const int error = errno;
        close(sockets[0]);
        close(sockets[1]);
        return failed(error);
    }
    const pid_t parent = getpid();
    // Whatever this process has buffered goes out now, not again from a forked copy.
    if (forkOnly) std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (forkOnly) RunForkedChild(launch.forkedEntry, sockets[1], parent);
        ExecChildMode(launch.converterPath.c_str(), sockets[1], execError[1], parent);
    }
    const int forkError = errno;
    close(sockets[1]);
    if (!forkOnly) close(execError[1]);
    if (pid < 0) {
        close(sockets[0]);
        if (!forkOnly) close(execError[0]);
        return failed(forkError);
    }
    int startError = 0;
    if (!forkOnly) {
        startError = ExecResult(execError[0]);
        close(execError[0]);
    }
    auto child = std::make_unique<ChildProcessHandle>(StartKey{}, pid, sockets[0]);
    if (startError != 0) return failed(startError);  // the destructor waits for it
    fcntl(child->fd_, F_SETFL, fcntl(child->fd_, F_GETFL) | O_NONBLOCK);
    return child;
}

Expected<void> ChildProcessHandle::sendJob(const ChildJob& job) {
    // A child waiting for its job has read everything sent before: the record fits the
    // socket's buffer and goes out at once.
    if (fd_ < 0 || !SendAll(fd_, EncodeJob(job)))
        return Failure{.what = "child process",
                       .path = job.sourcePath,
                       .reason = fd_ < 0 ? std::strerror(EPIPE) : std::strerror(errno)};
    ++jobsSent_;
    return {};
}

ChildProcessHandle::~ChildProcessHandle() {
    if (!status_) {
        kill();
        waitForExit();
    }
    closeExchange();
    if (exitFd_ >= 0) close(exitFd_);
}

void ChildProcessHandle::readAvailable(std::vector<ProtocolRecord>& records) {
    // A bounded amount per call, so that one busy child cannot hold up the others.
    for (int reads = 0; fd_ >= 0 && reads < 64; ++reads) {
        char buffer[16384];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            closeExchange();
            break;
        }
        lines_.append(buffer, static_cast<std::size_t>(n));
        while (auto line = lines_.next())
            if (auto record = DecodeRecord(*line)) records.push_back(std::move(*record));
    }
}

void ChildProcessHandle::answerMessage() {
    if (fd_ >= 0) SendAll(fd_, EncodeRecord(ChildRecord::Answer));
}

void ChildProcessHandle::kill() {
    if (!status_) ::kill(pid_, SIGKILL);
}

std::optional<int> ChildProcessHandle::exitStatus() {
    if (status_) return status_;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_;
}

int ChildProcessHandle::waitForExit() {
    while (!status_) {
        int status = 0;
        const pid_t ended = waitpid(pid_, &status, 0);
        if (ended == pid_) {
            status_ = status;
        } else if (ended < 0 && errno != EINTR) {
            status_ = 0;  // not our child any more; nothing to wait for
        }
    }
    return *status_;
}

int ChildProcessHandle::watchExit() {
    // Close-on-exec by itself. (The C library's own declaration of it cannot be linked from
    // C++ in this version.)
    if (exitFd_ == -2) exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    return exitFd_;
}

long ChildProcessHandle::peakResidentKb() const {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid_));
    std::FILE* status = std::fopen(path, "re");
    if (!status) return 0;
    long kb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(status);
    return kb;
}

void ChildProcessHandle::closeExchange() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
}

}  // namespace vexo
