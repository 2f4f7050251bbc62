// SPDX-License-Identifier: GPL-3.0-or-later
// Makes one page's background file: renders the page without its text (with it in the exact
// look) and encodes it straight from memory into its final file. A page whose bitmap would exceed the band size
// is rendered and encoded in horizontal bands, so memory stays bounded whatever its size.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "jobs/backgrounds/BackgroundRasterizer.h"
#include "jobs/backgrounds/FlatPageCache.h"
#include "jobs/backgrounds/ImageEncoding.h"

class PDFDoc;

namespace vexo {

// Why a page got no background: the image file it should have had and the reason (for the
// user), with the page's number.
struct BackgroundFailure : Failure {
    int page = 0;
};

// How backgrounds are drawn besides their format.
struct PageDrawing {
    bool withText = false;  // the exact look: the text drawn too
    // Image pixels per HTML page pixel. Backgrounds of the exact look and of a density
    // other than 1 are rendered at exactly density times the HTML page's size, so the
    // browser shows them unscaled; the layout look at density 1 keeps the page's own
    // rendering size (which may be a pixel larger than the HTML page).
    int density = 1;
};

// The most bytes of a rendered band: larger pages are rendered in bands of this size.
inline constexpr std::size_t kDefaultBandBytes = std::size_t{48} << 20;

class PageBackgroundWriter {
  public:
    // One per rendering thread, on a document that thread alone uses.
    PageBackgroundWriter(PDFDoc& doc, const ImageOptions& options, FlatPageCache& flatPages,
                         std::size_t bandBytes = kDefaultBandBytes,
                         const PageDrawing& drawing = {});

    // Writes page's background, for an HTML page at dpi, at path. onBand is told after each
    // band of a banded page.
    Expected<void> write(int page, double dpi, const std::string& path,
                         const std::function<void()>& onBand = {});

  private:
    Expected<void> writeWhole(const RgbRows& rows, const std::string& path);
    // Pages with their text (black type, mostly) go into grey PNG files when colourless.
    ImageStorage storage() const { return {drawing_.withText}; }
    Expected<void> writeBanded(int page, Resolution resolution, const PagePixels& size,
                               int bandRows, const std::string& path,
                               const std::function<void()>& onBand);

    BackgroundRasterizer rasterizer_;
    PageDrawing drawing_;
    ImageOptions options_;
    FlatPageCache& flatPages_;
    std::size_t bandBytes_;
};

}  // namespace vexo
