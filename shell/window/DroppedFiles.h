// SPDX-License-Identifier: GPL-3.0-or-later
// The paths of a drop, in the order the drop carries them: local files only, folders left out.
#pragma once

#include <QStringList>

class QMimeData;

namespace vexo {

QStringList DroppedFilePaths(const QMimeData& data);

}  // namespace vexo
