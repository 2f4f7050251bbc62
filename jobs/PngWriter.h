// PNG through libpng: 24-bit colour, 8 bits per sample.
#pragma once

#include <cstdio>

#include "jobs/RgbImage.h"

// Encoder choices (the defaults are picked from the background benchmark).
struct PngSettings {
    int compressionLevel = 6;      // zlib level 0..9
    int strategy = 0;              // zlib strategy (Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, ...)
    int filters = 0x08;            // PNG_FILTER_* flags
    bool libraryDefaults = false;  // true: leave libpng's own choices (for comparison)
};

// The settings backgrounds are written with.
PngSettings BackgroundPngSettings();

bool WritePng(const RgbImage& image, const PngSettings& settings, std::FILE* out);
