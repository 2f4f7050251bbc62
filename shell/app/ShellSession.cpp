// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/ShellSession.h"

#include <QWidget>
#include <cstdio>

#include "jobs/setup/CMapConfig.h"
#include "jobs/setup/SettingsFile.h"
#include "shell/app/AppSettings.h"
#include "shell/app/NativeText.h"
#include "shell/window/ShellDialogs.h"
#include "shell/window/WindowPlacement.h"

namespace vexo {

namespace {

// Loads the user's options and settings at construction and holds them until saveAtExit() stores
// them. A problem found while loading is kept as text, since no window exists yet, and
// tellSettingsProblem() reports it later. Problems with loading or saving the options go to
// standard error through this function, and to a message box where one is wanted.
void TellOnStandardError(const std::string& text) {
    std::fprintf(stderr, "VexoRAR2Azuz: %s\n", text.c_str());
}

}  // namespace

// The order of the members matters: folders_ is needed to load the options, and settingsProblem_
// must already be constructed when the loader receives its address.
ShellSession::ShellSession()
    : folders_(SetUpProgramFolders()),
      options_(LoadConversionOptions(folders_, &settingsProblem_)) {
    // A failure to write it is not reported: the maps reach the core through its data folder.
    (void)WriteCMapConfig(folders_);
    settings_ = std::make_unique<AppSettings>(folders_);
}

ShellSession::~ShellSession() = default;

WindowRunSettings ShellSession::runSettings(const std::string& converterPath) const {
    WindowRunSettings run{converterPath, DocumentsFolder(folders_.programFolder),
                          settings_->noProgressSeconds()};
    run.memoryLimitMb = settings_->memoryLimitMb();
    return run;
}

void ShellSession::tellSettingsProblem(QWidget* window) {
    if (settingsProblem_.empty() || problemTold_) return;
    problemTold_ = true;
    const std::string text =
        settingsProblem_ + "\nOptions changed now will not be kept when the program ends.";
    TellOnStandardError(text);
    ShowMessage(window, WindowText(text), MessageIcon::Warning);
}

void ShellSession::saveAtExit(const QWidget* mainWindow, bool tellInMessageBox) {
    if (saved_) return;
    // Set before the work, so a second call made while the message box is open returns at once.
    saved_ = true;
    const Expected<void> optionsSaved = SaveConversionOptions(options_, folders_);
    if (mainWindow) SaveWindowPlacement(*settings_, *mainWindow);
    settings_->sync();
    // Looked at only now, so that options that fail to save do not keep the geometry and settings
    // from being stored.
    if (optionsSaved) return;
    const std::string note = OptionsNotSavedText(optionsSaved.failure());
    TellOnStandardError(note);
    if (tellInMessageBox) ShowMessage(nullptr, WindowText(note), MessageIcon::Warning);
}

}  // namespace vexo
