// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlOutputDev.h"

#include <GfxState.h>
#include <Stream.h>

#include <cstdint>

#include "engine/ExactTextLayer.h"
#include "engine/HtmlFile.h"
#include "engine/HtmlMarkup.h"
#include "engine/HtmlOutputNames.h"
#include "engine/SafeConversion.h"
#include "engine/TextEncoding.h"

namespace vexo {

// Turns the PDF core's drawing callbacks into HTML files. Construction fixes the mode and look,
// then writes the frameset and opens the index, opens the main document, or leaves all file
// creation to the pages. Between startPage() and endPage() text goes either to the PageWords
// collector or to pageText_, and endPage() passes the result to pageWriter_. The index or main
// document stays open across pages until finish() ends and closes it. Failures gather in
// failures_, while completed paths go to fileWritten_ or wait in writtenWithoutCallback_ until a
// callback is set.
HtmlOutputDev::HtmlOutputDev(const std::string& outputPrefix, const std::string& title,
                             const std::optional<std::string>& author,
                             const std::optional<std::string>& keywords,
                             const std::optional<std::string>& subject,
                             const std::optional<std::string>& date,
                             const std::string& imageExtension, int firstPage)
    : outputPrefix_(outputPrefix),
      title_(title),
      mode_(htmlDeviceSettings().outputMode),
      pageWriter_(outputPrefix, imageExtension) {
    // A non-null words_ is the switch for the exact look: the text callbacks test this pointer,
    // not the setting, so the look cannot change halfway through a document.
    if (htmlDeviceSettings().look == HtmlLook::Exact) words_ = std::make_unique<PageWords>();
    // The meta fields must be complete before the switch below, because writeFrameset() and
    // openMainDocument() put them into the head at once.
    metaFields_.push_back({"generator", "Veltrane 0.40"});
    if (author) metaFields_.push_back({"author", *author});
    if (keywords) metaFields_.push_back({"keywords", *keywords});
    if (date) metaFields_.push_back({"date", *date});
    if (subject) metaFields_.push_back({"subject", *subject});

    switch (mode_) {
        case HtmlOutputMode::Frame:
            writeFrameset(firstPage);
            // Only the index decides readiness in this mode; a frameset that could not be written
            // is recorded in failures_ without clearing ready_.
            ready_ = openIndex();
            break;
        case HtmlOutputMode::HtmlByPage:
            // Nothing is opened ahead here: writePage() creates and closes one file per page.
            ready_ = true;
            break;
        case HtmlOutputMode::SingleDocument:
            ready_ = openMainDocument();
            break;
    }
}

// A device dropped before finish() still closes its files; its failures go unasked then.
HtmlOutputDev::~HtmlOutputDev() { (void)finish(); }

std::string HtmlOutputDev::documentHeadFields() const {
    // Title and META values come from the PDF file: escaped like page text.
    std::string fields = "<TITLE>";
    fields += escapeMarkup(title_);
    fields += "</TITLE>\n";
    fields += htmlmarkup::contentTypeLine();
    // Fields appear in the order the constructor added them. Their names are literals from there,
    // so only the content needs escaping.
    for (const HtmlMetaField& field : metaFields_) {
        fields += "<META name=\"";
        fields += field.name;
        fields += "\" content=\"";
        fields += escapeMarkup(field.content);
        fields += "\">\n";
    }
    return fields;
}

// The frameset is complete as soon as it is written, so it is closed here and not kept as a
// member. It refers to the index and the first page before either exists.
void HtmlOutputDev::writeFrameset(int firstPage) {
    HtmlFile file(outputPrefix_ + ".html");
    if (!file.isOpen()) {
        noteFailure(*file.failure());
        return;
    }
    // References use the percent-encoded base name while the files are created under the raw
    // prefix. With prefix "out/a b" and first page 3, the frames point to "a%20b_ind.html" and
    // "a%20b-3.html".
    const std::string baseName = referenceBaseName(outputPrefix_);
    std::string text(htmlmarkup::kFramesetDoctype);
    text += "\n<HTML>\n<HEAD>\n";
    text += documentHeadFields();
    text += "</HEAD>\n<FRAMESET cols=\"100,*\">\n<FRAME name=\"links\" src=\"";
    text += baseName;
    text += "_ind.html\">\n<FRAME name=\"contents\" src=\"";
    text += pageFileName(baseName, firstPage);
    text += "\">\n</FRAMESET>\n</HTML>\n";
    file.write(text);
    const Expected<void> closed = file.close();
    noteFailure(closed);
    // The path is reported only after a successful close. During construction no callback can be
    // set yet, so noteWritten() queues it.
    if (closed) noteWritten(file.path());
}

bool HtmlOutputDev::openIndex() {
    indexFile_ = std::make_unique<HtmlFile>(outputPrefix_ + "_ind.html");
    if (!indexFile_->isOpen()) {
        noteFailure(*indexFile_->failure());
        // A null pointer marks the index as absent: startPage() then adds no links and closeFile()
        // has nothing to close.
        indexFile_.reset();
        return false;
    }
    std::string text(htmlmarkup::kTransitionalDoctype);
    text += "<HTML>\n<HEAD>\n<TITLE></TITLE>\n</HEAD>\n<BODY>\n";
    // The BODY is left open for the links startPage() appends; closeFile() supplies the closing
    // tags.
    indexFile_->write(text);
    return true;
}

bool HtmlOutputDev::openMainDocument() {
    mainFile_ = std::make_unique<HtmlFile>(outputPrefix_ + ".html");
    if (!mainFile_->isOpen()) {
        noteFailure(*mainFile_->failure());
        // With the pointer null, writePage() drops the page sections and finish() skips the file,
        // so this failure is recorded once.
        mainFile_.reset();
        return false;
    }
    std::string text(htmlmarkup::kTransitionalDoctype);
    text += "\n<HTML>\n<HEAD>\n";
    text += documentHeadFields();
    text += "</HEAD>\n";
    text += htmlmarkup::kBodyStart;
    // HEAD is already closed at this point, so each page's STYLE block lands inside the BODY in
    // this mode.
    mainFile_->write(text);
    return true;
}

void HtmlOutputDev::startPage(int pageNum, GfxState* state, XRef* xref) {
    pageNumber_ = pageNum;
    // Clears the previous page's runs before new text arrives. The page size is not part of the
    // reset, so without a state the last size stays in force.
    pageText_.resetPage(mode_);
    if (mode_ == HtmlOutputMode::Frame && indexFile_) {
        std::string line = "<A href=\"";
        line += pageFileName(referenceBaseName(outputPrefix_), pageNum);
        line += "\" target=\"contents\" >Page ";
        line += std::to_string(pageNum);
        line += "</a><br>\n";
        indexFile_->write(line);
    }
    if (state)
        pageText_.setPageSize(truncToInt(state->getPageWidth()),
                              truncToInt(state->getPageHeight()));
    // The collector needs its own page start and end around the callbacks forwarded to it.
    if (words_) words_->collector().startPage(pageNum, state, xref);
}

void HtmlOutputDev::endPage() {
    Expected<void> written;
    if (words_) {
        // The collector's page must be ended before its words are read for the layer.
        words_->collector().endPage();
        const std::string layer = ExactTextLayer(words_->words(currentTextEncodingMap()),
                                                 pageText_.pageWidth(), pageText_.pageHeight());
        // pageText_ holds no runs in the exact look; it is passed for the page size, and the layer
        // takes the place of the lines.
        written = pageWriter_.writePage(pageText_, mainFile_.get(), pageNumber_, mode_, &layer);
    } else {
        // Encoding has to come first, since mergeRuns() joins the encoded strings and leaves the
        // character codes of joined runs behind.
        pageText_.encodeRuns();
        pageText_.mergeRuns();
        written = pageWriter_.writePage(pageText_, mainFile_.get(), pageNumber_, mode_);
    }
    noteFailure(written);
    // The shared document is not complete after one page; closeFile() reports it at the end. Page
    // files are reported by their real path, not by the encoded reference name.
    if (written && mode_ != HtmlOutputMode::SingleDocument)
        noteWritten(pageFileName(outputPrefix_, pageNumber_));
    if (pageWritten_) pageWritten_(pageNumber_);
}

// In the exact look the words come from the core's own analysis alone: the runs of the
// layout look are not collected.

void HtmlOutputDev::restoreState(GfxState* state) {
    if (words_) words_->collector().restoreState(state);
}

void HtmlOutputDev::updateFont(GfxState* state) {
    if (words_)
        words_->collector().updateFont(state);
    else
        pageText_.updateFontSize(state);
}

void HtmlOutputDev::beginString(GfxState* state, const GooString* s) {
    if (words_)
        words_->collector().beginString(state, s);
    else
        pageText_.beginRun(state);
}

void HtmlOutputDev::endString(GfxState* state) {
    if (words_)
        words_->collector().endString(state);
    else
        pageText_.endRun();
}

void HtmlOutputDev::drawChar(GfxState* state, double x, double y, double dx, double dy,
                             double originX, double originY, CharCode code, int nBytes,
                             const Unicode* u, int uLen) {
    // Invisible text (render modes 3 and 7), such as a scanned page's recognised text, is
    // left out of the layout look's lines; the exact look keeps it, as the core's text
    // analysis does.
    if (words_) {
        words_->collector().drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u,
                                     uLen);
        return;
    }
    // The two low bits are both set just for modes 3 and 7: 7 & 3 is 3, while mode 6 gives 2 and
    // is kept.
    if ((state->getRender() & 3) == 3) return;
    pageText_.addCharacter(state, x, y, dx, dy, u, uLen);
}

