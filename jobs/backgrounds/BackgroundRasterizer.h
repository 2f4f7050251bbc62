// SPDX-License-Identifier: GPL-3.0-or-later
// The page rasteriser for backgrounds: the core's Splash rasteriser (8-bit RGB, rows padded
// to one byte, white paper, top row first, anti-aliased). While the core's settings skip
// text drawing, glyphs drawn from font data are left out, and the fonts they come from are
// not even read, unless the rasteriser is made to draw the text (the exact look); Type 3
// glyphs, which are drawing procedures of their own, are always drawn; text it does draw
// comes from glyph bitmaps kept for the document (GlyphBitmapCache). Images far larger
// than they are drawn are averaged down before they are drawn (ReducedImage). One
// rasteriser serves one thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/HeldFontPrograms.h"
#include "imaging/RgbImage.h"

class PDFDoc;
class SplashBitmap;

namespace vexo {

class TextlessSplashOutputDev;
class UndrawnFonts;

struct PagePixels {
    int width = 0;
    int height = 0;
};

// Dots per inch across and down the rendered page.
struct Resolution {
    double horizontal = 100;
    double vertical = 100;
};

struct RasterizerChoices {
    bool withText = false;  // draw the text whatever the core's settings say (the exact look)
    // False draws every image at its full size (for measuring the difference it makes).
    bool reduceLargeImages = true;
};

class BackgroundRasterizer {
  public:
    explicit BackgroundRasterizer(PDFDoc& doc, RasterizerChoices choices = {});
    ~BackgroundRasterizer();
    BackgroundRasterizer(const BackgroundRasterizer&) = delete;
    BackgroundRasterizer& operator=(const BackgroundRasterizer&) = delete;

    // The size of a page's background at a resolution (its crop box, turned by its
    // rotation); empty for a page the document cannot give.
    std::optional<PagePixels> pageSize(int page, Resolution resolution);

    // The resolution that renders a page at exactly `density` times the whole pixels the
    // HTML page gives it at dpi (the page's size at dpi, cut to whole pixels), so the image
    // needs no scaling to cover the page. Just density times dpi for a page narrower or lower
    // than a pixel; empty for a page the document cannot give.
    std::optional<Resolution> fittedResolution(int page, double dpi, int density);

    // Renders a whole page (1-based), cropped, rotation 0; null for a page the document
    // cannot give. The bitmap stays valid until the next render.
    SplashBitmap* render(int page, Resolution resolution);
    SplashBitmap* render(int page, double dpi) { return render(page, {dpi, dpi}); }

    // Renders rows top..top+height-1 of the page at full width. Empty when the rasteriser
    // could not make them; the rows stay valid until the next render.
    std::optional<RgbRows> renderRows(int page, Resolution resolution, const PagePixels& size,
                                      int top, int height);

    // How many images were drawn from their average so far.
    int imagesReduced() const;

    // The rows of a rendered bitmap when it has the expected size and mode.
    static std::optional<RgbRows> rowsOf(SplashBitmap* bitmap, int width, int height);

  private:
    // Draws the page with draw(), without the fonts it does not draw with when it can.
    void display(int page, const std::function<void()>& draw);

    PDFDoc& doc_;
    bool withText_ = false;
    std::unique_ptr<TextlessSplashOutputDev> device_;
    std::unique_ptr<UndrawnFonts> undrawnFonts_;
    HeldFontPrograms fontPrograms_;  // for the fonts it draws with
};

}  // namespace vexo
