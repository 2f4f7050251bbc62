// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/BatchRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/FileEndNotes.h"
#include "cli/JsonReport.h"
#include "cli/ProgressDisplay.h"
#include "jobs/worker/ConversionWorker.h"
#include "platform/DesktopShell.h"
#include "process/ChildMemoryLimit.h"
#include "process/ConversionBatch.h"

namespace vexo {

namespace {

// Ctrl-C, SIGTERM and SIGHUP arrive through a pipe, so the poll loop wakes for them.
int gSignalPipe[2] = {-1, -1};
// Counts the stop signals themselves, since bytes in the pipe may be drained several at a time.
// The handler is a plain function, so what it shares with the run has to be global.
std::atomic<int> gSignals{0};
std::atomic<int> gLastSignal{0};

// Keeps to what is allowed while other code is interrupted: atomic updates and a write(). The pipe
// does not block, so a full one drops the byte instead of hanging the handler; the count is
// already taken and the pipe is readable anyway.
void OnStopSignal(int signalNumber) {
    gSignals.fetch_add(1);
    gLastSignal.store(signalNumber);
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(gSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

// A closed standard output shows as a failed write (EPIPE), not as the end of the program.
void OnBrokenPipe(int) {}

// A signal ignored when the program started (nohup, a background job) stays ignored.
void HandleUnlessIgnored(int signalNumber, void (*handler)(int)) {
    struct sigaction previous {};
    sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

const char* StageName(ConversionStage stage) {
    switch (stage) {
        case ConversionStage::Rendering:
            return "rendering";
        case ConversionStage::Writing:
            return "writing";
        case ConversionStage::Encoding:
            return "encoding";
    }
    return "converting";
}

BatchSettings SettingsFor(const CliOptions& cli, const ConversionOptions& options,
                          const ProgramFolders& folders, int fileCount,
                          std::function<int(int)> childEntry) {
    BatchSettings settings;
    settings.converterPath = "/proc/self/exe";  // this very program, in child mode
    // Forked without exec: no second start of the program for its children.
    settings.forkedEntry = std::move(childEntry);
    settings.options = options;
    settings.documentsFolder = DocumentsFolder(folders.programFolder);
    settings.singleJob = cli.beginPage.has_value();
    settings.beginPage = cli.beginPage.value_or("");
    settings.endPage = cli.endPage.value_or("");
    settings.commandLine = true;
    settings.parallel = cli.jobs;
    // The shares follow the conversions that can really run together: with --jobs 8 and two files,
    // min(8, 2) gives two shares, not eight.
    settings.threadsPerFile = ThreadsPerFile(cli.threads, std::min<int>(cli.jobs, fileCount));
    settings.timeoutSeconds = cli.timeoutSeconds;
    settings.memoryLimitMb =
        cli.memoryLimitMb.value_or(DefaultMemoryLimitMb(std::min<int>(cli.jobs, fileCount)));
    return settings;
}

// Receives the batch's events and turns them into terminal output, paths on standard output and
// report entries, while run() drives the batch from one poll loop. It keeps a reference to the
// options and uses the report without owning it, so both must outlive it.
class CommandLineRun : public BatchListener {
  public:
    CommandLineRun(const CliOptions& cli, const ConversionOptions& options,
                   const ProgramFolders& folders, std::vector<std::string> files,
                   JsonReport* report, std::function<int(int)> childEntry)
        : cli_(cli),
          report_(report),
          fileCount_(static_cast<int>(files.size())),
          display_(fileCount_, cli.quiet),
          settings_(SettingsFor(cli, options, folders, fileCount_, std::move(childEntry))),
          sharedFolders_(FindSharedJobFolders(settings_, files)),
          batch_(settings_, std::move(files), *this) {}

    int run() {
        // Made before the handlers are installed, because they write to it. Being non-blocking
        // also lets takeSignals() read until the pipe is empty without getting stuck.
        if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
            HandleUnlessIgnored(signalNumber, OnStopSignal);
        HandleUnlessIgnored(SIGPIPE, OnBrokenPipe);

        tellSharedFolders();
        batch_.advance();
        while (!batch_.done()) {
            // Built anew each round, as the descriptors to watch can change when the batch
            // advances; slot 0 stays the signal pipe.
            std::vector<pollfd> fds = {{gSignalPipe[0], POLLIN, 0}};
            for (int fd : batch_.watchedFds()) fds.push_back({fd, POLLIN, 0});
            // The result is not needed: after a timeout or an interrupted call revents is zero,
            // and the batch advances all the same. A signal's byte stays in the pipe for the next
            // round.
            poll(fds.data(), fds.size(), batch_.msUntilDeadline());
            if (fds[0].revents & POLLIN) takeSignals();
            batch_.advance();
        }
        display_.close();
        int status = 0;
        if (endedBySignal_) {
            display_.message(
                "vexo-pdf2html: ended at once; the files in progress were not converted and "
                "their folders were left as they were.");
            status = 128 + endedBySignal_;
        } else {
            if (notStarted_ > 0)
                display_.message("vexo-pdf2html: the run ended early; " +
                                 std::to_string(notStarted_) + " file(s) were not started.");
            if (!cli_.quiet || converted_ < fileCount_)
                display_.message("vexo-pdf2html: " + std::to_string(converted_) + " of " +
                                 std::to_string(fileCount_) + " file(s) converted.");
            // A closed output outranks the count: 128 + 13 gives 141 even when all files were
            // converted.
            status = brokenPipe_ ? 128 + SIGPIPE : converted_ == fileCount_ ? 0 : 1;
        }
        // The files converted stay; a report or a list of paths that is not whole is an
        // error all the same, for scripts that trust the status.
        if (report_)
            if (const Expected<void> closed = report_->close(); !closed)
                reportFailed(closed.failure());
        // Paths may still sit in the stream's buffer, so a full disk can show up as late as here;
        // ferror() also catches an earlier failed write.
        if (!brokenPipe_ && !outputFailed_ && (std::fflush(stdout) != 0 || std::ferror(stdout)))
            outputFailed(errno);
        // fclose() stands first in the condition so that it runs even after a failure already
        // told; the flags just prevent a second message.
        if (std::fclose(stdout) != 0 && !brokenPipe_ && !outputFailed_) outputFailed(errno);
        // Replaces success only, so a status such as 130 or 141 is not lost.
        if ((reportFailed_ || outputFailed_) && status == 0) status = 1;
        return status;
    }

  private:
    // Files of this run that write into one folder: the later replaces the earlier.
    void tellSharedFolders() {
        for (const SharedJobFolder& shared : sharedFolders_)
            display_.message("vexo-pdf2html: warning: '" + path(shared.earlier) + "' and '" +
                             path(shared.later) + "' share the folder '" + shared.folder +
                             "'; the later one replaces the earlier.");
    }

    void takeSignals() {
        char drain[16];
        while (read(gSignalPipe[0], drain, sizeof drain) > 0) {
        }
        // A closed standard output counts as the first request to stop.
        if (gSignals.load() + (brokenPipe_ ? 1 : 0) >= 2 && !endedBySignal_) {
            // Two quick Ctrl-C seen in one wake-up give a count of 2 and come straight here,
            // without the gentle stop first. One signal after a closed output does too, as 1 + 1.
            endedBySignal_ = gLastSignal.load();
            batch_.endAtOnce();
        } else if (!batch_.stopped()) {
            batch_.stop();
            display_.message(
                "vexo-pdf2html: stopping after the files in progress; press Ctrl-C again to "
                "end at once.");
        }
    }

    void fileStarted(int index, const std::string& path) override {
        display_.fileStarted(index + 1, path);
    }
    void status(int index, const std::string& text) override {
        display_.status(index + 1, path(index), text);
    }
    void pageProgress(int index, const ChildProgress& progress) override {
        display_.pageProgress(index + 1, path(index), StageName(progress.stage), progress.done,
                              progress.total);
    }
    void messageBox(int index, const std::string& text) override {
        // Nobody can press a button here, so the message is printed and answered at once.
        display_.message(path(index) + ": " + text);
        batch_.answerMessage(index);
    }
    void fileWritten(int, const std::string& written) override {
        // After the first failed write no more paths are tried. A failure other than EPIPE does
        // not stop the conversions; it shows in the exit status.
        if (brokenPipe_ || outputFailed_) return;
        const int error = display_.printPath(written, cli_.nullSeparated ? '\0' : '\n');
        if (error == EPIPE) {
            brokenPipe();
        } else if (error != 0) {
            outputFailed(error);
        }
    }
    // The reader of standard output has gone (`| head`): no more paths, and the run stops
    // as after a first Ctrl-C, so the files in progress end cleanly and the report is whole.
    void brokenPipe() {
        brokenPipe_ = true;
        if (batch_.stopped()) return;
        batch_.stop();
        display_.message(
            "vexo-pdf2html: standard output was closed; stopping after the files in progress.");
    }
    // The error can be 0 when ferror() alone found the failure, as it sets no errno; it is then
    // shown as EIO.
    void outputFailed(int error) {
        outputFailed_ = true;
        display_.message(std::string("vexo-pdf2html: cannot write the paths to standard output: ") +
                         std::strerror(error != 0 ? error : EIO));
    }
    void reportFailed(const Failure& failure) {
        if (reportFailed_) return;
        reportFailed_ = true;
        display_.message("vexo-pdf2html: cannot write the report '" + *cli_.reportPath +
                         "': " + failure.reason);
    }
    void captionSet(int, const std::string&) override {}
    void openFolder(int, const std::string& folder) override {
        if (cli_.openResult) OpenWithDesktopShell(folder);
    }
    void finished(int) override {}
    void fileEnded(int, const FileEnd& end) override {
        if (end.kind == FileEndKind::Converted) ++converted_;
        if (end.kind == FileEndKind::NotStarted) ++notStarted_;
        const std::vector<std::string> notes = FileEndNotes(end, cli_);
        for (const auto& note : notes) display_.message(end.sourcePath + ": " + note);
        if (!report_) return;
        // The notes go into the report as well as to the terminal. The event is const, so they are
        // joined to a copy of its messages.
        std::vector<std::string> messages = end.messages;
        messages.insert(messages.end(), notes.begin(), notes.end());
        if (const Expected<void> added = report_->add(end, messages); !added)
            reportFailed(added.failure());
    }

    const std::string& path(int index) const { return batch_.sourcePath(index); }

    const CliOptions& cli_;
    JsonReport* report_;
    // Members are initialized in the order declared here, and the constructor depends on it: the
    // count and the shared folders are read from the file list before batch_ takes it over by
    // move, and display_ exists before the batch can report to it.
    const int fileCount_;
    ProgressDisplay display_;
    const BatchSettings settings_;
    const std::vector<SharedJobFolder> sharedFolders_;
    ConversionBatch batch_;
    int converted_ = 0;
    int notStarted_ = 0;
    // 0 until the run is ended at once, then the number of the last signal; a value here also
    // keeps endAtOnce() from being called twice.
    int endedBySignal_ = 0;
    bool brokenPipe_ = false;
    bool outputFailed_ = false;
    bool reportFailed_ = false;
};

}  // namespace

// Meant for one call per process: the signal pipe and counters are global, the handlers stay
// installed and standard output is closed at the end.
int RunBatch(const CliOptions& cli, const ConversionOptions& options, const ProgramFolders& folders,
             std::vector<std::string> files, JsonReport* report,
             std::function<int(int socket)> childEntry) {
    return CommandLineRun(cli, options, folders, std::move(files), report, std::move(childEntry))
        .run();
}

}  // namespace vexo
