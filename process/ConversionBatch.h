// SPDX-License-Identifier: GPL-3.0-or-later
// Converts a list of files in child processes, a given number at a time: each child converts
// one file after another (ChildPool), and a file that crashes or hangs the PDF core costs
// that file only: its child is replaced. Event-driven: the caller watches watchedFds() (poll,
// or a window's socket notifiers) and calls advance() when one is readable or
// msUntilDeadline() has passed; advance() never blocks.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/worker/StagingFolder.h"
#include "process/ChildMessages.h"
#include "process/ChildPool.h"
#include "process/FileEnd.h"

namespace vexo {

class ChildProcessHandle;

// How long a child may stay silent before it is taken as hung, unless set otherwise, and the
// longest limit that may be set (0 waits forever).
inline constexpr int kDefaultTimeoutSeconds = 300;
inline constexpr int kLongestTimeoutSeconds = 86400;

struct BatchSettings {
    std::string converterPath;  // the vexo-pdf2html program, run in child mode
    // The command-line converter's own child side, for children forked without exec.
    std::function<int(int socket)> forkedEntry;
    ConversionOptions options;
    std::string documentsFolder;  // where job folders go when the specific folder is empty
    bool singleJob = false;       // single-job rules with the page range below, else batch rules
    std::string beginPage;
    std::string endPage;
    // Command-line run: nobody answers message boxes, and a page range that does not fit a
    // file skips that file instead of ending the run.
    bool commandLine = false;
    int parallel = 1;
    int threadsPerFile = 0;    // 0: all cores
    int timeoutSeconds = kDefaultTimeoutSeconds;  // 0 waits forever
    int memoryLimitMb = 0;  // megabytes each child may take (ChildMemoryLimit.h); 0: none
    // A child is replaced after this many files, or once it has held this much memory.
    int filesPerChild = ChildPoolSettings{}.filesPerChild;
    long childPeakResidentKb = ChildPoolSettings{}.peakResidentKb;
};

// What the batch tells its owner, from inside advance() and endAtOnce(). The index is the
// file's position in the list. A listener may call answerMessage(), stop() and endAtOnce()
// (carried out once the current step is over); advance() called from inside a listener
// call, as a nested event loop would, does nothing.
class BatchListener {
  public:
    virtual ~BatchListener() = default;
    virtual void fileStarted(int index, const std::string& path) = 0;
    virtual void status(int index, const std::string& text) = 0;
    virtual void pageProgress(int index, const ChildProgress& progress) = 0;
    // The child waits until answerMessage(index) (not on a command line).
    virtual void messageBox(int index, const std::string& text) = 0;
    virtual void fileWritten(int index, const std::string& path) = 0;
    virtual void captionSet(int index, const std::string& caption) = 0;
    virtual void openFolder(int index, const std::string& path) = 0;
    // The worker in the child ended its run with "Convert Finished.".
    virtual void finished(int index) = 0;
    virtual void fileEnded(int index, const FileEnd& end) = 0;
};

// A file whose job folder an earlier file of the same list uses too: it replaces that
// file's result. The batch never runs the two at the same time.
struct SharedJobFolder {
    int earlier = 0;
    int later = 0;
    std::string folder;
};

// Each file that shares its job folder with an earlier file of the list, paired with the
// nearest such file, in list order.
std::vector<SharedJobFolder> FindSharedJobFolders(const BatchSettings& settings,
                                                  const std::vector<std::string>& files);

class ConversionBatch {
  public:
    ConversionBatch(BatchSettings settings, std::vector<std::string> files,
                    BatchListener& listener);
    ~ConversionBatch();  // children still running are killed and cleaned up after
    ConversionBatch(const ConversionBatch&) = delete;
    ConversionBatch& operator=(const ConversionBatch&) = delete;

    // The children's sockets to watch for reading.
    std::vector<int> watchedFds() const;
    // How long the caller may wait at most before calling advance() again; -1 for no limit.
    int msUntilDeadline() const;
    // Starts, reads, times out, reaps and cleans up: whatever is due, without waiting.
    void advance();

    // The message box of the file was dismissed: its child goes on.
    void answerMessage(int index);
    // No more files start; those in progress run to their end.
    void stop();
    // Kills the children at once and cleans up after them; no more files start.
    void endAtOnce();

    const std::string& sourcePath(int index) const { return files_[index]; }
    // Every file has ended and every child with it.
    bool done() const { return ended_ == files_.size() && running_.empty() && !pool_.hasEnding(); }
    bool stopped() const { return stopped_; }

  private:
    using Clock = std::chrono::steady_clock;
    struct Running;

    void startDueFiles();
    bool start(int index);
    void endBeforeStart(int index, FileEndKind kind, const std::string& reason = {});
    void handle(Running& file, const ProtocolRecord& record);
    void checkTimeouts();
    void reapEnded();
    void endFilesWithOutcome();
    void finish(Running& file, int waitStatus);
    static bool finishedItsWork(const Running& file);
    static const std::string& folderOf(const Running& file);
    // Returns what became of the child's staging folder.
    static StagingRecovery removeUnfinishedFiles(const Running& file);
    const std::string& folderKey(int index);

    const BatchSettings settings_;
    const std::vector<std::string> files_;
    BatchListener& listener_;
    ChildPool pool_;
    std::deque<int> pending_;
    std::unordered_map<int, std::string> folderKeys_;  // of pending files looked at
    std::unordered_set<std::string> busyFolders_;
    std::vector<std::unique_ptr<Running>> running_;
    std::size_t ended_ = 0;
    bool stopped_ = false;
    bool runEnded_ = false;  // the page-range message ended the run
    bool busy_ = false;      // inside advance() or endAtOnce()
    bool endAtOnceAsked_ = false;
};

}  // namespace vexo
