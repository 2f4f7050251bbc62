// The conversion host of the window: every call is carried out on the progress dialog's
// thread and returns once done there (messageBox once the box was dismissed), from whatever
// thread it comes; on the dialog's own thread it is a plain call.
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
