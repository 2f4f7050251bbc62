#include "process/ChildProcessHandle.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "process/ChildMode.h"

namespace vexo {

namespace {

// The exit status of a child whose converter program could not be started.
constexpr int kCannotExecStatus = 127;

bool SendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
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

}  // namespace

std::unique_ptr<ChildProcessHandle> ChildProcessHandle::Start(const std::string& converterPath,
                                                        const ChildJob& job, std::string* error) {
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        *error = std::strerror(errno);
        return nullptr;
    }
    int execError[2];
    if (pipe2(execError, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        close(sockets[0]);
        close(sockets[1]);
        return nullptr;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) ExecChildMode(converterPath.c_str(), sockets[1], execError[1], parent);
    const int forkError = errno;
    close(sockets[1]);
    close(execError[1]);
    if (pid < 0) {
        *error = std::strerror(forkError);
        close(sockets[0]);
        close(execError[0]);
        return nullptr;
    }
    const int startError = ExecResult(execError[0]);
    close(execError[0]);
    auto child = std::make_unique<ChildProcessHandle>(StartKey{}, pid, sockets[0]);
    if (startError != 0) {
        *error = std::strerror(startError);
        return nullptr;  // the destructor waits for it
    }
    // The job fits the socket's buffer: it goes out at once, before reads become non-blocking.
    if (!SendAll(child->fd_, EncodeJob(job))) {
        *error = std::strerror(errno);
        return nullptr;  // the destructor ends the child
    }
    fcntl(child->fd_, F_SETFL, fcntl(child->fd_, F_GETFL) | O_NONBLOCK);
    return child;
}

ChildProcessHandle::~ChildProcessHandle() {
    if (!status_) {
        kill();
        waitForExit();
    }
    closeExchange();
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

void ChildProcessHandle::closeExchange() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
}

}  // namespace vexo
