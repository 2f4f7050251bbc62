// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes a JPEG held in memory at a reduced scale, with libjpeg's scaled decoding (1/2, 1/4
// or 1/8: each output pixel stands for the average of the block of pixels it replaces), for
// an image far larger than the pixels it is drawn on: most of the decoding is skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace vexo {

struct ScaledJpeg {
    int fullWidth = 0;  // the image's own size
    int fullHeight = 0;
    int width = 0;  // the size decoded
    int height = 0;
    int components = 0;                  // 1 gray, 3 RGB
    std::vector<unsigned char> samples;  // rows top first, without padding
};

// The JPEG at the smallest of its full, half, quarter and eighth sizes that is still at
// least minWidth x minHeight. None when it is not a gray or colour (YCbCr or RGB) JPEG, or
// when libjpeg finds anything wrong with it, even what it would only warn about.
std::optional<ScaledJpeg> DecodeJpegAtLeast(const unsigned char* data, std::size_t size,
                                            int minWidth, int minHeight);

}  // namespace vexo
