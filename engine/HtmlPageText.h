// SPDX-License-Identifier: GPL-3.0-or-later
// The text of one page as runs: built from the core's drawing callbacks, encoded, and
// joined into lines before the page is written. One collector serves a whole document.
#pragma once

#include <CharTypes.h>

#include <optional>
#include <vector>

#include "engine/HtmlDeviceSettings.h"
#include "engine/HtmlStyleTable.h"
#include "engine/HtmlTextRun.h"

class GfxState;

namespace vexo {

class HtmlPageText {
  public:
    // Recomputes the current font size from the state (with the Type 3 size rule).
    void updateFontSize(const GfxState* state);
    // Starts a new current run at the current text position.
    void beginRun(const GfxState* state);
    // Adds the Unicode values of one visible glyph drawn at (x, y) with advance (dx, dy),
    // all in user space. A space ends the current run and starts a new one.
    void addCharacter(const GfxState* state, double x, double y, double dx, double dy,
                      const Unicode* u, int uLen);
    // Closes the current run: appended to the list when it has codes, dropped otherwise.
    void endRun();

    // Discards the runs of the previous page; resets the styles except in single-document
    // mode, where class numbers continue over the document.
    void resetPage(HtmlOutputMode mode);
    // Fills markup and plain text of every run from its codes.
    void encodeRuns();
    // Joins each run into the line directly before it when they sit side by side.
    void mergeRuns();

    // Appends a prepared run at the tail of the list (its class must be in the table).
    void appendRun(HtmlTextRun run);

    double fontSize() const { return fontSize_; }
    const std::vector<HtmlTextRun>& runs() const { return runs_; }
    const HtmlStyleTable& styles() const { return styles_; }
    HtmlStyleTable& styles() { return styles_; }
    // The first class number that belongs to the current page.
    int styleBase() const { return styleBase_; }

    void setPageSize(int width, int height);
    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }

  private:
    // Makes a new, empty current run at the state's text position with the current font.
    void startRun(const GfxState* state);
    void mergeInto(HtmlTextRun& line, const HtmlTextRun& run, double gap, double height,
                   int previousClass);

    double fontSize_ = 0;
    std::optional<HtmlTextRun> current_;
    std::vector<HtmlTextRun> runs_;
    HtmlStyleTable styles_;
    int styleBase_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
};

}  // namespace vexo
