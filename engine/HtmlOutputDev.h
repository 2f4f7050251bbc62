// SPDX-License-Identifier: GPL-3.0-or-later
// The output device the PDF core draws into: collects each page's text and writes the HTML
// files of the configured layout, each page as positioned lines over a background image, or
// in the exact look as invisible words over a background that shows the text.
#pragma once

#include <OutputDev.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/HtmlDeviceSettings.h"
#include "engine/HtmlMetaField.h"
#include "engine/HtmlPageText.h"
#include "engine/HtmlPageWriter.h"
#include "engine/PageWords.h"
#include "platform/Failure.h"

namespace vexo {

class HtmlFile;

class HtmlOutputDev : public OutputDev {
  public:
    HtmlOutputDev(const std::string& outputPrefix, const std::string& title,
                  const std::optional<std::string>& author,
                  const std::optional<std::string>& keywords,
                  const std::optional<std::string>& subject, const std::optional<std::string>& date,
                  const std::string& imageExtension, int firstPage);
    ~HtmlOutputDev() override;  // finishes and closes (calls finish() if not yet done)

    HtmlOutputDev(const HtmlOutputDev&) = delete;
    HtmlOutputDev& operator=(const HtmlOutputDev&) = delete;

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return false; }
    // The exact look's word analysis counts the characters of all text, shown or not.
    bool needCharCount() override { return words_ != nullptr; }

    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    void endPage() override;

    void restoreState(GfxState* state) override;
    void updateFont(GfxState* state) override;
    void beginString(GfxState* state, const GooString* s) override;
    void endString(GfxState* state) override;
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode code, int nBytes, const Unicode* u, int uLen) override;
    void incCharCount(int nChars) override;
    void beginActualText(GfxState* state, const GooString* text) override;
    void endActualText(GfxState* state) override;

    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height,
                       bool invert, bool interpolate, bool inlineImg) override;

    // True when construction opened what the output mode needs.
    bool isReady() const { return ready_; }

    // Writes the closing markup, closes every open file and returns every file that could
    // not be created or written during the device's life (page files included), in the
    // order they failed. Idempotent.
    [[nodiscard]] const std::vector<Failure>& finish();

    // Called after each page is written (for progress display); may be empty.
    void setPageWrittenCallback(std::function<void(int pageNum)> callback);
    // Called with the path of each file once it is complete in its final place; may be empty.
    // It is called at once for the files written before it was set (the frameset).
    void setFileWrittenCallback(std::function<void(const std::string& path)> callback);

  private:
    void writeFrameset(int firstPage);
    bool openIndex();
    bool openMainDocument();
    // The document head's TITLE, charset META and meta fields.
    std::string documentHeadFields() const;
    void closeFile(std::unique_ptr<HtmlFile>& file);
    void noteFailure(const Expected<void>& result);
    void noteWritten(const std::string& path);

    std::string outputPrefix_;
    std::string title_;
    std::vector<HtmlMetaField> metaFields_;
    HtmlOutputMode mode_;
    std::unique_ptr<HtmlFile> indexFile_;
    std::unique_ptr<HtmlFile> mainFile_;
    HtmlPageText pageText_;
    // The exact look's words, fed the same callbacks; null in the layout look.
    std::unique_ptr<PageWords> words_;
    HtmlPageWriter pageWriter_;
    int pageNumber_ = 0;
    bool ready_ = false;
    bool finished_ = false;
    std::vector<Failure> failures_;
    std::function<void(int)> pageWritten_;
    std::function<void(const std::string&)> fileWritten_;
    std::vector<std::string> writtenWithoutCallback_;
};

}  // namespace vexo
