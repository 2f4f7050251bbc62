// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/SourcePath.h"

#include "jobs/setup/ConversionOptions.h"

namespace vexo {

std::string SourcePathParts::displayName() const {
    return extension.empty() ? nameTitle : nameTitle + "." + extension;
}

SourcePathParts SplitSourcePath(const std::string& sourcePath) {
    SourcePathParts parts;
    const auto slash = sourcePath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.directory = sourcePath.substr(0, nameStart);
    const std::string name = sourcePath.substr(nameStart);
    const auto dot = name.rfind('.');
    parts.nameTitle = name.substr(0, dot);
    if (dot != std::string::npos)
        for (char c : name.substr(dot + 1))
            if (c != '.') parts.extension += c;
    parts.title = parts.nameTitle;
    // "", "." and ".." would make the job folder the output root or its parent.
    if (parts.title.empty() || parts.title == "." || parts.title == "..") {
        parts.title = name;
        for (char& c : parts.title)
            if (c == '.') c = '_';
        if (parts.title.empty()) parts.title = "_";  // a path that ends with '/'
    }
    return parts;
}

std::string JobFolderFor(const SourcePathParts& parts, const ConversionOptions& options,
                         const std::string& documentsFolder) {
    if (options.outputPathChoice != 1) return parts.directory + parts.title + "/";
    // An empty folder would put the job folder at the root of the file system.
    std::string root = options.savePath.empty() ? documentsFolder : options.savePath;
    if (root.empty() || root.back() != '/') root += '/';
    return root + parts.title + "/";
}

}  // namespace vexo
