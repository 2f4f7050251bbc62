/*
 * Splits a source path into directory, title and extension, and builds the job folder's path from
 * them.
 */
#include "jobs/SourcePath.h"

#include "jobs/ConversionOptions.h"

namespace vexo {

std::string SourcePathParts::displayName() const {
    return extension.empty() ? title : title + "." + extension;
}

// "/docs/a.b.pdf" gives "/docs/", "a.b" and "pdf". The directory keeps its '/', and is empty for a
// path without one.
SourcePathParts SplitSourcePath(const std::string& sourcePath) {
    SourcePathParts parts;
    const auto slash = sourcePath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.directory = sourcePath.substr(0, nameStart);
    const std::string name = sourcePath.substr(nameStart);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        parts.title = name;
        return parts;
    }
    parts.title = name.substr(0, dot);
    for (char c : name.substr(dot + 1))
        if (c != '.') parts.extension += c;
    return parts;
}

// For that path the result is "/docs/a.b/", or "/out/a.b/" when the choice is 1 and savePath is
// "/out".
std::string JobFolderFor(const SourcePathParts& parts, const ConversionOptions& options) {
    std::string root = options.outputPathChoice == 1 ? options.savePath : parts.directory;
    if (options.outputPathChoice == 1 && (root.empty() || root.back() != '/')) root += '/';
    return root + parts.title + "/";
}

}  // namespace vexo
