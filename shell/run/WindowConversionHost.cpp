#include "shell/run/WindowConversionHost.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "shell/app/NativeText.h"
#include "shell/run/CDialogConvert.h"
#include "shell/run/WindowThreadCall.h"

namespace vexo {

void WindowConversionHost::showStatus(const std::string& text) {
    CallOnThreadOf(dialog_, [&] { dialog_.showStatus(QString::fromStdString(text)); });
}

void WindowConversionHost::messageBox(const std::string& text) {
    CallOnThreadOf(dialog_, [&] { dialog_.showMessage(QString::fromStdString(text)); });
}

void WindowConversionHost::finish() {
    CallOnThreadOf(dialog_, [&] { dialog_.finish(); });
}

void WindowConversionHost::openFolder(const std::string& path) {
    CallOnThreadOf(dialog_, [&] { OpenFolderInFileBrowser(WindowText(path)); });
}

void WindowConversionHost::pageProgress(ConversionStage stage, int done, int total) {
    CallOnThreadOf(dialog_, [&] { dialog_.showPageProgress(stage, done, total); });
}

void OpenFolderInFileBrowser(const QString& folder) {
    // An absolute file URL: a folder named like an option ("--help") stays a folder.
    const QString absolute =
        QDir::isRelativePath(folder) ? QDir::currentPath() + QLatin1Char('/') + folder : folder;
    QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

}  // namespace vexo
