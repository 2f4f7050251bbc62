// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/BackgroundRasterizer.h"

#include <GfxFont.h>
#include <GfxState.h>
#include <PDFDoc.h>
#include <Page.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "jobs/backgrounds/GlyphBitmapCache.h"
#include "jobs/backgrounds/PaperCompositing.h"
#include "jobs/backgrounds/ReducedImage.h"
#include "jobs/backgrounds/VisibleImagePart.h"
#include "jobs/setup/CoreSettings.h"

namespace vexo {

namespace {

// The backgrounds' paper: white.
constexpr std::array<unsigned char, 3> kPaper{255, 255, 255};

}  // namespace

// Splash with glyph drawing switchable off. The core's own skip switch would also drop
// Type 3 glyphs, so the glyph call is overridden instead. A glyph that is part of a text
// clip still adds its outline to the clip, unpainted.
class TextlessSplashOutputDev : public SplashOutputDev {
  public:
    using SplashOutputDev::SplashOutputDev;

    // Draws the text whatever the core's settings say.
    void keepText() { keepText_ = true; }

    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode code, int nBytes, const Unicode* u, int uLen) override {
        if (keepText_ || !CoreSettings::skipTextDrawing()) {
            if (!fillFromGlyphCache(state, x - originX, y - originY, code))
                SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u,
                                          uLen);
            return;
        }
        constexpr int kClipOnly = 7;
        const int render = state->getRender();
        if (render < 4) return;  // fill, stroke, invisible: nothing to keep
        state->setRender(kClipOnly);
        SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
        state->setRender(render);
    }

    // Lays the page over its paper, as the core does at a page's end.
    void endPage() override {
        SplashBitmap* bitmap = getBitmap();
        if (!bitmap || !CompositeOverPaper(*bitmap, kPaper)) SplashOutputDev::endPage();
    }

    // Whether the text render mode turned to one that clips (4 to 7) since it was cleared.
    bool textClipped = false;
    void updateRender(GfxState* state) override {
        if (state->getRender() >= 4) textClipped = true;
        SplashOutputDev::updateRender(state);
    }

    // The three calls after which the core looks up the font again before its next glyph.
    void updateFont(GfxState* state) override {
        fontChanged_ = true;
        SplashOutputDev::updateFont(state);
    }
    void restoreState(GfxState* state) override {
        fontChanged_ = true;
        SplashOutputDev::restoreState(state);
    }
    void updateAll(GfxState* state) override {
        fontChanged_ = true;
        SplashOutputDev::updateAll(state);
    }

    // Whether images far larger than they are drawn are averaged down first (ReducedImage),
    // and how many were.
    bool reduceLargeImages = true;
    int imagesReduced = 0;

    // An image stretched far beyond the visible area is drawn from the part that shows; an
    // image with far more pixels than it covers, from its average.
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                   GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                   bool inlineImg) override {
        std::optional<VisibleImage> part;
        if (!maskColors)
            part = ResampleVisiblePart(*state, str, width, height, *colorMap, interpolate);
        if (!part && !maskColors && reduceLargeImages) {
            part = ReduceLargeImage(*state, str, width, height, *colorMap, inlineImg);
            if (part) ++imagesReduced;
        }
        if (!part) {
            SplashOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate,
                                       maskColors, inlineImg);
            return;
        }
        MemStream pixels(part->rgb.data(), 0, static_cast<Goffset>(part->rgb.size()),
                         Object(objNull));
        Object noDecode(objNull);
        GfxImageColorMap rgbMap(8, &noDecode, new GfxDeviceRGBColorSpace());  // takes it
        double whole[6];
        std::copy(state->getCTM(), state->getCTM() + 6, whole);
        const double* m = part->matrix;
        state->setCTM(m[0], m[1], m[2], m[3], m[4], m[5]);
        SplashOutputDev::drawImage(state, ref, &pixels, part->width, part->height, &rgbMap, false,
                                   nullptr, false);
        state->setCTM(whole[0], whole[1], whole[2], whole[3], whole[4], whole[5]);
    }

  private:
    // Fills a glyph of plainly filled text (render mode 0) from the document's glyph cache, as
    // the core would draw it; false leaves every other kind of text to the core.
    bool fillFromGlyphCache(GfxState* state, double x, double y, CharCode code) {
        if (state->getRender() != 0) return false;
        if (fontChanged_) {
            doUpdateFont(state);
            fontChanged_ = false;
        }
        SplashFont* font = getCurrentFont();
        const std::shared_ptr<GfxFont>& gfxFont = state->getFont();
        if (!font || !gfxFont || !gfxFont->getID()) return false;
        if (state->getFillColorSpace()->isNonMarking()) return true;  // the core draws nothing
        glyphs_.fill(*getSplash(), *font, *gfxFont->getID(), x, y, static_cast<int>(code));
        return true;
    }

    bool keepText_ = false;
    bool fontChanged_ = true;
    GlyphBitmapCache glyphs_;
};

