// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window/DroppedFiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace vexo {

// Filters a drop's URLs in their order. A local path that does not exist passes, because isDir()
// is false for it.
QStringList DroppedFilePaths(const QMimeData& data) {
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir()) continue;
        paths << path;
    }
    return paths;
}

}  // namespace vexo
