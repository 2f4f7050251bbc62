// The program's lasting state from start-up to exit: the folders, the user's options (read
// from Settings.ini, with CMapConfig.ini written beside it) and the program's own settings.
// At exit the options are written once, then the recent files and the window's geometry.
#pragma once

#include <memory>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/setup/ProgramFolders.h"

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

    // Saves the options, then the settings with the window's geometry; only the first call
    // does anything, however the program came to end.
    void saveAtExit(const QWidget* mainWindow);

  private:
    ProgramFolders folders_;
    ConversionOptions options_;
    std::unique_ptr<AppSettings> settings_;
    bool saved_ = false;
};

}  // namespace vexo
