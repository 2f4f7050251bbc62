// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/WindowConversionHost.h"

#include <QDesktopServices>
#include <QDir>
#include <QThread>
#include <QUrl>

#include "shell/app/NativeText.h"
#include "shell/run/CDialogConvert.h"

namespace vexo {

namespace {

// Every call comes from the run, on the window's thread (see the header).
void ExpectOwnThread(const QObject& object) {
    Q_ASSERT(QThread::currentThread() == object.thread());
}

}  // namespace

void WindowConversionHost::showStatus(const std::string& text) {
    ExpectOwnThread(dialog_);
    dialog_.showStatus(QString::fromStdString(text));
}

void WindowConversionHost::messageBox(const std::string& text) {
    ExpectOwnThread(dialog_);
    dialog_.showMessage(QString::fromStdString(text));
}

void WindowConversionHost::finish() {
    ExpectOwnThread(dialog_);
    dialog_.finish();
}

void WindowConversionHost::openFolder(const std::string& path) {
    ExpectOwnThread(dialog_);
    OpenFolderInFileBrowser(WindowText(path));
}

void WindowConversionHost::pageProgress(ConversionStage stage, int done, int total) {
    ExpectOwnThread(dialog_);
    dialog_.showPageProgress(stage, done, total);
}

void OpenFolderInFileBrowser(const QString& folder) {
    // An absolute file URL: a folder named like an option ("--help") stays a folder.
    const QString absolute =
        QDir::isRelativePath(folder) ? QDir::currentPath() + QLatin1Char('/') + folder : folder;
    QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

}  // namespace vexo
