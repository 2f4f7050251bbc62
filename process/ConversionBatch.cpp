// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/ConversionBatch.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "jobs/worker/ResultFiles.h"
#include "jobs/worker/SourcePath.h"
#include "jobs/worker/StagingFolder.h"
#include "process/ChildLeftovers.h"
#include "process/ChildMemoryLimit.h"
#include "process/ChildProcessHandle.h"

namespace vexo {

namespace {

// Converts a list of files in child processes, at most settings_.parallel at a time, and reports
// to a listener. A file goes from pending_ to running_ in start(), its child's records reach it
// through handle(), and finish() settles how it ended. The owner calls advance() when a descriptor
// from watchedFds() is readable or the time from msUntilDeadline() has passed. busyFolders_ keeps
// two running files out of one job folder, and busy_ keeps calls made from inside the listener
// from changing running_ while it is being walked.
bool FolderExists(const std::string& folder) {
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The same folder gives the same key however its path is written.
std::string FolderKey(const std::string& folder) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(folder, error);
    if (error) return folder;
    // The folder may not exist yet: links are resolved in the part of the path that does, and the
    // rest is only normalized.
    const auto canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : canonical).string();
}

FileEndKind KindOf(FileOutcome outcome) {
    switch (outcome) {
        case FileOutcome::Converted:
            return FileEndKind::Converted;
        case FileOutcome::Skipped:
            return FileEndKind::Skipped;
        case FileOutcome::Failed:
            return FileEndKind::Failed;
        case FileOutcome::RunEnded:
            return FileEndKind::PageRangeMisfit;
    }
    // Reached only by a value that no case names.
    return FileEndKind::Failed;
}

constexpr const char* kNotARegularFile = "Is not a regular file";

// A child that ended its stream is normally gone a moment later; look again this soon.
constexpr int kReapRetryMs = 10;

}  // namespace

// Pairs a file with the nearest earlier one that has the same job folder: if files 0, 2 and 5
// share one, the result is the pairs (0, 2) and (2, 5).
std::vector<SharedJobFolder> FindSharedJobFolders(const BatchSettings& settings,
                                                  const std::vector<std::string>& files) {
    std::vector<SharedJobFolder> shared;
    std::unordered_map<std::string, int> lastOfFolder;
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        const std::string folder =
            JobFolderFor(SplitSourcePath(files[i]), settings.options, settings.documentsFolder);
        auto [at, first] = lastOfFolder.emplace(FolderKey(folder), i);
        if (!first) {
            shared.push_back({at->second, i, folder});
            at->second = i;
        }
    }
    return shared;
}

// One file from its start to its end, together with the child converting it. finish() needs the
// child, so it must run before the child is given back to the pool.
struct ConversionBatch::Running {
    int index = 0;
    std::unique_ptr<ChildProcessHandle> child;
    std::string jobFolder;  // as this side computes it
    std::string folderKey;
    bool folderExisted = false;
    Clock::time_point started;
    // The silence that the timeout measures counts from here; records and the user's answer move
    // it forward.
    Clock::time_point lastHeard;
    bool awaitingAnswer = false;
    bool timedOut = false;
    bool endedAtOnce = false;
    bool outcomeKnown = false;
    FileEnd end;
};

// Only queues the files; the first advance() starts them. pool_ is built from settings_, not from
// the moved-from parameter, so settings_ has to be declared before pool_ in the class.
ConversionBatch::ConversionBatch(BatchSettings settings, std::vector<std::string> files,
                                 BatchListener& listener)
    : settings_(std::move(settings)),
      files_(std::move(files)),
      listener_(listener),
      pool_({{settings_.converterPath, settings_.forkedEntry},
             settings_.filesPerChild,
             settings_.childPeakResidentKb}) {
    for (int i = 0; i < static_cast<int>(files_.size()); ++i) pending_.push_back(i);
}

