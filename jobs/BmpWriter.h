// Windows bitmap (BMP): uncompressed, 24 bits per pixel, rows bottom first.
#pragma once

#include <cstdio>

#include "jobs/RgbImage.h"

namespace vexo {

// False when the image does not fit the format or the stream could not be written.
bool WriteBmp(const RgbImage& image, std::FILE* out);

}  // namespace vexo
