// SPDX-License-Identifier: GPL-3.0-or-later
// The program's lasting state from start-up to exit: the folders, the user's options (read
// from Settings.ini, with CMapConfig.ini written beside it) and the program's own settings.
// At exit the options are written once, then the recent files and the window's geometry.
#pragma once

#include <memory>
#include <string>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProgramFolders.h"
#include "shell/run/WindowRunSettings.h"

class QWidget;

namespace vexo {

class AppSettings;

class ShellSession {
  public:
    // Sets up the folders, loads the options and writes CMapConfig.ini.
    ShellSession();
    ~ShellSession();

    const ProgramFolders& folders() const { return folders_; }
    ConversionOptions& options() { return options_; }
    AppSettings& settings() { return *settings_; }
    // What the window's runs need: the converter at converterPath, the documents folder and
    // the no-progress limit from the settings.
    WindowRunSettings runSettings(const std::string& converterPath) const;

    // Why Settings.ini could not be used at start (the defaults apply), as a sentence;
    // empty when it could.
    const std::string& settingsProblem() const { return settingsProblem_; }

    // Tells the user, once, in a message box over the window and on standard error, that
    // Settings.ini could not be used and that changed options will not be kept.
    void tellSettingsProblem(QWidget* window);

    // Saves the options, then the settings with the window's geometry; only the first call
    // does anything, however the program came to end. Options that could not be saved are
    // told on standard error and, when the user ended the program (not the system), in a
    // message box.
    void saveAtExit(const QWidget* mainWindow, bool tellInMessageBox = false);

  private:
    ProgramFolders folders_;
    std::string settingsProblem_;
    ConversionOptions options_;
    std::unique_ptr<AppSettings> settings_;
    bool problemTold_ = false;
    bool saved_ = false;
};

}  // namespace vexo
