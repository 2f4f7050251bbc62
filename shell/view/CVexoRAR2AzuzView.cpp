// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/view/CVexoRAR2AzuzView.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/worker/SourcePath.h"
#include "jobs/worker/WorkerMessages.h"
#include "shell/app/NativeText.h"
#include "shell/run/CDialogConvert.h"
#include "shell/run/WindowConversionHost.h"
#include "shell/run/WindowJobList.h"
#include "shell/view/AddSources.h"
#include "shell/view/JobColumns.h"
#include "shell/view/JobFileChecker.h"
#include "shell/window/CommandIds.h"
#include "shell/window/EditMenu.h"
#include "shell/window/ShellDialogs.h"
#include "widgets/CXListCtrl.h"

namespace vexo {

namespace {

// Turns files into rows and runs conversions over them. A file goes from addFiles into a queue
// under a ticket, and the checker's answer reaches it in fileChecked, which starts a timer;
// addCheckedFiles then takes answered entries off the front and builds their rows. The row number
// ties the list widget, jobPaths_ and resultFolders_ together, so the three must grow and shrink
// in step. Row buttons and the start command meet in runConversion, which holds new rows back
// while its dialog is up.
const QString kConvertCaption = QStringLiteral("Convert");
const QString kOpenResult = QString::fromLatin1(kOpenResultCaption);

// Rows are filled for at most this long before the window's other events get their turn.
constexpr qint64 kAddSliceMs = 40;

}  // namespace

// Members are initialised in the order of their declaration, context_ first, so the checker reads
// programFolder from the member and not from the parameter already moved from.
CVexoRAR2AzuzView::CVexoRAR2AzuzView(ViewContext context, QWidget* parent)
    : JobView(parent),
      context_(std::move(context)),
      list_(new CXListCtrl(this)),
      jobList_(std::make_unique<WindowJobList>(*this)),
      checker_(std::make_unique<JobFileChecker>(
          context_.programFolder, *this, [this](std::uint64_t ticket, const JobFileCheck& check) {
              fileChecked(ticket, check);
          })) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->SetDlgCtrlID(kListControlId);
    list_->SetUseEllipsis(true);
    // Every edit of a page text stands as typed; the worker reads and bounds it.
    list_->SetEndLabelEditHook([](int, int, const std::optional<QString>&) { return true; });
    list_->viewport()->installEventFilter(this);
    createColumns();
    // One start gives one pass of addCheckedFiles, and interval 0 lets it run as soon as the event
    // loop gets round to it. A pass that runs out of time starts the timer again.
    addTimer_.setSingleShot(true);
    addTimer_.setInterval(0);
    connect(&addTimer_, &QTimer::timeout, this, &CVexoRAR2AzuzView::addCheckedFiles);

    connect(list_, &CXListCtrl::buttonClicked, this,
            [this](int row, int column, int) { onButtonClicked(row, column); });
    connect(list_, &CXListCtrl::listClicked, this, &CVexoRAR2AzuzView::onListClicked);
    // A header box click is told before the rows change: the states are looked at after.
    connect(
        list_, &CXListCtrl::checkBoxClicked, this, [this] { emit commandStatesChanged(); },
        Qt::QueuedConnection);
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &JobView::commandStatesChanged);
}

// Defined here because the header only forward-declares WindowJobList and JobFileChecker, and
// their unique_ptrs need the complete types to delete them.
CVexoRAR2AzuzView::~CVexoRAR2AzuzView() = default;

void CVexoRAR2AzuzView::createColumns() {
    for (int column = 0; column < kJobColumnCount; ++column) {
        const JobColumnDef& def = kJobColumns[column];
        list_->InsertColumn(column, QString::fromLatin1(def.caption), def.alignment, -1,
                            column == kCheckColumn ? 1 : 0);
    }
    list_->AddHeaderCheckBox(kCheckColumn, 1);
    // Names for screen readers: the list, and the header box that checks every row.
    list_->setAccessibleName(QStringLiteral("PDF Files"));
    list_->SetColumnAccessibleName(kCheckColumn, QStringLiteral("Check All"));
    LayoutColumns(width());
    list_->SetEmptyText(QStringLiteral("Please Add PDF Files to Convert."));
}

// ---- Adding files.

