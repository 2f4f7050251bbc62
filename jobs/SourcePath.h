// How a source PDF's path names its outputs: directory, title, extension, display name,
// and the job folder the conversion writes into.
#pragma once

#include <string>

namespace vexo {

struct ConversionOptions;

struct SourcePathParts {
    std::string directory;  // up to and including the last '/', empty when there is none
    std::string title;      // the file name up to its last '.', all of it without one
    std::string extension;  // after the last '.', every '.' removed

    // The title, then "." and the extension when there is one.
    std::string displayName() const;
};

SourcePathParts SplitSourcePath(const std::string& sourcePath);

// The folder the outputs of one source go into, ending with '/': the source's own folder or
// savePath (a '/' put between when missing), then the title.
std::string JobFolderFor(const SourcePathParts& parts, const ConversionOptions& options);

}  // namespace vexo
