// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlPageText.h"

#include <GfxFont.h>
#include <GfxState.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/SafeConversion.h"
#include "engine/TextEncoding.h"

namespace vexo {

namespace {

// Type 3 fonts carry their own glyph space: scale by the width of their "m" against a
// normal em, and by the font matrix's aspect ratio.
double type3FontSize(double fontSize, Gfx8BitFont& font) {
    if (char** encoding = font.getEncoding()) {
        for (int code = 0; code < 256; ++code) {
            const char* glyphName = encoding[code];
            if (glyphName && std::strcmp(glyphName, "m") == 0) {
                double width = font.getWidth(static_cast<unsigned char>(code));
                // An "m" of width 0.9 scales the size by 1.5. A zero width is ignored, as it would
                // reduce the size to nothing.
                if (width != 0) fontSize *= width / 0.6;
                break;
            }
        }
    }
    const double* matrix = font.getFontMatrix();
    // The absolute value matters for glyph spaces with a flipped axis: 0.001 and -0.001 give a
    // factor of 1, not -1. A zero first entry skips the division.
    if (matrix[0] != 0) fontSize *= std::fabs(matrix[3] / matrix[0]);
    return fontSize;
}

}  // namespace

void HtmlPageText::updateFontSize(const GfxState* state) {
    // The size is kept in fontSize_ for the runs started later, so this must run on a font change
    // before the next text.
    fontSize_ = state->getTransformedFontSize();
    const std::shared_ptr<GfxFont>& font = state->getFont();
    // The type test also justifies the cast: in the core, Type 3 fonts are 8-bit fonts.
    if (font && font->getType() == fontType3)
        fontSize_ = type3FontSize(fontSize_, static_cast<Gfx8BitFont&>(*font));
}

void HtmlPageText::beginRun(const GfxState* state) {
    endRun();  // a run left open keeps its text
    startRun(state);
}

void HtmlPageText::startRun(const GfxState* state) {
    double x, y;
    state->transform(state->getCurX(), state->getCurY(), &x, &y);
    HtmlTextRun run;
    GfxRGB colour;
    state->getFillRGB(&colour);
    const std::shared_ptr<GfxFont>& font = state->getFont();
    if (font) {
        // Device y grows downwards, so the ascent is subtracted and a negative descent moves the
        // bottom below the baseline. With y 100, size 10, ascent 0.75 and descent -0.25 the run
        // spans 92.5 to 102.5.
        run.top = y - font->getAscent() * fontSize_;
        run.bottom = y - font->getDescent() * fontSize_;
        const std::optional<std::string>& name = font->getName();
        HtmlFontStyle style(name ? *name : htmlDeviceSettings().defaultFamily,
                            truncToInt(fontSize_ - 1), 0, colour);
        run.styleClass = styles_.addStyle(style);
    } else {
        run.top = y - 0.95 * fontSize_;
        run.bottom = y + 0.35 * fontSize_;
        // Class 0 must exist: give an empty table a plain style first.
        if (styles_.empty())
            styles_.addStyle(HtmlFontStyle(std::nullopt, truncToInt(fontSize_ - 1), 0, colour));
        run.styleClass = 0;
    }
    // A run without height could never be joined, because mergeRuns() measures both overlap and
    // gap against the height. One unit is the minimum.
    if (run.top == run.bottom) {
        run.top = y;
        run.bottom = y + 1;
    }
    current_.emplace(std::move(run));
}

void HtmlPageText::addCharacter(const GfxState* state, double x, double y, double dx, double dy,
                                const Unicode* u, int uLen) {
    if (!u || uLen <= 0) return;
    double x0, y0;
    state->transform(x, y, &x0, &y0);
    // Word spacing stays in the width, character spacing does not.
    double charSpacing = state->getCharSpace() * state->getHorizScaling();
    double tx, ty;
    // Character spacing is a text-space amount, so it is brought into user space before being
    // subtracted from the advance.
    state->textTransformDelta(charSpacing, 0, &tx, &ty);
    double width, heightUnused;
    state->transformDelta(dx - tx, dy - ty, &width, &heightUnused);
    // A glyph standing for several codes shares its width equally: a ligature 12 wide with two
    // codes gives 6 each, the second starting 6 further right.
    width /= uLen;
    for (int i = 0; i < uLen; ++i) {
        // The space itself is not stored; mergeInto() puts one back when the gap between the runs
        // is wide enough. Repeated spaces leave no trace, since endRun() drops empty runs.
        if (u[i] == 0x20) {
            endRun();
            startRun(state);
            continue;
        }
        if (!current_) startRun(state);
        current_->addCode(u[i], x0 + i * width, width);
    }
}

void HtmlPageText::endRun() {
    if (current_ && !current_->codes.empty()) runs_.push_back(std::move(*current_));
    // Moving out of the optional leaves it engaged, so the reset is what marks that no run is
    // open.
    current_.reset();
}

void HtmlPageText::resetPage(HtmlOutputMode mode) {
    current_.reset();
    runs_.clear();
    if (mode == HtmlOutputMode::SingleDocument) {
        // Class numbers already used stay valid for earlier pages. If those pages took classes 0
        // to 3, this page's style rules start at 4.
        styleBase_ = styles_.size();
    } else {
        styles_.clear();
        styleBase_ = 0;
    }
}

void HtmlPageText::encodeRuns() {
    // Without a map for the configured encoding every run's text stays empty.
    const UnicodeMap* map = currentTextEncodingMap();
    for (HtmlTextRun& run : runs_) {
        run.markup = map ? escapeAndEncode(run.codes.data(), run.codes.size(), map) : "";
        // Both texts start equal. They part in mergeInto(), which adds span tags to the markup
        // only, so the plain text can serve for counting characters.
        run.plainText = run.markup;
    }
}

// One forward pass in drawing order: each run is compared with the last line alone, so runs drawn
// apart in time are not joined even when they are neighbours on the page.
void HtmlPageText::mergeRuns() {
    if (runs_.empty()) return;
    std::vector<HtmlTextRun> lines;
    lines.reserve(runs_.size());
    lines.push_back(std::move(runs_.front()));
    // The last run's own class is tracked separately, because mergeInto() replaces the line's
    // class with a letter-spaced one.
    int previousClass = lines.back().styleClass;
    for (std::size_t i = 1; i < runs_.size(); ++i) {
        HtmlTextRun& run = runs_[i];
        HtmlTextRun& line = lines.back();
        double height = line.bottom - line.top;
        double gap = run.left - line.right;
        double overlap = 0;
        if (line.top <= run.top && line.bottom >= run.top)
            overlap = line.bottom - run.top;
        else if (line.top <= run.bottom && line.bottom >= run.bottom)
            overlap = run.bottom - line.top;
        // For a line from 100 to 110 ending at x 50, a run with top 102 and left 53 joins: overlap
        // 8 exceeds 5 and gap 3 lies between -5 and 10. At left 61 the gap of 11 starts a new
        // line.
        if (overlap > 0.5 * height && -0.5 * height < gap && gap < height) {
            mergeInto(line, run, gap, height, previousClass);
            previousClass = run.styleClass;
        } else {
            previousClass = run.styleClass;
            lines.push_back(std::move(run));
        }
    }
    runs_ = std::move(lines);
}

void HtmlPageText::mergeInto(HtmlTextRun& line, const HtmlTextRun& run, double gap, double height,
                             int previousClass) {
    // Measured from the line's start to the new run's end, so the spacing below covers the whole
    // joined line.
    double width = run.right - line.left;
    // A gap above a tenth of the height counts as a word break: for height 10, a gap of 3 adds a
    // space and 0.5 does not.
    if (gap > 0.1 * height) {
        line.markup += ' ';
        line.plainText += ' ';
    }
    line.plainText += run.plainText;
    // A copy: adding a style below may move the table's records.
    HtmlFontStyle previous = styles_.style(previousClass);
    const HtmlFontStyle& own = styles_.style(run.styleClass);
    if (previous.size() != own.size() || !(previous.colour() == own.colour())) {
        // Closes the open span before starting the next. pageBody() writes the first opening and
        // the last closing tag, so the tags stay balanced.
        line.markup += "</span><span class=\"ft";
        line.markup += std::to_string(run.styleClass);
        line.markup += "\">";
    }
    line.markup += run.markup;
    // Spread the line's width over its characters; a divisor of 0 or an infinite or
    // undefined quotient stores no spacing.
    double n = static_cast<double>(line.plainText.size());
    // Size 12 gives 7.5, cut to 7. With 12 characters the divisor is 7 * 10 = 70, so a width of
    // 140 yields a spacing of 2. Two characters make the divisor 0.
    double t = std::trunc(static_cast<std::uint32_t>(previous.size()) / 1.5 - 0.5);
    double divisor = t * (n - 2);
    double spacing = divisor != 0 ? width / divisor : 0;
    if (!std::isfinite(spacing)) spacing = 0;
    line.styleClass = styles_.addStyle(previous.withLetterSpacing(spacing));
    // The left and top edges stay those of the first run; only the right and bottom edges grow.
    line.right = std::max(line.right, run.right);
    line.bottom = std::max(line.bottom, run.bottom);
}

// Bypasses the current run: one still open is listed after this run when it closes.
void HtmlPageText::appendRun(HtmlTextRun run) { runs_.push_back(std::move(run)); }

void HtmlPageText::setPageSize(int width, int height) {
    pageWidth_ = width;
    pageHeight_ = height;
}

}  // namespace vexo
