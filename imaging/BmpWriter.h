// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmap (BMP): uncompressed, 24 bits per pixel, rows bottom first.
#pragma once

#include <cstdio>
#include <memory>

#include "imaging/ImageRowWriter.h"
#include "imaging/RgbImage.h"

namespace vexo {

// Rows arriving top first are placed bottom first by seeking: the stream must be a file.
std::unique_ptr<ImageRowWriter> MakeBmpRowWriter();

// False when the image does not fit the format or the stream could not be written.
bool WriteBmp(const RgbImage& image, std::FILE* out);

}  // namespace vexo
