#include "cli/BatchRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "cli/ChildConversion.h"
#include "cli/ChildProtocol.h"
#include "cli/ProgressDisplay.h"
#include "jobs/ConversionWorker.h"
#include "platform/StopEvent.h"

namespace vexo {

namespace {

using Clock = std::chrono::steady_clock;

// Interrupts arrive through a pipe, so the poll loop wakes for them.
int gInterruptPipe[2] = {-1, -1};
std::atomic<int> gInterrupts{0};

void OnInterrupt(int) {
    gInterrupts.fetch_add(1);
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(gInterruptPipe[1], &byte, 1);
}

struct Child {
    int number = 0;  // 1-based position on the command line
    std::string path;
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes after the last complete line
    Clock::time_point lastHeard;
    std::optional<FileOutcome> outcome;
    bool timedOut = false;
};

class BatchRunner {
  public:
    BatchRunner(const CliOptions& cli, const ConversionOptions& options,
                const ProgramFolders& folders)
        : cli_(cli),
          options_(options),
          folders_(folders),
          display_(static_cast<int>(cli.files.size()), cli.quiet) {}

    int run() {
        if (pipe2(gInterruptPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);

        std::size_t next = 0;
        while (true) {
            while (children_.size() < static_cast<std::size_t>(cli_.jobs) &&
                   next < cli_.files.size() && !stop_.isSignalled() && !runEnded_) {
                launch(static_cast<int>(next) + 1, cli_.files[next]);
                ++next;
            }
            if (children_.empty()) break;
            if (waitForEvents() == kEndAtOnce) {
                killAll();
                display_.close();
                std::fprintf(stderr,
                             "vexo-pdf2html: ended at once; files in progress are incomplete.\n");
                return 130;
            }
        }
        display_.close();
        const int notStarted = static_cast<int>(cli_.files.size() - next);
        if (notStarted > 0)
            display_.message("vexo-pdf2html: the run ended early; " + std::to_string(notStarted) +
                             " file(s) were not started.");
        if (!cli_.quiet)
            display_.message("vexo-pdf2html: " + std::to_string(converted_) + " of " +
                             std::to_string(cli_.files.size()) + " file(s) converted.");
        return converted_ == static_cast<int>(cli_.files.size()) ? 0 : 1;
    }

  private:
    static constexpr int kGoOn = 0;
    static constexpr int kEndAtOnce = 1;

    void launch(int number, const std::string& path) {
        display_.fileStarted(number, path);
        struct stat info {};
        const bool found = stat(path.c_str(), &info) == 0;
        if (!found || S_ISDIR(info.st_mode)) {
            const int error = found ? EISDIR : errno;
            display_.message(path + ": " + std::strerror(error));
            return;
        }
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            display_.message(path + ": " + std::strerror(errno));
            return;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid < 0) {
            display_.message(path + ": " + std::strerror(errno));
            close(fds[0]);
            close(fds[1]);
            return;
        }
        if (pid == 0) {
            // The child finishes its file on the first Ctrl-C; the parent decides the rest.
            signal(SIGINT, SIG_IGN);
            close(fds[0]);
            ChildJob job{
                path, cli_.beginPage.has_value(), cli_.beginPage.value_or(""),
                cli_.endPage.value_or(""),
                ThreadsPerFile(cli_.threads,
                               std::min<int>(cli_.jobs, static_cast<int>(cli_.files.size())))};
            _exit(RunChildConversion(job, options_, folders_, fds[1]));
        }
        close(fds[1]);
        Child child;
        child.number = number;
        child.path = path;
        child.pid = pid;
        child.fd = fds[0];
        child.lastHeard = Clock::now();
        children_.push_back(std::move(child));
    }

    int waitForEvents() {
        std::vector<pollfd> fds;
        fds.push_back({gInterruptPipe[0], POLLIN, 0});
        for (const auto& child : children_) fds.push_back({child.fd, POLLIN, 0});
        const int ready = poll(fds.data(), fds.size(), 1000);
        if (ready < 0 && errno != EINTR) return kGoOn;

        if (fds[0].revents & POLLIN) {
            char drain[16];
            while (read(gInterruptPipe[0], drain, sizeof drain) > 0) {
            }
            if (gInterrupts.load() >= 2) return kEndAtOnce;
            if (!stop_.isSignalled()) {
                stop_.signal();
                display_.message(
                    "vexo-pdf2html: stopping after the files in progress; press Ctrl-C again to "
                    "end at once.");
            }
        }
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) readFrom(children_[i]);
        checkTimeouts();
        reapFinished();
        return kGoOn;
    }

