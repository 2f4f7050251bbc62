// A decoded image: 8-bit RGB samples, rows top first, no padding.
#pragma once

#include <cstddef>
#include <vector>

namespace vexo {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // width * height * 3 bytes

    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * 3; }
    const unsigned char* row(int y) const {
        return pixels.data() + rowBytes() * static_cast<std::size_t>(y);
    }
    unsigned char* row(int y) { return pixels.data() + rowBytes() * static_cast<std::size_t>(y); }
};

}  // namespace vexo
