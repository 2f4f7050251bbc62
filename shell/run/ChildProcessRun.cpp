// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/ChildProcessRun.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cctype>

#include "jobs/worker/FormatText.h"
#include "jobs/worker/WorkerMessages.h"
#include "platform/ConversionHost.h"
#include "platform/JobList.h"

namespace vexo {

namespace {

// Why a child came to nothing, when the worker in it could not say so itself (a crash, a
// hang, a child that could not start, a file ended at once), with what became of the result
// in its folder, in the command line's words; empty for the other endings.
std::string ChildFailureText(const FileEnd& end, int timeoutSeconds) {
    std::string reason = DescribeFileEnd(end, timeoutSeconds);
    if (reason.empty()) return reason;
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    return end.sourcePath + ":\n" + reason;
}

}  // namespace

ChildProcessRun::ChildProcessRun(const WindowRunSettings& settings,
                                 const ConversionOptions& options, JobList& jobs,
                                 ConversionHost& host, std::optional<int> singleRow,
                                 QObject* parent)
    : QObject(parent),
      settings_(settings),
      options_(options),
      jobs_(jobs),
      host_(host),
      singleRow_(singleRow) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ChildProcessRun::step);
}

ChildProcessRun::~ChildProcessRun() {
    // The descriptors close with the children: no notifier may watch them after that.
    for (auto& [fd, notifier] : notifiers_) delete notifier;
    notifiers_.clear();
    batch_.reset();
}

void ChildProcessRun::start() {
    if (batch_ || ended_) return;
    BatchSettings batch;
    batch.converterPath = settings_.converterPath;
    batch.options = options_;
    batch.documentsFolder = settings_.documentsFolder;
    batch.timeoutSeconds = settings_.timeoutSeconds;
    batch.memoryLimitMb = settings_.memoryLimitMb;
    batch.commandLine = false;
    batch.parallel = 1;
    std::vector<std::string> files;
    if (isSingleJob()) {
        const std::vector<std::string> paths = jobs_.jobPaths();
        const int row = *singleRow_;
        if (row >= 0 && row < static_cast<int>(paths.size())) {
            files.push_back(paths[row]);
            batch.singleJob = true;
            batch.beginPage = jobs_.beginPageText(row);
            batch.endPage = jobs_.endPageText(row);
        }
    } else {
        jobs_.CollectCheckedJobs();
        files = jobs_.checkedJobPaths();
    }
    fileCount_ = static_cast<int>(files.size());
    batch_ = std::make_unique<ConversionBatch>(batch, std::move(files),
                                               static_cast<BatchListener&>(*this));
    if (stopping_) batch_->stop();
    step();
}

void ChildProcessRun::stop() {
    stopping_ = true;
    if (batch_) batch_->stop();
}

void ChildProcessRun::endAtOnce() {
    stopping_ = true;
    if (!batch_) return;
    batch_->endAtOnce();
    watchChildren();
    showMessagesSoon();
    endIfDone();
}

void ChildProcessRun::step() {
    if (!batch_) return;
    batch_->advance();
    watchChildren();
    showMessagesSoon();
    endIfDone();
}

void ChildProcessRun::showMessagesSoon() {
    // From the event loop: the boxes run event loops of their own.
    if (!messages_.empty() && !showingMessage_)
        QMetaObject::invokeMethod(this, &ChildProcessRun::showQueuedMessages, Qt::QueuedConnection);
}

void ChildProcessRun::watchChildren() {
    const std::vector<int> fds = batch_->watchedFds();
    for (auto it = notifiers_.begin(); it != notifiers_.end();) {
        if (std::find(fds.begin(), fds.end(), it->first) != fds.end()) {
            ++it;
            continue;
        }
        // Its descriptor is closed already; the notifier may be the one calling us.
        it->second->setEnabled(false);
        it->second->deleteLater();
        it = notifiers_.erase(it);
    }
    for (int fd : fds) {
        if (notifiers_.count(fd)) continue;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &ChildProcessRun::step);
        notifiers_[fd] = notifier;
    }
    const int wait = batch_->msUntilDeadline();
    if (wait >= 0) {
        deadline_.start(wait);
    } else {
        deadline_.stop();
    }
}