// Fonts whose glyphs the background leaves out need not be read for it: while text drawing
// is off, fonts other than Type 3 ones are taken out of a page's resources before the page
// is drawn, so the core does not read and decode their programs again for every page (the
// text pass reads them). Text with no font draws nothing, as it would have. A page that
// turns out to clip with text is drawn again with all its fonts, and its resources (which
// pages may share) keep them from then on.
class UndrawnFonts {
  public:
    UndrawnFonts() = default;
    UndrawnFonts(const UndrawnFonts&) = delete;
    UndrawnFonts& operator=(const UndrawnFonts&) = delete;

    // The document outlives its rasteriser: its pages get all their fonts back, for whatever
    // draws them next.
    ~UndrawnFonts() {
        for (auto& [resources, entry] : resources_)
            if (!entry.whole) resources->set("Font", std::move(entry.fonts));
    }

    // True when the page's resources are left without some of their fonts.
    bool takeOut(Page& page, XRef* xref) {
        Dict* resources = page.getResourceDict();
        if (!resources) return false;
        auto found = resources_.find(resources);
        if (found != resources_.end()) return !found->second.whole;
        Entry& entry = resources_[resources];
        entry.fonts = resources->lookupNF("Font").copy();
        const Object fonts = resources->lookup("Font");
        if (!fonts.isDict()) return false;
        Dict* all = fonts.getDict();
        Object drawn(new Dict(xref));
        for (int i = 0; i < all->getLength(); ++i) {
            const Object font = all->getVal(i);
            if (font.isDict() && font.dictLookup("Subtype").isName("Type3"))
                drawn.getDict()->add(all->getKey(i), all->getValNF(i).copy());
        }
        if (drawn.getDict()->getLength() == all->getLength()) return false;
        resources->set("Font", std::move(drawn));
        entry.whole = false;
        return true;
    }

    // Gives the page's resources all their fonts back, for good.
    void putBack(Page& page) {
        auto found = resources_.find(page.getResourceDict());
        if (found == resources_.end() || found->second.whole) return;
        found->first->set("Font", found->second.fonts.copy());
        found->second.whole = true;
    }

  private:
    struct Entry {
        Object fonts;  // the resources' own entry, as it was
        bool whole = true;
    };
    std::map<Dict*, Entry> resources_;
};

BackgroundRasterizer::BackgroundRasterizer(PDFDoc& doc, RasterizerChoices choices)
    : doc_(doc), withText_(choices.withText), fontPrograms_(doc.getXRef()) {
    SplashColor paper = {kPaper[0], kPaper[1], kPaper[2]};
    device_ = std::make_unique<TextlessSplashOutputDev>(splashModeRGB8, 1, false, paper, true);
    if (choices.withText) device_->keepText();
    device_->reduceLargeImages = choices.reduceLargeImages;
    undrawnFonts_ = std::make_unique<UndrawnFonts>();
    device_->setFontAntialias(true);
    device_->setVectorAntialias(true);
    device_->startDoc(&doc_);
}

BackgroundRasterizer::~BackgroundRasterizer() = default;

