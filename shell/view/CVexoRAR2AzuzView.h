// SPDX-License-Identifier: GPL-3.0-or-later
// The file list of the main window: one row per conversion job in the file-list widget, and
// beside it the rows' source paths. It adds the files the window hands it (filter, duplicate
// check, the PDF core's check, the row), removes rows, runs conversions through the progress
// dialog (all checked rows, or one row from its button), opens a row's result folder, shows
// a clicked row's path in the status bar and offers the Edit context menu.
//
// Adding stays responsive however many files come at once: the files are checked with the
// PDF core on a thread of their own, and the rows are filled on the window's thread in the
// order the files were handed in, with the messages and the duplicate rule of adding them
// one by one.
#pragma once

#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "jobs/worker/JobFileCheck.h"
#include "shell/run/WindowRunSettings.h"
#include "shell/view/JobView.h"

namespace vexo {

class CXListCtrl;
class JobFileChecker;
class WindowJobList;
struct ConversionOptions;

struct ViewContext {
    const ConversionOptions& options;  // read when a run starts
    std::string programFolder;
    WindowRunSettings run;
};

class CVexoRAR2AzuzView : public JobView {
    Q_OBJECT
  public:
    static constexpr int kListControlId = 1001;

    explicit CVexoRAR2AzuzView(ViewContext context, QWidget* parent = nullptr);
    ~CVexoRAR2AzuzView() override;

    void addFiles(const QStringList& paths, AddSource source) override;
    bool handlesCommand(int id) const override;
    bool isCommandEnabled(int id) override;
    void runCommand(int id) override;

    // True, after the duplicate warning (the path, a line break, "has been added."), when
    // the path is already a row's; the comparison is exact and case-sensitive.
    bool IsDuplicateJob(const QString& path);
    // Appends the row of a checked file after the core's message, if any; nothing for a
    // file that is not there. True when the row was added.
    bool AddJob(const QString& path, const JobFileCheck& check);
    // Rebuilds checkedJobPaths from the rows' check boxes.
    void CollectCheckedJobs();
    // Sets the seven column widths for the view's width.
    void LayoutColumns(int width);

    CXListCtrl& list() const { return *list_; }
    const QStringList& jobPaths() const { return jobPaths_; }
    const QStringList& checkedJobPaths() const { return checkedJobPaths_; }
    // Files handed in whose rows are still to come.
    bool isAddingFiles() const { return !pending_.empty(); }

    // The rows as the worker reads and marks them.
    QString beginPageText(int row) const;
    QString endPageText(int row) const;
    int rowOfPath(const QString& path) const;
    void setResultCaption(int row, const QString& caption);
    // The row's result: where the last run wrote the row's file, else the job folder the
    // options give it now.
    QString resultFolder(int row) const;
    // The folder "Open Result" opens: the result folder, or when there is none (a file that
    // produced nothing) the output folder or the source's folder; empty when none exists.
    QString folderToOpen(int row) const;

  signals:
    // Every file handed in so far has become a row or was left out.
    void filesSettled();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct PendingFile {
        std::uint64_t ticket;
        QString path;
        std::optional<JobFileCheck> check;
    };

    void createColumns();
    void fileChecked(std::uint64_t ticket, const JobFileCheck& check);
    void addCheckedFiles();
    void removeRow(int row);
    void removeAllRows();
    void onButtonClicked(int row, int column);
    void onListClicked(int row, int column);
    void runConversion(std::optional<int> row);
    void openResult(int row);

    ViewContext context_;
    CXListCtrl* list_;
    QStringList jobPaths_;
    QStringList checkedJobPaths_;
    QStringList resultFolders_;  // per row: where the last run wrote, empty before
    std::unique_ptr<WindowJobList> jobList_;
    std::unique_ptr<JobFileChecker> checker_;
    std::deque<PendingFile> pending_;
    std::uint64_t nextTicket_ = 1;
    // Fills rows from the checked files a slice at a time; a timer, so that the window's
    // other timers and input get their turn between slices.
    QTimer addTimer_;
    bool addingRows_ = false;
    bool runInProgress_ = false;
};

}  // namespace vexo
