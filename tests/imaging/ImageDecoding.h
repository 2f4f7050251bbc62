// SPDX-License-Identifier: GPL-3.0-or-later
// Decoders for checking written images in tests: JPEG, PNG and GIF through their
// libraries, BMP by its header.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexo {

namespace jobstest {

struct DecodedImage {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;                                // samples per pixel as stored
    std::vector<unsigned char> pixels;                 // decoded samples, rows top first
    std::vector<std::array<std::uint8_t, 3>> palette;  // GIF only
};

DecodedImage DecodeJpeg(const std::string& path);
DecodedImage DecodePng(const std::string& path);  // as RGB
DecodedImage DecodeGif(const std::string& path);  // pixels are palette indexes

// Reads an 8-bit RGB PNG one row at a time (for images too large to hold): false when it
// cannot be read to its end or is not 8-bit RGB.
bool ForEachPngRow(const std::string& path,
                   const std::function<void(int y, int width, const unsigned char* row)>& onRow);

}  // namespace jobstest

}  // namespace vexo
