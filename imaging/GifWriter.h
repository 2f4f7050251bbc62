// SPDX-License-Identifier: GPL-3.0-or-later
// GIF through giflib: 8 bits per pixel on the fixed general palette, nearest colour,
// no dithering, LZW compressed.
#pragma once

#include <cstdio>
#include <memory>

#include "imaging/ImageRowWriter.h"
#include "imaging/RgbImage.h"

namespace vexo {

std::unique_ptr<ImageRowWriter> MakeGifRowWriter();

bool WriteGif(const RgbImage& image, std::FILE* out);

}  // namespace vexo