void HtmlOutputDev::incCharCount(int nChars) {
    if (words_) words_->collector().incCharCount(nChars);
}

void HtmlOutputDev::beginActualText(GfxState* state, const GooString* text) {
    if (words_) words_->collector().beginActualText(state, text);
}

void HtmlOutputDev::endActualText(GfxState* state) {
    if (words_) words_->collector().endActualText(state);
}

void HtmlOutputDev::drawImageMask(GfxState* /*state*/, Object* /*ref*/, Stream* str, int width,
                                  int height, bool /*invert*/, bool /*interpolate*/,
                                  bool inlineImg) {
    // Only an inline image has its data inside the content stream. Other masks are separate
    // streams, and leaving them unread does not disturb parsing.
    if (!inlineImg || !str) return;
    // Skip an inline image's data so the content stream goes on after it.
    str->reset();
    // A mask has one bit per pixel and each row is padded to a whole byte: width 10 and height 4
    // give 4 * 2 = 8 bytes. The 64-bit arithmetic keeps large dimensions from overflowing int.
    std::int64_t count = std::int64_t{height} * ((std::int64_t{width} + 7) / 8);
    for (std::int64_t i = 0; i < count; ++i)
        if (str->getChar() == EOF) break;
    str->close();
}

const std::vector<Failure>& HtmlOutputDev::finish() {
    if (!finished_) {
        // Set before closing, so a repeated call, including the destructor's, returns the same
        // list without writing the end markup twice. The returned reference lives only as long as
        // the device.
        finished_ = true;
        closeFile(indexFile_);
        closeFile(mainFile_);
    }
    return failures_;
}

