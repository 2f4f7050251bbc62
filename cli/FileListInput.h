// SPDX-License-Identifier: GPL-3.0-or-later
// The source paths of --files-from: a file, or standard input for "-", one path a line or
// NUL-separated. Empty entries are passed over. The list is read as it comes, with a bound on
// each entry, so that something that is no list (/dev/zero, a binary file) ends the reading
// at once instead of filling the memory.
#pragma once

#include <string>
#include <vector>

#include "platform/Failure.h"

namespace vexo {

// The paths, or the failure when the list cannot be read or is no list of paths: an entry
// longer than a path may be, a NUL byte in a list of lines, or an endless run of empty
// entries, each named by its line (or entry) number in the reason.
Expected<std::vector<std::string>> ReadFileList(const std::string& source, bool nulSeparated);

}  // namespace vexo
