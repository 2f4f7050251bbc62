// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a stretched image that shows on the page. The rasteriser scales an image to
// its whole size on the device before clipping it, so an image stretched far beyond the
// page (a slide's tiny background picture, say) costs seconds and hundreds of megabytes, or
// is left out when that size cannot be allocated. Such an image is instead resampled, the
// way the rasteriser would (nearest pixel, or bilinear when the image asks to be smoothed),
// over the visible part alone at about device resolution, and that part drawn in its place.
#pragma once

#include <optional>
#include <vector>

class GfxImageColorMap;
class GfxState;
class Stream;

namespace vexo {

struct VisibleImage {
    int width = 0;
    int height = 0;
    std::vector<char> rgb;  // 8-bit RGB, rows top first
    double matrix[6] = {};  // draws it where it lay in the whole image
};

// The visible part of a width x height image drawn with the state's matrix and clip; empty
// when the image does not reach far beyond the visible area (it is drawn as it is), or when
// its samples cannot be read.
std::optional<VisibleImage> ResampleVisiblePart(const GfxState& state, Stream* stream, int width,
                                                int height, GfxImageColorMap& colorMap,
                                                bool smooth);

}  // namespace vexo
