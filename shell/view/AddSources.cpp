// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/view/AddSources.h"

namespace vexo {

// Judges the path text alone, without touching the disk: "xpdf" passes as a drop but fails from
// the dialog, having no dot.
bool PassesSourceFilter(const QString& path, AddSource source) {
    if (source == AddSource::Drop) return path.right(3).toLower() == QLatin1String("pdf");
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot).toLower() == QLatin1String(".pdf");
}

}  // namespace vexo