ConversionBatch::~ConversionBatch() {
    // Without a word to the listener, which may be gone already.
    for (auto& file : running_) {
        file->child->kill();
        // Waits before cleaning up, since a child still alive could write new files after the
        // removal.
        file->child->waitForExit();
        removeUnfinishedFiles(*file);
    }
}

std::vector<int> ConversionBatch::watchedFds() const {
    std::vector<int> fds;
    // An ended exchange has no descriptor left to watch; msUntilDeadline() asks for a short retry
    // for such a file instead.
    for (const auto& file : running_)
        if (!file->child->exchangeEnded()) fds.push_back(file->child->fd());
    pool_.exitFdsOfEnding(fds);
    return fds;
}

// Gives the shortest wait in milliseconds, 0 when something is already overdue, and -1 when there
// is no deadline at all.
int ConversionBatch::msUntilDeadline() const {
    int wait = -1;
    auto sooner = [&wait](long long ms) {
        // An overdue time becomes 0, since a negative one would read as no deadline; the upper
        // bound keeps the value within an int.
        const int clamped = static_cast<int>(std::clamp<long long>(ms, 0, 1 << 30));
        if (wait < 0 || clamped < wait) wait = clamped;
    };
    std::vector<int> exitFds;
    if (!pool_.exitFdsOfEnding(exitFds)) sooner(kReapRetryMs);
    const auto now = Clock::now();
    for (const auto& file : running_) {
        if (file->child->exchangeEnded()) {
            sooner(kReapRetryMs);
        } else if (settings_.timeoutSeconds > 0 && !file->awaitingAnswer && !file->timedOut) {
            // checkTimeouts() needs more than the limit to have passed. With 0.4 ms left the cast
            // gives 0, and the added one makes the wait 1 ms.
            const auto due = file->lastHeard + std::chrono::seconds(settings_.timeoutSeconds);
            // One millisecond late, so the silence has surely passed the limit by then.
            sooner(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1);
        }
    }
    return wait;
}

// The order of the steps matters. Records are read before the timeouts are checked, so a child
// that has just spoken is not killed for silence, and ended files leave running_ before
// startDueFiles() so that their places and folders can be used in the same call.
void ConversionBatch::advance() {
    if (busy_) return;  // called from inside a listener call, e.g. by a nested event loop
    busy_ = true;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Running& file = *running_[i];
        std::vector<ProtocolRecord> records;
        file.child->readAvailable(records);
        if (!records.empty()) file.lastHeard = Clock::now();
        for (const auto& record : records) handle(file, record);
    }
    endFilesWithOutcome();
    checkTimeouts();
    reapEnded();
    startDueFiles();
    pool_.reap();
    busy_ = false;
    // A request made from inside a listener call was only noted; it is carried out here, where no
    // loop over running_ is under way.
    if (endAtOnceAsked_) endAtOnce();
}

// Does nothing for a file that is not running or awaits no answer, so a second call for the same
// message sends nothing.
void ConversionBatch::answerMessage(int index) {
    for (auto& file : running_) {
        if (file->index != index || !file->awaitingAnswer) continue;
        file->awaitingAnswer = false;
        file->lastHeard = Clock::now();  // the time the user took is not the child's silence
        file->child->answerMessage();
    }
}

// Files already running go on to their end. The others are reported as NotStarted by
// startDueFiles() once none is running.
void ConversionBatch::stop() { stopped_ = true; }

void ConversionBatch::endAtOnce() {
    stopped_ = true;
    if (busy_) {
        endAtOnceAsked_ = true;
        return;
    }
    busy_ = true;
    endAtOnceAsked_ = false;
    for (auto& file : running_) {
        // Makes finish() report EndedAtOnce even if the child's last records hold an outcome.
        file->endedAtOnce = true;
        file->child->kill();
    }
    // A second loop, so that all the children have been killed before the first wait and end side
    // by side.
    for (auto& file : running_) {
        const int status = file->child->waitForExit();
        std::vector<ProtocolRecord> records;  // what it managed to say before it was killed
        file->child->readAvailable(records);
        for (const auto& record : records) handle(*file, record);
        finish(*file, status);
    }
    // Must come before startDueFiles(), which reports the remaining files only when nothing is
    // running.
    running_.clear();
    busyFolders_.clear();
    startDueFiles();  // stopped: the files left are told as not started
    pool_.reap();
    busy_ = false;
}

