/*
 * Converts one file inside a forked child and tells the parent about it in lines written to a
 * descriptor. The worker gets a job list holding just that file and a host that turns its status
 * texts, messages and page counts into records. After a success the paths of the new files follow,
 * and the outcome is the last record; the exit code repeats it as 0 or 1.
 */
#include "cli/ChildConversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "cli/ChildProtocol.h"
#include "jobs/ConversionWorker.h"
#include "platform/ConversionHost.h"
#include "platform/DesktopShell.h"
#include "platform/InMemoryJobList.h"
#include "platform/StopEvent.h"

namespace vexo {

namespace {

// write() may take just part of the data, so each round goes on from where the last one ended. A
// call interrupted by a signal is simply repeated.
void WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the parent is gone; nothing left to tell
        done += static_cast<std::size_t>(n);
    }
}

class ChildHost : public ConversionHost {
  public:
    explicit ChildHost(int fd) : fd_(fd) {}
    void showStatus(const std::string& text) override { send(ChildRecord::Status, text); }
    void messageBox(const std::string& text) override { send(ChildRecord::Message, text); }
    void finish() override {}
    void openFolder(const std::string& path) override { OpenWithDesktopShell(path); }
    void pageProgress(ConversionStage stage, int done, int total) override {
        // The numbers travel as text in a fixed order: stage 1 at page 3 of 10 is sent as "1 3
        // 10".
        send(ChildRecord::Progress, std::to_string(static_cast<int>(stage)) + " " +
                                        std::to_string(done) + " " + std::to_string(total));
    }
    void send(ChildRecord record, const std::string& text) {
        WriteAll(fd_, EncodeChildLine(record, text));
    }

  private:
    int fd_;
};

// The files of the job folder written since the conversion started, sorted.
std::vector<std::string> FilesWrittenSince(const std::string& folder,
                                           std::filesystem::file_time_type start) {
    std::vector<std::string> written;
    std::error_code ec;
    // A folder that cannot be read gives an empty list, not an exception; subfolders are not
    // searched.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        // When the time cannot be read, the call returns the earliest time there is, so the file
        // is left out.
        if (entry.last_write_time(ec) >= start) written.push_back(entry.path().string());
    }
    std::sort(written.begin(), written.end());
    return written;
}

#ifdef VEXO_TEST_HOOKS
// Test-only stand-ins for a PDF core that crashes or hangs on a file.
void RunTestHooks(const std::string& sourcePath) {
    const char* abortOn = std::getenv("VEXO_PDF2HTML_TEST_ABORT_ON");
    if (abortOn && *abortOn && sourcePath.find(abortOn) != std::string::npos) std::abort();
    const char* hangOn = std::getenv("VEXO_PDF2HTML_TEST_HANG_ON");
    if (hangOn && *hangOn && sourcePath.find(hangOn) != std::string::npos)
        for (;;) pause();
}
#endif

}  // namespace

int RunChildConversion(const ChildJob& job, const ConversionOptions& options,
                       const ProgramFolders& folders, int reportFd) {
#ifdef VEXO_TEST_HOOKS
    RunTestHooks(job.sourcePath);
#endif
    ChildHost host(reportFd);
    InMemoryJobList jobs(
        {InMemoryJob{job.sourcePath, true, job.beginPage, job.endPage, "Convert"}});
    StopEvent stopEvent;  // the parent stops between files; a started file runs to its end
    const WorkerContext context{options, folders, jobs, host, stopEvent, job.threads};

    // File times have a coarser clock on some file systems: allow a second.
    const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    RunReport report;
    // A single job is named by its position, and the list has one entry, at 0. Otherwise the jobs
    // are collected before the worker goes through them.
    if (job.singleJob) {
        report = ConvertSingleJob(context, 0);
    } else {
        jobs.CollectCheckedJobs();
        report = ConvertCheckedJobs(context);
    }
    // Without a file report there is no outcome to send, and the parent gets just the exit code.
    if (report.files.empty()) return 1;
    const FileReport& file = report.files.front();
    // Files left behind by a conversion that did not succeed are not listed as written.
    if (file.outcome == FileOutcome::Converted)
        for (const auto& path : FilesWrittenSince(file.jobFolder, start))
            host.send(ChildRecord::Written, path);
    host.send(ChildRecord::Outcome, std::to_string(static_cast<int>(file.outcome)));
    return file.outcome == FileOutcome::Converted ? 0 : 1;
}

}  // namespace vexo
