// The page rasteriser for backgrounds: the core's Splash rasteriser (8-bit RGB, rows padded
// to one byte, white paper, top row first, anti-aliased). While the core's settings skip
// text drawing, glyphs drawn from font data are left out; Type 3 glyphs, which are drawing
// procedures of their own, are still drawn.
#pragma once

#include <memory>

class PDFDoc;
class SplashBitmap;

namespace vexo {

class TextlessSplashOutputDev;

class BackgroundRasterizer {
  public:
    explicit BackgroundRasterizer(PDFDoc& doc);
    ~BackgroundRasterizer();
    BackgroundRasterizer(const BackgroundRasterizer&) = delete;
    BackgroundRasterizer& operator=(const BackgroundRasterizer&) = delete;

    // Renders a page (1-based) at dpi, cropped, rotation 0; null for a page the document
    // lacks. The bitmap stays valid until the next render; it is the only one held.
    SplashBitmap* render(int page, double dpi);

  private:
    PDFDoc& doc_;
    std::unique_ptr<TextlessSplashOutputDev> device_;
};

}  // namespace vexo
