#include "shell/app/ShellSession.h"

#include <QWidget>

#include "jobs/setup/CMapConfig.h"
#include "jobs/setup/SettingsFile.h"
#include "shell/app/AppSettings.h"

namespace vexo {

ShellSession::ShellSession()
    : folders_(SetUpProgramFolders()), options_(LoadConversionOptions(folders_)) {
    WriteCMapConfig(folders_);
    settings_ = std::make_unique<AppSettings>(folders_);
}

ShellSession::~ShellSession() = default;

void ShellSession::saveAtExit(const QWidget* mainWindow) {
    if (saved_) return;
    saved_ = true;
    // Failures to write are not reported.
    SaveConversionOptions(options_, folders_);
    if (mainWindow) settings_->setWindowGeometry(mainWindow->saveGeometry());
    settings_->sync();
}

}  // namespace vexo
