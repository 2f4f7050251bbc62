// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/MainWindow.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>

#include "jobs/setup/ConversionOptions.h"
#include "shell/app/AboutDialog.h"
#include "shell/app/AppSettings.h"
#include "shell/app/NativeText.h"
#include "shell/app/ProgramImages.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/window/CommandIds.h"
#include "shell/window/DroppedFiles.h"
#include "shell/window/MainRibbonLayout.h"
#include "shell/window/OptionControls.h"
#include "shell/window/ShellDialogs.h"
#include "shell/window/StatusPanes.h"
#include "shell/window/WindowPlacement.h"

namespace vexo {

namespace {

// Joins the ribbon, the job view, the option controls and the status bar into one window and
// routes every command id. Ribbon clicks and the Ctrl+O shortcut meet in runCommand(), which
// offers the id to the view first, then to the option controls, then tests the look and
// recent-file ranges and last its own switch. Paths from the open dialog, a drop or the recent
// list all go to view_->addFiles(), and its fileAdded signal feeds the recent list. The
// constructor depends on its order: look, ribbon, view, option controls, then signals and
// placement.
constexpr int kMinimumWidth = 800;
constexpr int kMinimumHeight = 600;

bool isLook(int id) { return id >= command::kFirstLook && id <= command::kLastLook; }

// Half-open range: 57616 + 16 = 57632 is the first id outside it.
bool isRecentFile(int id) {
    return id >= command::kFirstRecentFile &&
           id < command::kFirstRecentFile + command::kRecentFileCount;
}

}  // namespace

MainWindow::MainWindow(MainWindowContext context, JobView* view)
    : context_(std::move(context)), view_(view) {
    // With the fallback set here, later code can use filePicker without a null check.
    if (!context_.filePicker) context_.filePicker = &DialogFilePicker();
    setWindowTitle(QStringLiteral("Vexo PDF to Html"));
    setWindowIcon(ApplicationIcon());
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAcceptDrops(true);

    // The stored look first, so the ribbon is built in it.
    ribbon_ = new RibbonBar(this);
    applyLook(context_.settings.lookId());
    buildRibbon();
    setMenuWidget(ribbon_);

    view_->setParent(this);
    // The window takes ownership of the view and deletes it along with its other children.
    setCentralWidget(view_);
    statusPanes_ = new StatusPanes(*statusBar());

    // Holds references to the ribbon and the caller's options, so the options object must outlive
    // the window.
    optionControls_ = std::make_unique<OptionControls>(
        *ribbon_, context_.options,
        [this](const QString& start) { return context_.filePicker->pickFolder(this, start); });
    // Needs the elements that buildRibbon() created, because it writes the option values into
    // them.
    optionControls_->showOptions();

    connect(ribbon_, &RibbonBar::commandTriggered, this, &MainWindow::runCommand);
    connect(ribbon_, &RibbonBar::aboutToShowCommands, this, &MainWindow::updateCommandStates);
    connect(ribbon_, &RibbonBar::promptChanged, statusPanes_, &StatusPanes::showPrompt);
    connect(view_, &JobView::commandStatesChanged, this, &MainWindow::updateCommandStates);
    connect(view_, &JobView::statusText, statusPanes_, &StatusPanes::setMessage);
    // The path is stored before showRecentFiles() runs, since that reads the list back from the
    // settings.
    connect(view_, &JobView::fileAdded, this, [this](const QString& path) {
        context_.settings.addRecentFile(path);
        showRecentFiles();
    });
    showRecentFiles();

    // The accelerator: Ctrl+O sends Open PDF.
    auto* openShortcut = new QAction(this);
    openShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    openShortcut->setShortcutContext(Qt::WindowShortcut);
    connect(openShortcut, &QAction::triggered, this, [this] { runCommand(command::kFileOpen); });
    addAction(openShortcut);

    if (!RestoreWindowPlacement(context_.settings, *this)) {
        // First start: a comfortable size that the screen can hold.
        QSize size(1000, 700);
        // Each dimension is limited on its own: an available area of 1024 by 768 gives a bound of
        // 973 by 730, so the window becomes 973 by 700.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableSize() * 0.95);
        // The minimum wins over the screen bound: on 800 by 600 the bound of 760 by 570 is raised
        // to 800 by 600 again.
        resize(size.expandedTo(minimumSize()));
    }
    updateCommandStates();
}

// Defined here because the unique_ptr needs the complete OptionControls type to delete it, and the
// header only declares that class.
MainWindow::~MainWindow() = default;

void MainWindow::buildRibbon() {
    const MainRibbonLayout& layout = TheMainRibbonLayout();
    ribbon_->setImages(RibbonImages());
    ribbon_->setPanelImages(PanelImages());
    ribbon_->setPrompts(layout.prompts);
    ribbon_->setApplicationMenu(layout.applicationMenu);
    for (const RibbonCategoryDef& category : layout.categories) ribbon_->addCategory(category);
    ribbon_->addTabRowMenu(layout.styleMenu);
    // Re-applied now that the ribbon's parts exist.
    ribbon_->setColours(looks_.lookFor(lookId_).ribbon);
}

// The first owner that claims an id gets it. A view command is checked for being enabled at this
// moment, because a caller can send an id whatever state the ribbon shows.
void MainWindow::runCommand(int id) {
    if (view_->handlesCommand(id)) {
        if (view_->isCommandEnabled(id)) view_->runCommand(id);
    } else if (optionControls_->handlesCommand(id)) {
        optionControls_->onCommand(id);
    } else if (isLook(id)) {
        applyLook(id);
    } else if (isRecentFile(id)) {
        openRecentFile(id - command::kFirstRecentFile);
    } else {
        switch (id) {
            case command::kFileOpen:
                openPdfFiles();
                break;
            case command::kAppExit:
                close();
                break;
            case command::kAppAbout: {
                AboutDialog about(this);
                about.exec();
                break;
            }
            case command::kOnlineHelp:
            case command::kSupportEmail:
            case command::kCheckUpdate:
            case command::kHomepage:
                openHelpEndpoint(id);
                break;
            default:
                break;
        }
    }
    // Any branch may have changed an option, the look or the rows, so the states are refreshed for
    // all of them.
    updateCommandStates();
}

void MainWindow::updateCommandStates() {
    // handlesCommand() is asked first, so a command the view does not handle shows as disabled.
    for (int id : {command::kFileRemove, command::kFileRemoveAll, command::kFileConvertStart,
                   command::kFileConvertStop})
        ribbon_->setCommandEnabled(id, view_->handlesCommand(id) && view_->isCommandEnabled(id));
    optionControls_->updateStates();
    // Walks the whole range, so the mark of the previous look is cleared as the new one is set.
    for (int id = command::kFirstLook; id <= command::kLastLook; ++id)
        ribbon_->setMenuEntryChecked(id, id == lookId_);
}

void MainWindow::applyLook(int lookId) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lookId_ = lookId;
    const Look look = looks_.lookFor(lookId);
    // Styles and palettes reach every widget, which repaints; docking has no counterpart.
    if (QApplication::style()->name().compare(look.styleName, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(look.styleName));
    // Set after the style, so that the look's palette has the last word over colours a new style
    // brings along.
    QApplication::setPalette(look.palette);
    ribbon_->setColours(look.ribbon);
    // The widgets learn of the new palette through posted events: deliver them now and
    // repaint the whole window while the wait cursor shows.
    QCoreApplication::sendPostedEvents();
    // During construction the window is not visible yet, and there is nothing to repaint.
    if (isVisible()) repaint();
    context_.settings.setLookId(lookId);
    // Override cursors form a stack, so the one pushed at the start must be popped exactly once.
    QApplication::restoreOverrideCursor();
}

void MainWindow::openPdfFiles() {
    const QStringList paths = context_.filePicker->pickPdfFiles(this);
    if (!paths.isEmpty()) view_->addFiles(paths, AddSource::OpenDialog);
}

void MainWindow::openRecentFile(int index) {
    const QStringList recent = context_.settings.recentFiles();
    // An id can be in range while the list is shorter: with three files stored, 57620 gives index
    // 4 and nothing happens.
    if (index < 0 || index >= recent.size()) return;
    const QString path = recent[index];
    // An entry whose file has gone, or is no regular file now (a FIFO, a device, which the
    // file list would never take), is refused and dropped when it is used, before the
    // list's empty text changes.
    struct stat info {};
    // stat() follows symbolic links, so a link to a regular file passes. Any failure counts as
    // missing, including a folder that may not be searched.
    if (::stat(NativeText(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        context_.settings.removeRecentFile(path);
        showRecentFiles();
        ShowMessage(this,
                    path + QStringLiteral("\nis missing or is not a regular file; it was "
                                          "removed from the recent files."),
                    MessageIcon::Warning);
        return;
    }
    view_->addFiles({path}, AddSource::RecentFile);
}

void MainWindow::showRecentFiles() { ribbon_->setRecentFiles(context_.settings.recentFiles()); }

void MainWindow::openHelpEndpoint(int id) {
    const HelpEndpoints endpoints = context_.settings.helpEndpoints(context_.programFolder);
    QString target;
    switch (id) {
        case command::kOnlineHelp:
            target = endpoints.onlineHelp;
            break;
        case command::kSupportEmail:
            target = endpoints.supportEmail;
            break;
        case command::kCheckUpdate:
            target = endpoints.checkUpdate;
            break;
        // Serves kHomepage, the one id left of the four that runCommand() sends here.
        default:
            target = endpoints.homepage;
            break;
    }
    // Failures are ignored. A stored endpoint without a scheme is a local path, handed over
    // absolute, so that the desktop's opener never reads it as an option.
    QUrl url(target);
    // isRelative() is true for any target without a scheme, even an absolute path such as
    // /opt/help.html. A relative one is resolved against the current directory.
    if (url.isRelative()) url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    QDesktopServices::openUrl(url);
}

void MainWindow::comeToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    // Raised after the window, so that the dialog blocking its input ends up on top instead of
    // behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

// The Exit command calls close() and so arrives here too, which is how its placement gets saved.
void MainWindow::closeEvent(QCloseEvent* event) {
    SaveWindowPlacement(context_.settings, *this);
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Looks only for URLs. Folders and remote ones are sorted out in dropEvent(), so a drag of
    // folders alone is accepted but adds nothing.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedFilePaths(*event->mimeData());
    event->acceptProposedAction();
    if (!paths.isEmpty()) view_->addFiles(paths, AddSource::Drop);
}

}  // namespace vexo