void CVexoRAR2AzuzView::addFiles(const QStringList& paths, AddSource source) {
    if (source != AddSource::Drop) list_->SetEmptyText(QStringLiteral("Loading your PDF files..."));
    for (const QString& path : paths) {
        if (!PassesSourceFilter(path, source)) continue;
        // The ticket, not the path, identifies the entry, since the same path can be waiting
        // twice. The entry is queued before its check is requested, so the answer has a place to
        // land.
        const std::uint64_t ticket = nextTicket_++;
        pending_.push_back({ticket, path, std::nullopt});
        checker_->check(ticket, NativeText(path));
    }
    // When the filter left nothing and nothing was waiting, no check will ever answer, so the
    // signal has to come from here.
    if (pending_.empty()) emit filesSettled();
}

// An answer whose ticket is no longer queued, as after removeAllRows, falls through the loop and
// is dropped.
void CVexoRAR2AzuzView::fileChecked(std::uint64_t ticket, const JobFileCheck& check) {
    for (PendingFile& file : pending_) {
        if (file.ticket != ticket) continue;
        file.check = check;
        if (!addTimer_.isActive()) addTimer_.start();
        return;
    }
}

void CVexoRAR2AzuzView::addCheckedFiles() {
    // Not inside a message box of this very sequence, and not while a run is up.
    if (addingRows_ || runInProgress_) return;
    // A message box below runs the event loop, where the timer can fire again; without this flag a
    // later file would get its row before the one whose message is open. The nested call need not
    // restart the timer, as the outer loop carries on.
    addingRows_ = true;
    QElapsedTimer slice;
    slice.start();
    bool added = false;
    // Only the front entry may become a row, which keeps the order of handing in: if tickets 2 and
    // 3 are answered before 1, both wait for 1.
    while (!pending_.empty() && pending_.front().check) {
        // Time spent in a message box counts too: after a box left open for a second, the next
        // file waits for the timer.
        if (slice.elapsed() >= kAddSliceMs) {
            addTimer_.start();
            break;
        }
        // Taken out of the queue before any message box opens, because a command handled meanwhile
        // can clear pending_ and a reference into it would dangle.
        const PendingFile file = std::move(pending_.front());
        pending_.pop_front();
        if (IsDuplicateJob(file.path)) continue;
        if (AddJob(file.path, *file.check)) {
            added = true;
            emit fileAdded(file.path);
        }
    }
    addingRows_ = false;
    if (added) emit commandStatesChanged();
    // Also reached when there was nothing to add, as after a run with an empty queue, so the
    // signal does not imply a new row.
    if (pending_.empty()) emit filesSettled();
}

bool CVexoRAR2AzuzView::IsDuplicateJob(const QString& path) {
    if (!jobPaths_.contains(path)) return false;
    ShowMessage(this, path + QStringLiteral("\nhas been added."), MessageIcon::Warning);
    return true;
}

bool CVexoRAR2AzuzView::AddJob(const QString& path, const JobFileCheck& check) {
    if (!check.exists) return false;
    // Shown before the first change to the list, so events handled during the box find the rows
    // and the path lists in step.
    if (check.message) ShowMessage(this, QString::fromLatin1(check.message));

    const QString pages = QString::number(check.pageCount);
    // Indexed by JobColumn, so the order must follow that enum. A file of 12 pages and 2,048,000
    // bytes gives size "2,000", pages "12", begin "1" and end "12": the page range starts out as
    // the whole file.
    const QString texts[kJobColumnCount] = {QStringLiteral(" "),
                                            JobDisplayName(path),
                                            SizeKbText(check.sizeBytes),
                                            pages,
                                            QStringLiteral("1"),
                                            pages,
                                            QString()};
    list_->setUpdatesEnabled(false);
    const int row = list_->InsertRow(list_->GetItemCount(), QStringLiteral(" "));
    for (int column = 0; column < kJobColumnCount; ++column) {
        list_->SetCellText(row, column, texts[column]);
        list_->SetCellToolTip(row, column, texts[column]);
        switch (column) {
            case kBeginPageColumn:
            case kEndPageColumn:
                list_->SetCellEditable(row, column);
                break;
            case kResultColumn:
                list_->AttachButton(row, column);
                break;
            case kCheckColumn:
                list_->AttachCheckBox(row, column);
                break;
            default:
                break;
        }
    }
    list_->setUpdatesEnabled(true);
    // The row was inserted at the end, so appending gives its path and its still empty result
    // folder the same index.
    jobPaths_.append(path);
    resultFolders_.append(QString());
    LayoutColumns(width());
    return true;
}