void ConversionBatch::startDueFiles() {
    // Children waiting for a file get none any more: they end.
    if (pending_.empty() || stopped_ || runEnded_) pool_.endWaiting();
    while (!pending_.empty()) {
        if (stopped_ || runEnded_) {
            // The files left over are told only after the last running one has ended; until then a
            // later call comes back to them.
            if (!running_.empty()) return;
            const int index = pending_.front();
            pending_.pop_front();
            endBeforeStart(index, FileEndKind::NotStarted);
            continue;
        }
        if (static_cast<int>(running_.size()) >= settings_.parallel) return;
        // The first file whose job folder no running child writes into; a file that shares
        // one waits, and so do the files after it that share it too, keeping their order.
        auto next = std::find_if(pending_.begin(), pending_.end(), [this](int index) {
            return !busyFolders_.count(folderKey(index));
        });
        // Every pending file shares a folder with a running one. A later pass tries again when
        // that folder has been freed.
        if (next == pending_.end()) return;
        const int index = *next;
        pending_.erase(next);
        // The result can be ignored: a file that fails to start has already been reported as
        // ended, and the loop goes on with the next.
        start(index);
    }
}

// Works the key out once per file, because startDueFiles() asks for it on pass after pass and
// FolderKey() looks at the file system. The reference points into the cache and is good only until
// the entry is erased.
const std::string& ConversionBatch::folderKey(int index) {
    auto found = folderKeys_.find(index);
    if (found == folderKeys_.end()) {
        const std::string folder = JobFolderFor(SplitSourcePath(files_[index]), settings_.options,
                                                settings_.documentsFolder);
        found = folderKeys_.emplace(index, FolderKey(folder)).first;
    }
    return found->second;
}

// Returns true when a child has taken the file. On false its end has already been reported, after
// fileStarted(), so the listener sees both calls for a file that fails here.
bool ConversionBatch::start(int index) {
    const std::string& path = files_[index];
    listener_.fileStarted(index, path);
    // Only a regular file (a link is followed): a FIFO or a device would keep the child
    // waiting until it is timed out, or for ever.
    struct stat info {};
    const bool found = stat(path.c_str(), &info) == 0;
    if (!found || !S_ISREG(info.st_mode)) {
        const std::string reason = !found                  ? std::strerror(errno)
                                   : S_ISDIR(info.st_mode) ? std::strerror(EISDIR)
                                                           : kNotARegularFile;
        endBeforeStart(index, FileEndKind::CouldNotStart, reason);
        return false;
    }
    ChildJob job{path,
                 settings_.singleJob,
                 settings_.beginPage,
                 settings_.endPage,
                 settings_.commandLine,
                 settings_.options,
                 settings_.threadsPerFile,
                 settings_.memoryLimitMb};
    auto file = std::make_unique<Running>();
    file->index = index;
    file->jobFolder =
        JobFolderFor(SplitSourcePath(path), settings_.options, settings_.documentsFolder);
    // Copied before the next line erases the cache entry it refers to.
    file->folderKey = folderKey(index);
    folderKeys_.erase(index);
    // Has to be looked up before a child gets the job, as the child may create the folder itself.
    file->folderExisted = FolderExists(file->jobFolder);
    file->started = file->lastHeard = Clock::now();
    file->end.sourcePath = path;
    Expected<std::unique_ptr<ChildProcessHandle>> child = pool_.take(job);
    if (!child) {
        // The file is in neither running_ nor busyFolders_ yet, so there is nothing to undo.
        endBeforeStart(index, FileEndKind::CouldNotStart,
                       "cannot start '" + settings_.converterPath + "': " + child.failure().reason);
        return false;
    }
    file->child = std::move(child).value();
    busyFolders_.insert(file->folderKey);
    running_.push_back(std::move(file));
    return true;
}

