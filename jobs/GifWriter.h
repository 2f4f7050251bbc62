// GIF through giflib: 8 bits per pixel on the fixed general palette, nearest colour,
// no dithering, LZW compressed.
#pragma once

#include <cstdio>

#include "jobs/RgbImage.h"

namespace vexo {

bool WriteGif(const RgbImage& image, std::FILE* out);

}  // namespace vexo
