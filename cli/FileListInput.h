// SPDX-License-Identifier: GPL-3.0-or-later
// The source paths of --files-from: a file, or standard input for "-", one path a line or
// NUL-separated. Empty entries are passed over. The list is read as it comes, with a bound on
// each entry, so that something that is no list (/dev/zero, a binary file) ends the reading
// at once instead of filling the memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexo {

// None when the list cannot be read or is no list of paths, with the reason in *error: an
// entry longer than a path may be, a NUL byte in a list of lines, or an endless run of
// empty entries, each named by its line (or entry) number.
std::optional<std::vector<std::string>> ReadFileList(const std::string& source, bool nulSeparated,
                                                     std::string* error);

}  // namespace vexo
