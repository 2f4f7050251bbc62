// PNG through libpng: 24-bit colour, 8 bits per sample.
#pragma once

#include <cstdio>

#include "jobs/RgbImage.h"

namespace vexo {

// Encoder choices; BackgroundPngSettings() gives the ones backgrounds use.
struct PngSettings {
    int compressionLevel = 0;      // zlib level 0..9
    int strategy = 0;              // zlib strategy (Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...)
    int filters = 0;               // PNG_FILTER_* flags
    bool libraryDefaults = false;  // true: leave libpng's own choices (for comparison)
};

// The settings backgrounds are written with: zlib level 4 with the "up" row filter.
// Measured on rendered pages, its files are no larger than libpng's default settings give,
// at well under half their time.
PngSettings BackgroundPngSettings();

bool WritePng(const RgbImage& image, const PngSettings& settings, std::FILE* out);

}  // namespace vexo
