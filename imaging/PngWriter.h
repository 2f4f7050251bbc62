// SPDX-License-Identifier: GPL-3.0-or-later
// PNG: 24-bit colour, 8 bits per sample (8-bit grey, when asked for, for a whole image whose
// pixels are all grey). A page that arrives whole is filtered and compressed in one piece by
// libdeflate; one that arrives in bands goes row by row through libpng with zlib.
#pragma once

#include <cstdio>
#include <memory>

#include "imaging/ImageRowWriter.h"
#include "imaging/RgbImage.h"

namespace vexo {

// Encoder choices; BackgroundPngSettings() gives the ones backgrounds use.
struct PngSettings {
    int compressionLevel = 0;      // zlib level 0..9 (libpng, banded images)
    int strategy = 0;              // zlib strategy (Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...)
    int filters = 0;               // PNG_FILTER_* flags (libpng, banded images)
    bool libraryDefaults = false;  // true: leave libpng's own choices (for comparison)
    int deflateLevel = 0;          // libdeflate level 1..12 for whole images; 0: libpng only
    // A whole image without colour is written as grey: a third of the data to compress.
    bool grayWhenColourless = false;
};

// The settings backgrounds are written with: every row "up" filtered; whole pages through
// libdeflate, banded pages through libpng at zlib level 4. Chosen by the background
// benchmark: files within a few percent of libpng at level 4, in well under half its time.
PngSettings BackgroundPngSettings(bool grayWhenColourless = false);

std::unique_ptr<ImageRowWriter> MakePngRowWriter(const PngSettings& settings);

bool WritePng(const RgbImage& image, const PngSettings& settings, std::FILE* out);

}  // namespace vexo