// Ends a file that never got a child. finish() cannot do it, since it needs the child's pid and
// cleans up after it.
void ConversionBatch::endBeforeStart(int index, FileEndKind kind, const std::string& reason) {
    folderKeys_.erase(index);
    FileEnd end;
    end.kind = kind;
    end.sourcePath = files_[index];
    end.reason = reason;
    ++ended_;
    listener_.fileEnded(index, end);
}

void ConversionBatch::handle(Running& file, const ProtocolRecord& record) {
    // A record without fields counts as one with an empty text, since front() needs at least one.
    const std::string text = record.fields.empty() ? std::string() : record.fields.front();
    switch (record.kind) {
        case ChildRecord::JobFolder:
            file.end.jobFolder = text;
            break;
        case ChildRecord::Status:
            listener_.status(file.index, text);
            break;
        case ChildRecord::Message:
            file.end.messages.push_back(text);
            // Set before the listener is called, so that it may call answerMessage() from inside
            // messageBox(). With commandLine set no answer is awaited and the timeout keeps
            // counting.
            file.awaitingAnswer = !settings_.commandLine;
            listener_.messageBox(file.index, text);
            break;
        case ChildRecord::Progress:
            if (auto progress = DecodeProgress(record))
                listener_.pageProgress(file.index, *progress);
            break;
        case ChildRecord::Written:
            file.end.written.push_back(text);
            listener_.fileWritten(file.index, text);
            break;
        case ChildRecord::Caption:
            listener_.captionSet(file.index, text);
            break;
        case ChildRecord::OpenFolder:
            listener_.openFolder(file.index, text);
            break;
        case ChildRecord::Finished:
            listener_.finished(file.index);
            break;
        case ChildRecord::Outcome:
            // An outcome that cannot be decoded is passed over. The file then still counts as one
            // without an outcome when its child ends.
            if (auto outcome = DecodeOutcome(record)) {
                file.outcomeKnown = true;
                file.end.kind = KindOf(outcome->outcome);
                file.end.pageCount = outcome->pageCount;
                file.end.pages = outcome->pages;
            }
            break;
        case ChildRecord::Job:
        case ChildRecord::Answer:
            break;  // the parent's own kinds
    }
}

// Only kills the child. The file stays in running_ until reapEnded() sees that the process is gone
// and finishes it as TimedOut.
void ConversionBatch::checkTimeouts() {
    if (settings_.timeoutSeconds <= 0) return;
    const auto limit = std::chrono::seconds(settings_.timeoutSeconds);
    const auto now = Clock::now();
    for (auto& file : running_) {
        if (file->timedOut || file->awaitingAnswer || now - file->lastHeard <= limit) continue;
        file->timedOut = true;
        file->child->kill();
    }
}

void ConversionBatch::endFilesWithOutcome() {
    // A child that told its file's outcome has finished with it and waits for the next one.
    for (std::size_t i = 0; i < running_.size();) {
        Running& file = *running_[i];
        // A child that was killed cannot take another file, so its file is left to the code that
        // waits for its exit, even when the outcome is known.
        if (!file.outcomeKnown || file.timedOut || file.endedAtOnce) {
            ++i;
            continue;
        }
        const int exitCode = file.end.kind == FileEndKind::Converted ? 0 : 1;
        // Exit code 1 becomes 256, from which WEXITSTATUS reads 1 again.
        finish(file, exitCode << 8);  // as the status of a child that ended with it
        busyFolders_.erase(file.folderKey);
        // Only after finish(), which removes the staging folder belonging to this child's pid: if
        // the child already had its next file, that could be the new file's folder.
        pool_.giveBack(std::move(file.child));
        // The next file moves to position i, so i is not advanced.
        running_.erase(running_.begin() + static_cast<long>(i));
    }
}

