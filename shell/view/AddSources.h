// SPDX-License-Identifier: GPL-3.0-or-later
// The acceptance filter of each source of files for the add sequence.
#pragma once

#include <QString>

#include "shell/view/JobView.h"

namespace vexo {

// The open dialog and the recent-file list take names whose extension (after the last dot),
// lower-cased, is "pdf"; a drop takes names whose last three characters, lower-cased, are
// "pdf" (no dot needed). The window has already left out dropped folders.
bool PassesSourceFilter(const QString& path, AddSource source);

}  // namespace vexo