void ChildProcessRun::fileStarted(int, const std::string&) {
    // A new file has no page progress yet.
    host_.pageProgress(ConversionStage::Rendering, 0, 0);
}

void ChildProcessRun::status(int, const std::string& text) { host_.showStatus(text); }

void ChildProcessRun::pageProgress(int, const ChildProgress& progress) {
    host_.pageProgress(progress.stage, progress.done, progress.total);
}

void ChildProcessRun::messageBox(int index, const std::string& text) { queueMessage(text, index); }

void ChildProcessRun::fileWritten(int, const std::string& path) { host_.fileWritten(path); }

void ChildProcessRun::captionSet(int index, const std::string& caption) {
    const int row = jobs_.rowOfPath(batch_->sourcePath(index));
    if (row >= 0) jobs_.setResultCaption(row, caption);
}

void ChildProcessRun::openFolder(int, const std::string& path) { host_.openFolder(path); }

void ChildProcessRun::finished(int) {
    // Each child of a batch run finishes its one file; the run finishes after the last.
    if (isSingleJob()) host_.finish();
}

void ChildProcessRun::fileEnded(int, const FileEnd& end) {
    ends_.push_back(end);
    // A file ended at once by the user is told only when its folder holds a result: the
    // earlier one, kept, or the new one, already in place.
    if (end.kind == FileEndKind::EndedAtOnce && !end.earlierResultKept && !end.newResultInPlace)
        return;
    std::string failure = ChildFailureText(end, settings_.timeoutSeconds);
    if (!failure.empty()) queueMessage(std::move(failure), -1);
}

void ChildProcessRun::queueMessage(std::string text, int fileIndex) {
    messages_.push_back({std::move(text), fileIndex});
}

void ChildProcessRun::showQueuedMessages() {
    if (showingMessage_) return;
    showingMessage_ = true;
    while (!messages_.empty()) {
        const QueuedMessage message = messages_.front();
        messages_.pop_front();
        host_.messageBox(message.text);  // the window's events go on meanwhile
        if (message.fileIndex >= 0 && batch_) {
            batch_->answerMessage(message.fileIndex);
            // The child goes on; its silence is counted from now.
            watchChildren();
        }
    }
    showingMessage_ = false;
    endIfDone();
}

void ChildProcessRun::endIfDone() {
    if (ended_ || !batch_ || !batch_->done() || showingMessage_ || !messages_.empty()) return;
    ended_ = true;
    // A batch run that went through every file ends as the worker's does: the number of
    // files that failed, when a run of several had any, then "Convert Finished.". Not when
    // the page-range message ended the run, or a file was left out or ended at once.
    const auto endings = [this](auto... kinds) {
        return std::count_if(ends_.begin(), ends_.end(),
                             [=](const FileEnd& end) { return ((end.kind == kinds) || ...); });
    };
    const bool wentThroughAll = endings(FileEndKind::PageRangeMisfit, FileEndKind::NotStarted,
                                        FileEndKind::EndedAtOnce) == 0;
    if (!isSingleJob() && wentThroughAll && fileCount_ > 0) {
        const int failed = static_cast<int>(endings(FileEndKind::Failed, FileEndKind::Crashed,
                                                    FileEndKind::OutOfMemory, FileEndKind::TimedOut,
                                                    FileEndKind::CouldNotStart));
        if (fileCount_ >= 2 && failed > 0)
            host_.messageBox(FormatText(kFilesFailedSummary, failed, fileCount_));
        host_.finish();
    }
    deadline_.stop();
    emit ended();
}

}  // namespace vexo
