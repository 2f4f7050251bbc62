// SPDX-License-Identifier: GPL-3.0-or-later
// How a source PDF's path names its outputs: directory, title, extension, display name,
// and the job folder the conversion writes into.
#pragma once

#include <string>

namespace vexo {

struct ConversionOptions;

struct SourcePathParts {
    std::string directory;  // up to and including the last '/', empty when there is none
    // The file name up to its last '.', all of it without one. It names the job folder and
    // the output files, so it is never "", "." or "..": for such a name (".pdf", "..pdf")
    // it is the whole file name with each '.' as '_' ("_pdf", "__pdf").
    std::string title;
    std::string extension;  // after the last '.', every '.' removed
    std::string nameTitle;  // the file name up to its last '.', as the file has it

    // The name the user knows: the file name's title, then "." and the extension when
    // there is one.
    std::string displayName() const;
};

SourcePathParts SplitSourcePath(const std::string& sourcePath);

// The folder the outputs of one source go into, ending with '/': the source's own folder or
// savePath (a '/' put between when missing; documentsFolder when savePath is empty), then
// the title.
std::string JobFolderFor(const SourcePathParts& parts, const ConversionOptions& options,
                         const std::string& documentsFolder);

}  // namespace vexo
