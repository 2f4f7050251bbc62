// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlPageWriter.h"

#include <cstdint>
#include <cstdio>

#include "engine/ExactTextLayer.h"
#include "engine/HtmlFile.h"
#include "engine/HtmlMarkup.h"
#include "engine/HtmlOutputNames.h"
#include "engine/HtmlPageText.h"
#include "engine/SafeConversion.h"
#include "engine/TextEncoding.h"

namespace vexo {

// Produces the HTML of finished pages, either as separate files or as sections of a document the
// caller keeps open. writePage() derives the image number and frames the page, and pageBody()
// builds the styles, image and text used in both cases. The first page written sets the base for
// image numbers, so one writer must serve the whole document. referenceName_ is computed from the
// outputPrefix_ member, since the parameter has been moved from by then; the members' declaration
// order makes this work.
HtmlPageWriter::HtmlPageWriter(std::string outputPrefix, std::string imageExtension)
    : outputPrefix_(std::move(outputPrefix)),
      imageExtension_(std::move(imageExtension)),
      referenceName_(referenceBaseName(outputPrefix_)) {}

Expected<void> HtmlPageWriter::writePage(const HtmlPageText& page, HtmlFile* mainFile,
                                         int pageNumber, HtmlOutputMode mode,
                                         const std::string* textLayer) {
    if (firstDumpedPage_ == -1) firstDumpedPage_ = pageNumber;
    // Counts by page number, not by calls: if page 5 came first, page 7 gets image 3. The
    // subtraction is done in 64 bits so that it cannot overflow.
    std::int64_t imageNumber = std::int64_t{pageNumber} - firstDumpedPage_ + 1;
    int boundedImageNumber = truncToInt(static_cast<double>(imageNumber));

    if (mode == HtmlOutputMode::SingleDocument) {
        // Not a new failure: the device recorded it when the main document could not be opened.
        if (!mainFile) return {};
        std::string number = std::to_string(pageNumber);
        // The anchor is named after the page number, so a link to "#3" reaches page 3.
        std::string section = "<!-- Page " + number + " -->\n<a name=\"" + number + "\"></a>\n";
        mainFile->write(section);
        mainFile->write(pageBody(page, boundedImageNumber, false, textLayer));
        return {};
    }

    HtmlFile file(pageFileName(outputPrefix_, pageNumber));
    if (!file.isOpen()) return *file.failure();
    std::string head(htmlmarkup::kTransitionalDoctype);
    head += "\n<HTML>\n<HEAD>\n<TITLE>Page ";
    head += std::to_string(pageNumber);
    head += "</TITLE>\n\n";
    // HEAD is left open here; pageBody() puts the STYLE block into it and then closes it.
    head += htmlmarkup::contentTypeLine();
    file.write(head);
    file.write(pageBody(page, boundedImageNumber, true, textLayer));
    file.write(htmlmarkup::kDocumentEnd);
    return file.close();
}

std::string HtmlPageWriter::pageBody(const HtmlPageText& page, int imageNumber, bool inOwnFile,
                                     const std::string* textLayer) const {
    std::string width = std::to_string(page.pageWidth());
    std::string height = std::to_string(page.pageHeight());
    std::string out = "<DIV style=\"position:relative;width:" + width + ";height:" + height +
                      ";\">\n<STYLE type=\"text/css\">\n<!--\n";
    if (textLayer) {
        out += exactlayer::styleRules();
    } else {
        const HtmlStyleTable& styles = page.styles();
        // Starts at the page's first class, so a single document does not repeat the rules of
        // earlier pages. In page files the base is 0 and the whole table is written.
        for (int i = page.styleBase(); i < styles.size(); ++i) {
            out += '\t';
            out += styles.classRule(i);
            out += '\n';
        }
    }
    out += "-->\n</STYLE>\n";
    // In page files the DIV and STYLE stand before the end of HEAD.
    if (inOwnFile) {
        out += "</HEAD>\n";
        out += htmlmarkup::kBodyStart;
    }
    // The image is given the same size as the surrounding DIV, so it and the text share one
    // coordinate system.
    out += "<IMG width=\"" + width + "\" height=\"" + height + "\" src=\"";
    out += backgroundImageName(referenceName_, imageNumber, imageExtension_);
    out += "\" alt=\"background image\">\n";
    if (textLayer) {
        out += *textLayer;
    } else {
        for (const HtmlTextRun& line : page.runs()) {
            out += "<DIV style=\"position:absolute;top:";
            out += std::to_string(pixelPosition(line.top));
            out += ";left:";
            out += std::to_string(pixelPosition(line.left));
            // The nobr element keeps a line from wrapping where the browser's font is wider than
            // the original.
            out += "\"><nobr><span class=\"ft";
            out += std::to_string(line.styleClass);
            out += "\">";
            // Inserted as it stands: encodeRuns() has escaped the text, and the span tags from
            // mergeInto() must stay markup.
            out += line.markup;
            out += "</span></nobr></DIV>\n";
        }
    }
    out += "</DIV>\n";
    return out;
}

}  // namespace vexo
