// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded images: 8-bit RGB samples, rows top first. RgbRows views rows held elsewhere (a
// rendered band, a decoded file); RgbImage owns its rows, without padding.
#pragma once

#include <cstddef>
#include <vector>

namespace vexo {

struct RgbRows {
    int width = 0;
    int height = 0;
    const unsigned char* data = nullptr;
    std::size_t stride = 0;  // bytes from one row to the next

    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * 3; }
    const unsigned char* row(int y) const { return data + stride * static_cast<std::size_t>(y); }
};

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width * height * 3 bytes

    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * 3; }
    const unsigned char* row(int y) const {
        return pixels.data() + rowBytes() * static_cast<std::size_t>(y);
    }
    unsigned char* row(int y) { return pixels.data() + rowBytes() * static_cast<std::size_t>(y); }
    RgbRows rows() const { return {width, height, pixels.data(), rowBytes()}; }
};

}  // namespace vexo
