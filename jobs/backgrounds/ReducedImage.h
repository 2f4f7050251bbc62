// SPDX-License-Identifier: GPL-3.0-or-later
// An image with far more pixels than the device pixels it is drawn on (a photograph of tens of
// megapixels shown a few inches wide) is averaged down to between four and eight times its
// size on the device before the rasteriser sees it. The rasteriser
// would convert the colour of every source pixel and then average them down itself; here
// the colours are converted only for the pixels left, and a JPEG is decoded at a reduced
// scale to begin with. The result differs from the full rendering only by rounding, and by
// where a colour conversion is not linear (the average of converted colours against the
// converted colour of the average).
#pragma once

#include <optional>

#include "jobs/backgrounds/VisibleImagePart.h"

class GfxImageColorMap;
class GfxState;
class Stream;

namespace vexo {

// The image averaged down, drawn with the state's matrix as it is; empty when the image is
// not far larger than it is drawn, is of a kind not handled here (an inline image, more
// than 8 bits per sample, several samples of fewer than 8 bits), or cannot be read.
std::optional<VisibleImage> ReduceLargeImage(const GfxState& state, Stream* stream, int width,
                                             int height, GfxImageColorMap& colorMap,
                                             bool inlineImage);

}  // namespace vexo
