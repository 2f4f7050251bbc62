// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the HTML of one page: its styles, its background image and its lines of text, or in
// the exact look the invisible text layer over the image.
#pragma once

#include <string>

#include "engine/HtmlDeviceSettings.h"
#include "platform/Failure.h"

namespace vexo {

class HtmlFile;
class HtmlPageText;

class HtmlPageWriter {
  public:
    HtmlPageWriter(std::string outputPrefix, std::string imageExtension);

    // In single-document mode appends the page to mainFile (nothing when it is null);
    // otherwise writes the page file prefix-N.html, skipping the page when the file cannot
    // be created. With a text layer (the exact look) the page shows it over the image in
    // place of its lines. Returns the page file's failure, if any.
    Expected<void> writePage(const HtmlPageText& page, HtmlFile* mainFile, int pageNumber,
                             HtmlOutputMode mode, const std::string* textLayer = nullptr);

  private:
    // The page's markup from the relative DIV to its closing tag.
    std::string pageBody(const HtmlPageText& page, int imageNumber, bool inOwnFile,
                         const std::string* textLayer) const;

    std::string outputPrefix_;
    std::string imageExtension_;
    std::string referenceName_;  // the base name as src attributes give it
    // The first page written; background images are numbered from it.
    int firstDumpedPage_ = -1;
};

}  // namespace vexo
