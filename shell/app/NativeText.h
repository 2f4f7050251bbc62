// SPDX-License-Identifier: GPL-3.0-or-later
// Texts between the window (QString) and the code without Qt (std::string): paths in the
// file system's encoding, the other texts in UTF-8, which is the same on our systems.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace vexo {

inline std::string NativeText(const QString& text) { return QFile::encodeName(text).toStdString(); }

inline QString WindowText(const std::string& text) {
    return QFile::decodeName(QByteArray::fromStdString(text));
}

}  // namespace vexo
