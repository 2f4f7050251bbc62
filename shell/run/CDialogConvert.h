// SPDX-License-Identifier: GPL-3.0-or-later
// The progress dialog of a conversion run: modal, without caption or buttons, a centred
// status line, a second line with the page progress, a small line telling how to stop, and
// the busy indicator below. Once it is first shown it starts the run (a later show or
// repaint starts no second one); it shows what the run reports, on the window's thread, and
// closes when the run has ended, whether or not the run finished. Escape stops the run after
// the file in progress; a second Escape ends that file at once. Its message boxes open below
// it (or above it), so the status line that names the file stays in view.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "jobs/setup/ConversionOptions.h"
#include "platform/ConversionHost.h"
#include "process/FileEnd.h"
#include "shell/run/WindowRunSettings.h"

namespace vexo {

class BusyIndicator;
class ChildProcessRun;
class JobList;
class StatusLine;

// Shown while a stopped run finishes the file in progress, and once it ends that file.
inline constexpr const char* kStoppingStatus = "Stopping after the current file...";
inline constexpr const char* kStoppingAtOnceStatus = "Stopping...";
// The line under the status: from the start, and once the run was asked to stop.
inline constexpr const char* kStopHint = "Press Esc to stop";
inline constexpr const char* kStopAtOnceHint = "Press Esc again to stop at once";

class CDialogConvert : public QDialog {
    Q_OBJECT
  public:
    CDialogConvert(const WindowRunSettings& settings, const ConversionOptions& options,
                   JobList& jobs, QWidget* parent = nullptr);
    ~CDialogConvert() override;

    // A single-job run of the row instead of the batch run over the checked rows; set it
    // before the dialog is shown.
    void setSingleJob(int row) { singleRow_ = row; }

    // What the host carries out, on the window's thread.
    void showStatus(const QString& text);
    // "Rendering page 12 of 250"; a total of 0 clears the line (a file that has just begun).
    void showPageProgress(ConversionStage stage, int done, int total);
    // A message box with an OK button over the dialog; returns when it was dismissed.
    void showMessage(const QString& text);
    // "Convert Finished." and the busy indicator stopped; the dialog closes when the run
    // has ended.
    void finish();
    // The run has ended: the dialog closes.
    void runEnded();

    QString statusText() const;
    QString pageProgressText() const;
    QString stopHintText() const;
    // The status line, for placing what opens over the dialog.
    const QWidget& statusLine() const;
    BusyIndicator& busyIndicator() const { return *busy_; }
    // How many runs this dialog has started: 1 once it was shown, never more.
    int runsStarted() const { return runsStarted_; }
    // How each file of the run ended (with the job folder it was written to).
    std::vector<FileEnd> fileEnds() const;

  signals:
    // Each text as it is shown.
    void statusShown(const QString& text);
    void pageProgressShown(const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape: stops the run instead of closing the dialog.
    void reject() override;

  private:
    void startRun();

    const WindowRunSettings settings_;
    const ConversionOptions& options_;
    JobList& jobs_;
    std::unique_ptr<ConversionHost> host_;
    std::unique_ptr<ChildProcessRun> run_;
    std::optional<int> singleRow_;
    StatusLine* status_;
    StatusLine* pageProgress_;
    StatusLine* stopHint_;
    BusyIndicator* busy_;
    bool firstShow_ = true;
    bool ended_ = false;
    int runsStarted_ = 0;
};

}  // namespace vexo