// ---- The rows.

void CVexoRAR2AzuzView::CollectCheckedJobs() {
    checkedJobPaths_.clear();
    for (int row = 0; row < jobPaths_.size(); ++row)
        if (list_->GetCellCheckState(row, kCheckColumn) == 2)
            checkedJobPaths_.append(jobPaths_[row]);
}

void CVexoRAR2AzuzView::LayoutColumns(int width) {
    // The columns fill the list inside its frame exactly, as they filled the original's
    // list inside its 2-pixel edge: W is the width less 2, less a shown vertical scroll bar.
    const QScrollBar* bar = list_->verticalScrollBar();
    const int scroll =
        bar->isVisibleTo(list_) ? list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // JobColumnWidths itself leaves 2 pixels free, so only the frame beyond 1 pixel a side comes
    // off here. With width 400, a 2-pixel frame and no bar, available is 398 and the columns fill
    // 396, which is 400 less both frame sides.
    const int available = std::max(0, width - 2 * (list_->frameWidth() - 1) - scroll);
    const auto widths = JobColumnWidths(available);
    // The earlier state is put back rather than plain true, so a caller that has switched painting
    // off keeps it off.
    const bool updates = list_->updatesEnabled();
    list_->setUpdatesEnabled(false);
    // At available 0 the result column comes out as -2, hence the floor.
    for (int column = 0; column < kJobColumnCount; ++column)
        list_->SetColumnWidth(column, std::max(0, widths[column]));
    list_->setUpdatesEnabled(updates);
}

QString CVexoRAR2AzuzView::beginPageText(int row) const {
    return list_->GetItemText(row, kBeginPageColumn);
}

QString CVexoRAR2AzuzView::endPageText(int row) const {
    return list_->GetItemText(row, kEndPageColumn);
}

int CVexoRAR2AzuzView::rowOfPath(const QString& path) const {
    return static_cast<int>(jobPaths_.indexOf(path));
}

void CVexoRAR2AzuzView::setResultCaption(int row, const QString& caption) {
    list_->SetButtonCaption(row, kResultColumn, caption);
}

QString CVexoRAR2AzuzView::resultFolder(int row) const {
    if (row < 0 || row >= jobPaths_.size()) return {};
    // A recorded folder wins, because the options may have changed since that run and would now
    // name another place.
    if (!resultFolders_[row].isEmpty()) return resultFolders_[row];
    return WindowText(JobFolderFor(SplitSourcePath(NativeText(jobPaths_[row])), context_.options,
                                   context_.run.documentsFolder));
}

// ---- Commands.

bool CVexoRAR2AzuzView::handlesCommand(int id) const {
    // Relies on the command ids from kFileRemove to kFileConvertStop being consecutive: an id
    // placed between them is claimed by this view.
    return id >= command::kFileRemove && id <= command::kFileConvertStop;
}

bool CVexoRAR2AzuzView::isCommandEnabled(int id) {
    switch (id) {
        case command::kFileRemove:
            return list_->GetSelectedRow() != -1;
        case command::kFileRemoveAll:
            return list_->GetItemCount() > 0;
        case command::kFileConvertStart:
            // Asking for the state rebuilds checkedJobPaths_ as a side effect, so the answer
            // reflects the boxes as they are now.
            CollectCheckedJobs();
            return !checkedJobPaths_.isEmpty();
        default:
            return false;  // Stop Convert has no action
    }
}

void CVexoRAR2AzuzView::runCommand(int id) {
    switch (id) {
        case command::kFileRemove:
            removeRow(list_->GetSelectedRow());
            break;
        case command::kFileRemoveAll:
            removeAllRows();
            break;
        case command::kFileConvertStart:
            runConversion(std::nullopt);
            break;
        default:
            return;
    }
    emit commandStatesChanged();
}

void CVexoRAR2AzuzView::removeRow(int row) {
    // Also catches the -1 that GetSelectedRow gives when no row is selected.
    if (row < 0 || row >= jobPaths_.size()) return;
    list_->RemoveRow(row);
    jobPaths_.removeAt(row);
    resultFolders_.removeAt(row);
}

