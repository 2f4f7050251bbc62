// SPDX-License-Identifier: GPL-3.0-or-later
// One conversion run of the window: the files in a child process (the converter program in
// its child mode, which converts one file after another and is replaced when one crashes or
// hangs it), driven from the window's event loop, so a file that crashes or hangs the PDF
// core costs that file only and the window stays responsive. The run tells
// the window what the worker in each child says through ConversionHost and JobList, in the
// order it was said; message boxes are shown one at a time, each child waiting for its
// answer. A crash, a hang or a child that could not start is told in a message box of its
// own, and the run goes on with the next file; a file ended at once is told when its job
// folder holds a result (the earlier one, kept, or the new one, already in place).
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jobs/setup/ConversionOptions.h"
#include "process/ConversionBatch.h"
#include "shell/run/WindowRunSettings.h"

class QSocketNotifier;

namespace vexo {

class ConversionHost;
class JobList;

class ChildProcessRun : public QObject, private BatchListener {
    Q_OBJECT
  public:
    // singleRow: the single-job run of that row (its own page range); none: the batch run
    // over the checked rows.
    ChildProcessRun(const WindowRunSettings& settings, const ConversionOptions& options,
                    JobList& jobs, ConversionHost& host, std::optional<int> singleRow,
                    QObject* parent = nullptr);
    // Children still running are ended and their unfinished files removed.
    ~ChildProcessRun() override;

    // Collects the files and starts the first; ended() follows at once when there is none.
    void start();
    // The stop event: no further file starts; the one in progress runs to its end.
    void stop();
    // Ends the file in progress at once (its unfinished files are removed) and starts no more.
    void endAtOnce();
    bool isStopping() const { return stopping_; }
    bool hasEnded() const { return ended_; }
    // How each file of the run ended, in the order they ended.
    const std::vector<FileEnd>& fileEnds() const { return ends_; }

  signals:
    // The run is over, however it ended; nothing more is shown after it.
    void ended();

  private:
    struct QueuedMessage {
        std::string text;
        int fileIndex;  // the child waiting for the answer; -1 for the run's own message
    };

    // BatchListener, called from inside ConversionBatch::advance().
    void fileStarted(int index, const std::string& path) override;
    void status(int index, const std::string& text) override;
    void pageProgress(int index, const ChildProgress& progress) override;
    void messageBox(int index, const std::string& text) override;
    void fileWritten(int index, const std::string& path) override;
    void captionSet(int index, const std::string& caption) override;
    void openFolder(int index, const std::string& path) override;
    void finished(int index) override;
    void fileEnded(int index, const FileEnd& end) override;

    void step();
    void watchChildren();
    void queueMessage(std::string text, int fileIndex);
    void showMessagesSoon();
    void showQueuedMessages();
    void endIfDone();
    bool isSingleJob() const { return singleRow_.has_value(); }

    const WindowRunSettings settings_;
    const ConversionOptions options_;
    JobList& jobs_;
    ConversionHost& host_;
    const std::optional<int> singleRow_;
    std::unique_ptr<ConversionBatch> batch_;
    std::map<int, QSocketNotifier*> notifiers_;  // by descriptor; children of this object
    QTimer deadline_;
    std::deque<QueuedMessage> messages_;
    bool showingMessage_ = false;
    std::vector<FileEnd> ends_;
    int fileCount_ = 0;
    bool stopping_ = false;
    bool ended_ = false;
};

}  // namespace vexo