void HtmlOutputDev::setPageWrittenCallback(std::function<void(int pageNum)> callback) {
    pageWritten_ = std::move(callback);
}

void HtmlOutputDev::setFileWrittenCallback(std::function<void(const std::string& path)> callback) {
    fileWritten_ = std::move(callback);
    // An empty callback leaves the queue untouched, so the waiting paths go to the next callback
    // that is set.
    if (!fileWritten_) return;
    for (const std::string& path : writtenWithoutCallback_) fileWritten_(path);
    // Cleared after the replay so that a later replacement callback does not receive the same
    // paths again.
    writtenWithoutCallback_.clear();
}

// Takes the owning pointer by reference because it also clears the member, which makes a second
// call do nothing.
void HtmlOutputDev::closeFile(std::unique_ptr<HtmlFile>& file) {
    if (!file) return;
    file->write(htmlmarkup::kDocumentEnd);
    // Of the two calls only close() has its result examined, so it decides between recording a
    // failure and reporting the path.
    const Expected<void> closed = file->close();
    noteFailure(closed);
    if (closed) noteWritten(file->path());
    file.reset();
}

void HtmlOutputDev::noteFailure(const Expected<void>& result) {
    if (!result) failures_.push_back(result.failure());
}

void HtmlOutputDev::noteWritten(const std::string& path) {
    if (fileWritten_)
        fileWritten_(path);
    else
        writtenWithoutCallback_.push_back(path);
}

}  // namespace vexo