void CVexoRAR2AzuzView::removeAllRows() {
    list_->RemoveAllRows();
    checkedJobPaths_.clear();
    jobPaths_.clear();
    resultFolders_.clear();
    // Files still being checked would come back after the list was emptied.
    const bool wasAdding = !pending_.empty();
    // An answer already on its way finds no ticket after this; dropQueued takes care of the checks
    // that have not begun.
    pending_.clear();
    checker_->dropQueued();
    if (wasAdding) emit filesSettled();
}

// ---- Row buttons, clicks, the context menu.

void CVexoRAR2AzuzView::onButtonClicked(int row, int column) {
    if (row < 0 || column < 0) return;
    // The caption is the button's state: it decides between converting and opening, so a changed
    // caption text must be changed in the comparison as well.
    const QString caption = list_->GetButtonCaption(row, column);
    if (caption == kConvertCaption) {
        // This can add waiting rows before it returns, but only at the end, so the row number
        // still fits the caption set next.
        runConversion(row);
        // Whatever the outcome.
        list_->SetButtonCaption(row, column, kOpenResult);
    } else if (caption == kOpenResult) {
        openResult(row);
    }
}

void CVexoRAR2AzuzView::onListClicked(int row, int column) {
    if (row < 0 || column < 0 || row >= jobPaths_.size()) return;
    emit statusText(jobPaths_[row]);
}

void CVexoRAR2AzuzView::runConversion(std::optional<int> row) {
    // Rows still to come wait until the run is over: the list does not change under it.
    runInProgress_ = true;
    {
        CDialogConvert dialog(context_.run, context_.options, *jobList_, window());
        if (row) dialog.setSingleJob(*row);
        dialog.exec();
        for (const FileEnd& end : dialog.fileEnds()) {
            // A file that ended without a job folder keeps the folder recorded by an earlier run.
            if (end.jobFolder.empty()) continue;
            const int at = rowOfPath(WindowText(end.sourcePath));
            if (at >= 0) resultFolders_[at] = WindowText(end.jobFolder);
        }
    }
    runInProgress_ = false;
    // Timer shots during the run returned without starting the timer again, so the waiting files
    // are resumed by this direct call.
    addCheckedFiles();
}

QString CVexoRAR2AzuzView::folderToOpen(int row) const {
    const QString result = resultFolder(row);
    // An invalid row gives an empty result as well, which guards the jobPaths_[row] access below.
    if (result.isEmpty()) return {};
    // A file that produced nothing has no job folder: the nearest folder that exists
    // instead, the output folder that holds the job folders, else the source's own.
    const QString candidates[] = {result, QFileInfo(QDir::cleanPath(result)).path(),
                                  QFileInfo(jobPaths_[row]).absolutePath()};
    // The first existing folder wins. cleanPath has removed a trailing slash from the second
    // candidate, so "/out/a/" leads to its parent "/out" and not to "/out/a" again.
    for (QString folder : candidates) {
        if (!QFileInfo(folder).isDir()) continue;
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        return folder;
    }
    return {};
}

void CVexoRAR2AzuzView::openResult(int row) {
    const QString folder = folderToOpen(row);
    if (folder.isEmpty()) {
        ShowMessage(this, QStringLiteral("The folder '%1' does not exist.").arg(resultFolder(row)));
        return;
    }
    OpenFolderInFileBrowser(folder);
}

void CVexoRAR2AzuzView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key: at the selected row, else at the top of the list.
        const int row = list_->GetSelectedRow();
        const QRect cell = list_->GetCellRect(row, kFileNameColumn);
        at = list_->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0));
    }
    event->accept();
    ShowEditMenu(
        this, at,
        {[this](int id) { return isCommandEnabled(id); }, [this](int id) { runCommand(id); }});
}

void CVexoRAR2AzuzView::resizeEvent(QResizeEvent* event) {
    JobView::resizeEvent(event);
    LayoutColumns(width());
}

bool CVexoRAR2AzuzView::eventFilter(QObject* watched, QEvent* event) {
    // The list's inside changes size also when its vertical scroll bar comes or goes.
    if (watched == list_->viewport() && event->type() == QEvent::Resize) LayoutColumns(width());
    return JobView::eventFilter(watched, event);
}

}  // namespace vexo
