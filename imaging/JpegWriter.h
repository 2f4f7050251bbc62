// SPDX-License-Identifier: GPL-3.0-or-later
// Baseline JPEG through libjpeg, in colour or as one gray component.
#pragma once

#include <cstdio>
#include <memory>

#include "imaging/ImageRowWriter.h"
#include "imaging/RgbImage.h"

namespace vexo {

struct JpegSettings {
    int quality = 75;   // 1..100; libjpeg clamps other values
    bool gray = false;  // one component, gray = (306 R + 601 G + 117 B) / 1024
    // Encoder choices, picked from the background benchmark: optimised Huffman tables
    // (still baseline) halve flat pages for a little time; the accurate DCT costs no more.
    bool optimizeCoding = true;
    bool fastDct = false;
};

std::unique_ptr<ImageRowWriter> MakeJpegRowWriter(const JpegSettings& settings);

bool WriteJpeg(const RgbImage& image, const JpegSettings& settings, std::FILE* out);

// The gray value of an RGB pixel (BT.601 weights, rounded down).
inline unsigned char GrayOf(const unsigned char* rgb) {
    return static_cast<unsigned char>((306u * rgb[0] + 601u * rgb[1] + 117u * rgb[2]) >> 10);
}

}  // namespace vexo
