// The source paths of --files-from: a file, or standard input for "-", one path a line or
// NUL-separated. Empty entries are passed over.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexo {

// None when the list cannot be read, with the reason in *error.
std::optional<std::vector<std::string>> ReadFileList(const std::string& source, bool nulSeparated,
                                                     std::string* error);

// The paths in the bytes of a list.
std::vector<std::string> SplitFileList(const std::string& bytes, bool nulSeparated);

}  // namespace vexo
