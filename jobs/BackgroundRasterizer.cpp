#include "jobs/BackgroundRasterizer.h"

#include <GfxState.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>

#include "jobs/CoreSettings.h"

namespace vexo {

// Splash with glyph drawing switchable off. The core's own skip switch would also drop
// Type 3 glyphs, so the glyph call is overridden instead. A glyph that is part of a text
// clip still adds its outline to the clip, unpainted.
class TextlessSplashOutputDev : public SplashOutputDev {
  public:
    using SplashOutputDev::SplashOutputDev;

    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode code, int nBytes, const Unicode* u, int uLen) override {
        if (!CoreSettings::skipTextDrawing()) {
            SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
            return;
        }
        constexpr int kClipOnly = 7;
        const int render = state->getRender();
        if (render < 4) return;  // fill, stroke, invisible: nothing to keep
        state->setRender(kClipOnly);
        SplashOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
        state->setRender(render);
    }
};

BackgroundRasterizer::BackgroundRasterizer(PDFDoc& doc) : doc_(doc) {
    SplashColor paper = {255, 255, 255};
    device_ = std::make_unique<TextlessSplashOutputDev>(splashModeRGB8, 1, false, paper, true);
    device_->setFontAntialias(true);
    device_->setVectorAntialias(true);
    device_->startDoc(&doc_);
}

BackgroundRasterizer::~BackgroundRasterizer() = default;

SplashBitmap* BackgroundRasterizer::render(int page, double dpi) {
    if (page < 1 || page > doc_.getNumPages()) return nullptr;
    doc_.displayPage(device_.get(), page, dpi, dpi, 0, false, true, false);
    return device_->getBitmap();
}

}  // namespace vexo