    void readFrom(Child& child) {
        char buffer[4096];
        const ssize_t n = read(child.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return;
        if (n <= 0) {
            close(child.fd);
            child.fd = -1;
            return;
        }
        child.lastHeard = Clock::now();
        child.pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (auto end = child.pending.find('\n'); end != std::string::npos;
             end = child.pending.find('\n', start)) {
            handleLine(child, child.pending.substr(start, end - start));
            start = end + 1;
        }
        child.pending.erase(0, start);
    }

    void handleLine(Child& child, const std::string& line) {
        const auto decoded = DecodeChildLine(line);
        if (!decoded) return;
        switch (decoded->record) {
            case ChildRecord::Status:
                display_.status(child.number, child.path, decoded->text);
                break;
            case ChildRecord::Message:
                display_.message(child.path + ": " + decoded->text);
                break;
            case ChildRecord::Progress: {
                int stage = 0, done = 0, total = 0;
                if (std::sscanf(decoded->text.c_str(), "%d %d %d", &stage, &done, &total) == 3)
                    display_.pageProgress(child.number, child.path,
                                          stage == 0 ? "rendering" : "writing", done, total);
                break;
            }
            case ChildRecord::Written:
                std::printf("%s\n", decoded->text.c_str());
                std::fflush(stdout);
                break;
            case ChildRecord::Outcome: {
                const int value = std::atoi(decoded->text.c_str());
                if (value >= 0 && value <= static_cast<int>(FileOutcome::RunEnded))
                    child.outcome = static_cast<FileOutcome>(value);
                break;
            }
        }
    }

    void checkTimeouts() {
        if (cli_.timeoutSeconds <= 0) return;
        const auto limit = std::chrono::seconds(cli_.timeoutSeconds);
        for (auto& child : children_) {
            if (child.fd >= 0 && !child.timedOut && Clock::now() - child.lastHeard > limit) {
                kill(child.pid, SIGKILL);
                child.timedOut = true;
            }
        }
    }

    // Waits for children whose pipe has closed and accounts for their file.
    void reapFinished() {
        for (auto it = children_.begin(); it != children_.end();) {
            if (it->fd >= 0 && !it->timedOut) {
                ++it;
                continue;
            }
            int status = 0;
            while (waitpid(it->pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (it->fd >= 0) close(it->fd);
            account(*it, status);
            it = children_.erase(it);
        }
    }

    void account(const Child& child, int status) {
        if (child.outcome == FileOutcome::Converted) {
            ++converted_;
            return;
        }
        if (child.outcome == FileOutcome::RunEnded) runEnded_ = true;
        if (child.outcome) return;  // the child has told the user why
        if (child.timedOut) {
            display_.message(child.path + ": no progress for " +
                             std::to_string(cli_.timeoutSeconds) +
                             " seconds; the conversion of this file was stopped.");
        } else if (WIFSIGNALED(status)) {
            display_.message(child.path + ": the conversion crashed (" +
                             std::string(strsignal(WTERMSIG(status))) + "); the file was skipped.");
        } else {
            display_.message(child.path + ": the conversion failed.");
        }
    }

    void killAll() {
        for (auto& child : children_) {
            kill(child.pid, SIGKILL);
            int status = 0;
            waitpid(child.pid, &status, 0);
            if (child.fd >= 0) close(child.fd);
        }
        children_.clear();
    }

    const CliOptions& cli_;
    const ConversionOptions& options_;
    const ProgramFolders& folders_;
    ProgressDisplay display_;
    StopEvent stop_;
    std::vector<Child> children_;
    int converted_ = 0;
    bool runEnded_ = false;
};

}  // namespace

int RunBatch(const CliOptions& cli, const ConversionOptions& options,
             const ProgramFolders& folders) {
    return BatchRunner(cli, options, folders).run();
}

}  // namespace vexo
