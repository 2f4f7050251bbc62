// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion host of the window: shows the run's calls in the progress dialog. It is
// called on the window's thread only, by the run (ChildProcessRun) from the event loop;
// messageBox returns once the box was dismissed, the window's events going on meanwhile.
#pragma once

#include <QString>

#include "platform/ConversionHost.h"

namespace vexo {

class CDialogConvert;

class WindowConversionHost : public ConversionHost {
  public:
    explicit WindowConversionHost(CDialogConvert& dialog) : dialog_(dialog) {}

    void showStatus(const std::string& text) override;
    void messageBox(const std::string& text) override;
    void finish() override;
    void openFolder(const std::string& path) override;
    void pageProgress(ConversionStage stage, int done, int total) override;

  private:
    CDialogConvert& dialog_;
};

// Opens a folder in the desktop's file browser; failures are ignored. Window's thread only.
void OpenFolderInFileBrowser(const QString& folder);

}  // namespace vexo
