// Writes the HTML of one page: its styles, its background image and its lines of text.
#pragma once

#include <optional>
#include <string>

#include "engine/HtmlDeviceSettings.h"
#include "platform/OutputFailure.h"

namespace vexo {

class HtmlFile;
class HtmlPageText;

class HtmlPageWriter {
  public:
    HtmlPageWriter(std::string outputPrefix, std::string imageExtension);

    // In single-document mode appends the page to mainFile (nothing when it is null);
    // otherwise writes the page file prefix-N.html, skipping the page when the file cannot
    // be created. Returns the page file's failure, if any.
    std::optional<OutputFailure> writePage(const HtmlPageText& page, HtmlFile* mainFile,
                                           int pageNumber, HtmlOutputMode mode);

  private:
    // The page's markup from the relative DIV to its closing tag.
    std::string pageBody(const HtmlPageText& page, int imageNumber, bool inOwnFile) const;

    std::string outputPrefix_;
    std::string imageExtension_;
    std::string referenceName_;  // the base name as src attributes give it
    // The first page written; background images are numbered from it.
    int firstDumpedPage_ = -1;
};

}  // namespace vexo
