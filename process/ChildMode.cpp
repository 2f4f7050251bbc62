// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ChildMode.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include "engine/HtmlDeviceSettings.h"
#include "jobs/setup/CoreSettings.h"
#include "jobs/setup/ProgramFolders.h"
#include "jobs/worker/ConversionWorker.h"
#include "jobs/worker/SourcePath.h"
#include "platform/ConversionHost.h"
#include "platform/InMemoryJobList.h"
#include "platform/StopEvent.h"
#include "process/ChildHeap.h"
#include "process/ChildMemoryLimit.h"
#include "process/ChildSignals.h"

namespace vexo {

namespace {

// The socket to the parent. A parent that is gone ends the child the way a SIGTERM does,
// removing its unfinished files.
class ParentLink {
  public:
    explicit ParentLink(int fd) : fd_(fd) {}
    ~ParentLink() { close(fd_); }
    ParentLink(const ParentLink&) = delete;
    ParentLink& operator=(const ParentLink&) = delete;

    void send(const std::string& line) {
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::send(fd_, line.data() + done, line.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) parentGone();
            done += static_cast<std::size_t>(n);
        }
    }

    // Waits for the next record; records of unknown kinds are passed over.
    ProtocolRecord receive() {
        if (auto record = receiveOrEnd()) return *record;
        parentGone();
    }

    // Between files: none when the parent has ended the exchange.
    std::optional<ProtocolRecord> receiveOrEnd() {
        while (true) {
            while (auto line = lines_.next())
                if (auto record = DecodeRecord(*line)) return record;
            char buffer[4096];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            lines_.append(buffer, static_cast<std::size_t>(n));
        }
    }

  private:
    [[noreturn]] static void parentGone() {
        raise(SIGTERM);
        _exit(1);  // when SIGTERM was ignored at start
    }

    int fd_;
    LineSplitter lines_;
};

// Carries the worker's calls to the parent. Calls may come from more than one thread of
// the worker; each record goes out whole.
class ChildHost : public ConversionHost {
  public:
    ChildHost(ParentLink& parent, bool commandLine) : parent_(parent), commandLine_(commandLine) {}

    void showStatus(const std::string& text) override { send(ChildRecord::Status, text); }
    void messageBox(const std::string& text) override {
        if (commandLine_) {
            // Nobody answers on a command line; held until the next record so that the
            // page-range message can give way to the parent's own words.
            std::lock_guard lock(mutex_);
            releaseHeld();
            heldMessage_ = text;
            return;
        }
        send(ChildRecord::Message, text);
        while (parent_.receive().kind != ChildRecord::Answer) {
        }
    }
    void finish() override { sendLine(EncodeRecord(ChildRecord::Finished)); }
    void openFolder(const std::string& path) override { send(ChildRecord::OpenFolder, path); }
    void fileWritten(const std::string& path) override { send(ChildRecord::Written, path); }
    void pageProgress(ConversionStage stage, int done, int total) override {
        sendLine(EncodeProgress({stage, done, total}));
    }

    void send(ChildRecord kind, const std::string& text) { sendLine(EncodeRecord(kind, {text})); }
    void sendLine(const std::string& line) {
        std::lock_guard lock(mutex_);
        releaseHeld();
        parent_.send(line);
    }
    // The held message goes out, or is dropped, before the outcome.
    void endHeldMessage(bool drop) {
        std::lock_guard lock(mutex_);
        if (drop) heldMessage_.reset();
        releaseHeld();
    }

  private:
    void releaseHeld() {
        if (!heldMessage_) return;
        parent_.send(EncodeRecord(ChildRecord::Message, {*heldMessage_}));
        heldMessage_.reset();
    }

    ParentLink& parent_;
    bool commandLine_;
    std::mutex mutex_;
    std::optional<std::string> heldMessage_;
};

// The one-row job list of the child; the row's caption also goes to the parent.
class ChildJobList : public InMemoryJobList {
  public:
    ChildJobList(const ChildJob& job, ChildHost& host)
        : InMemoryJobList(
              {InMemoryJob{job.sourcePath, true, job.beginPage, job.endPage, "Convert"}}),
          host_(host) {}

    void setResultCaption(int row, const std::string& caption) override {
        InMemoryJobList::setResultCaption(row, caption);
        host_.send(ChildRecord::Caption, caption);
    }

  private:
    ChildHost& host_;
};

// Takes the socket off standard input and output: stdin then reads nothing and stray
// output of libraries goes to stderr, never into the exchange.
int TakeParentSocket() {
    const int fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        close(devNull);
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return fd;
}

bool FolderExists(const std::string& folder) {
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Converts one job, telling the parent everything on the way, and its outcome last. Returns
// none when the child can take the next job, else the status it ends with: 1 when the
// worker converted nothing and there is no outcome to tell, kMemoryLimitExitStatus when the
// worker went on without memory the limit refused (what it wrote is not whole).
std::optional<int> ConvertJob(ParentLink& parent, const ChildJob& job,
                              const ProgramFolders& folders, const BeforeConversionHook& hook) {
    // A file starts from the settings a fresh process has, whatever the last one chose, and
    // may take as much memory as the limit allows beyond what the child holds now.
    htmlDeviceSettings() = HtmlDeviceSettings{};
    LimitChildMemory(job.memoryLimitMb);
    const std::string jobFolder = JobFolderFor(SplitSourcePath(job.sourcePath), job.options,
                                               DocumentsFolder(folders.programFolder));
    SetChildJobFolder(jobFolder, !FolderExists(jobFolder));
    ChildHost host(parent, job.commandLine);
    host.send(ChildRecord::JobFolder, jobFolder);
    if (hook) hook(job, jobFolder, host);

    ChildJobList jobs(job, host);
    StopEvent stopEvent;  // the parent stops between files; a started file runs to its end
    // A result the PDF core made without memory the limit refused does not replace the
    // earlier one.
    auto whole = [] { return !ChildMemoryWasRefused(); };
    const WorkerContext context{job.options, folders, jobs, host, stopEvent, job.threads, whole};
    RunReport report;
    if (job.singleJob) {
        report = ConvertSingleJob(context, 0);
    } else {
        jobs.CollectCheckedJobs();
        report = ConvertCheckedJobs(context);
    }
    if (report.files.empty()) return 1;
    const FileReport& file = report.files.front();
    host.endHeldMessage(job.commandLine && file.outcome == FileOutcome::RunEnded);
    if (ChildMemoryWasRefused()) return kMemoryLimitExitStatus;
    // The file is through: a signal from now on has nothing of it to remove.
    ClearChildJobFolder();
    host.sendLine(EncodeOutcome({file.outcome, file.pageCount, file.pages}));
    return std::nullopt;
}

}  // namespace

int ServeParent(int socket, const BeforeConversionHook& hook) {
    InstallChildSignalHandlers();
    PrepareChildHeap();
    ParentLink parent(socket);
    // Set up once for every file this child converts.
    const ProgramFolders folders = SetUpProgramFolders();
    KeepCoreSettingsForProcess(folders.programFolder);
    while (const std::optional<ProtocolRecord> record = parent.receiveOrEnd()) {
        const std::optional<ChildJob> job = DecodeJob(*record);
        if (!job) return 2;
        if (const std::optional<int> status = ConvertJob(parent, *job, folders, hook))
            return *status;
    }
    return 0;
}

int RunChildMode(const BeforeConversionHook& hook) {
    const int fd = TakeParentSocket();
    if (fd < 0) return 2;
    return ServeParent(fd, hook);
}

}  // namespace vexo