namespace {

// The crop box's extent across and down the page as shown, in points: turned by the page's
// rotation.
struct PagePoints {
    double across;
    double down;
};

PagePoints shownPoints(PDFDoc& doc, int page) {
    PagePoints points{doc.getPageCropWidth(page), doc.getPageCropHeight(page)};
    if (doc.getPageRotate(page) % 180 != 0) std::swap(points.across, points.down);
    return points;
}

}  // namespace

std::optional<PagePixels> BackgroundRasterizer::pageSize(int page, Resolution resolution) {
    if (page < 1 || page > doc_.getNumPages() || !doc_.getPage(page)) return std::nullopt;
    const PagePoints points = shownPoints(doc_, page);
    // As the rasteriser sizes its bitmap: rounded, at least one pixel.
    auto pixels = [](double v) {
        if (!(v < 2e9)) return 0;  // also NaN
        return std::max(1, static_cast<int>(v + 0.5));
    };
    PagePixels size{pixels(points.across * resolution.horizontal / 72),
                    pixels(points.down * resolution.vertical / 72)};
    if (size.width == 0 || size.height == 0) return std::nullopt;
    return size;
}

void BackgroundRasterizer::display(int page, const std::function<void()>& draw) {
    Page* const thePage = doc_.getPage(page);
    const bool withoutFonts = !withText_ && CoreSettings::skipTextDrawing() &&
                              undrawnFonts_->takeOut(*thePage, doc_.getXRef());
    if (!withoutFonts) fontPrograms_.holdForPage(*thePage);
    device_->textClipped = false;
    draw();
    if (withoutFonts && device_->textClipped) {
        undrawnFonts_->putBack(*thePage);
        fontPrograms_.holdForPage(*thePage);
        draw();
    }
}

std::optional<Resolution> BackgroundRasterizer::fittedResolution(int page, double dpi,
                                                                 int density) {
    if (page < 1 || page > doc_.getNumPages() || !doc_.getPage(page)) return std::nullopt;
    const PagePoints points = shownPoints(doc_, page);
    // The HTML page's size: the page at dpi, cut to whole pixels, computed as the core
    // computes the size it gives the HTML device.
    const double across = std::trunc(dpi / 72 * points.across);
    const double down = std::trunc(dpi / 72 * points.down);
    Resolution resolution{dpi * density, dpi * density};
    if (across >= 1 && across < 2e9 && points.across > 0)
        resolution.horizontal = density * across * 72 / points.across;
    if (down >= 1 && down < 2e9 && points.down > 0)
        resolution.vertical = density * down * 72 / points.down;
    return resolution;
}

SplashBitmap* BackgroundRasterizer::render(int page, Resolution resolution) {
    if (page < 1 || page > doc_.getNumPages() || !doc_.getPage(page)) return nullptr;
    display(page, [&] {
        doc_.displayPage(device_.get(), page, resolution.horizontal, resolution.vertical, 0, false,
                         true, false);
    });
    return device_->getBitmap();
}

std::optional<RgbRows> BackgroundRasterizer::renderRows(int page, Resolution resolution,
                                                        const PagePixels& size, int top,
                                                        int height) {
    if (top == 0 && height == size.height)
        return rowsOf(render(page, resolution), size.width, height);
    if (page < 1 || page > doc_.getNumPages() || !doc_.getPage(page)) return std::nullopt;
    display(page, [&] {
        doc_.displayPageSlice(device_.get(), page, resolution.horizontal, resolution.vertical, 0,
                              false, true, false, 0, top, size.width, height);
    });
    return rowsOf(device_->getBitmap(), size.width, height);
}

int BackgroundRasterizer::imagesReduced() const { return device_->imagesReduced; }

std::optional<RgbRows> BackgroundRasterizer::rowsOf(SplashBitmap* bitmap, int width, int height) {
    if (!bitmap || bitmap->getMode() != splashModeRGB8 || !bitmap->getDataPtr() ||
        bitmap->getWidth() != width || bitmap->getHeight() != height || bitmap->getRowSize() <= 0)
        return std::nullopt;
    return RgbRows{width, height, bitmap->getDataPtr(),
                   static_cast<std::size_t>(bitmap->getRowSize())};
}

}  // namespace vexo
