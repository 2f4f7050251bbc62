/*
 * Sets up the program's folders, loads the options and settings kept there, and writes them back
 * once at exit.
 */
#include "shell/ShellSession.h"

#include <QWidget>

#include "jobs/CMapConfig.h"
#include "shell/AppSettings.h"
#include "shell/window/WindowPlacement.h"

namespace vexo {

ShellSession::ShellSession()
    : folders_(SetUpProgramFolders()), options_(LoadConversionOptions(folders_)) {
    WriteCMapConfig(folders_);
    settings_ = std::make_unique<AppSettings>(folders_);
}

ShellSession::~ShellSession() = default;

void ShellSession::saveAtExit(const QWidget* mainWindow) {
    // Later calls write nothing, even when the first failed, so options changed after it are not
    // kept.
    if (saved_) return;
    saved_ = true;
    // Failures to write are not reported.
    SaveConversionOptions(options_, folders_);
    if (mainWindow) SaveWindowPlacement(*settings_, *mainWindow);
    settings_->sync();
}

}  // namespace vexo