void ConversionBatch::reapEnded() {
    for (std::size_t i = 0; i < running_.size();) {
        Running& file = *running_[i];
        // While the exchange is open there may be more records to come, so the exit status is not
        // asked for yet. A child killed by the timeout is the exception.
        const auto status =
            file.child->exchangeEnded() || file.timedOut ? file.child->exitStatus() : std::nullopt;
        if (!status) {
            ++i;
            continue;
        }
        std::vector<ProtocolRecord> records;  // the last words, if any are left
        file.child->readAvailable(records);
        for (const auto& record : records) handle(file, record);
        finish(file, *status);
        busyFolders_.erase(file.folderKey);
        running_.erase(running_.begin() + static_cast<long>(i));
    }
}

// Settles the kind of ending, cleans up the job folder and tells the listener. The child must
// still be attached, and the caller takes the file out of running_ afterwards.
void ConversionBatch::finish(Running& file, int waitStatus) {
    FileEnd& end = file.end;
    end.waitStatus = waitStatus;
    end.childPid = file.child->pid();
    end.seconds = std::chrono::duration<double>(Clock::now() - file.started).count();
    // A kill from this side outranks anything the child said before it. When an outcome is known
    // and there was no kill, no branch applies and the kind set by handle() stands.
    if (file.endedAtOnce) {
        end.kind = FileEndKind::EndedAtOnce;
    } else if (file.timedOut) {
        end.kind = FileEndKind::TimedOut;
    } else if (!file.outcomeKnown && WIFEXITED(waitStatus) &&
               WEXITSTATUS(waitStatus) == kMemoryLimitExitStatus && settings_.memoryLimitMb > 0) {
        end.kind = FileEndKind::OutOfMemory;
        end.memoryLimitMb = settings_.memoryLimitMb;
    } else if (!file.outcomeKnown) {
        end.kind = FileEndKind::Crashed;
    }
    // Done before the folder is examined and the listener is called, so both find it in its final
    // state.
    const StagingRecovery staging = removeUnfinishedFiles(file);
    if (!finishedItsWork(file)) {
        end.jobFolder = folderOf(file);
        // A child killed after its moves had begun gives Completed, so the new result is in place.
        // If it was killed earlier with nothing written, the folder is checked for a result from
        // before.
        end.newResultInPlace = staging == StagingRecovery::Completed || !end.written.empty();
        end.earlierResultKept = !end.newResultInPlace &&
                                HoldsResultOf(end.jobFolder, SplitSourcePath(end.sourcePath).title);
    }
    // Lets no further file start, while those already running go on to their end.
    if (end.kind == FileEndKind::PageRangeMisfit && !settings_.commandLine) runEnded_ = true;
    ++ended_;
    listener_.fileEnded(file.index, end);
}

// An outcome told before the child was killed does not count as finished work.
bool ConversionBatch::finishedItsWork(const Running& file) {
    return file.outcomeKnown && !file.endedAtOnce && !file.timedOut;
}

// The folder the child reported goes before the one computed here.
const std::string& ConversionBatch::folderOf(const Running& file) {
    return file.end.jobFolder.empty() ? file.jobFolder : file.end.jobFolder;
}

StagingRecovery ConversionBatch::removeUnfinishedFiles(const Running& file) {
    // Whatever the ending, neither the child's staging folder nor a temporary of it stays
    // behind: a staging folder whose moves had begun is completed, any other one removed,
    // so the job folder holds a whole result, the earlier or the new. A child that did not
    // finish does not leave the folder it made empty either.
    const std::string& folder = folderOf(file);
    const StagingRecovery staging = RecoverStagingFolder(folder, file.child->pid());
    RemoveTemporariesOf(folder.c_str(), file.child->pid());
    // folderExisted was looked up for the computed folder only. If the child reported another one,
    // it is unknown who made that, so it is not removed.
    const bool madeByIt = !file.folderExisted && folder == file.jobFolder;
    if (madeByIt && !finishedItsWork(file)) RemoveFolderIfEmpty(folder.c_str());
    return staging;
}

}  // namespace vexo
