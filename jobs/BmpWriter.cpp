/*
 * Writes an image as an uncompressed 24-bit BMP: a 54-byte header, then the rows from the last to
 * the first. Sizes are worked out in 64 bits and checked before anything is written, while a
 * failed write returns false and leaves the part already written in the stream.
 */
#include "jobs/BmpWriter.h"

#include <cstdint>
#include <vector>

namespace vexo {

namespace {

// BMP numbers are stored low byte first: 54 becomes the bytes 54, 0.
void put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

}  // namespace

bool WriteBmp(const RgbImage& image, std::FILE* out) {
    constexpr std::uint32_t kHeaderBytes = 14 + 40;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const std::uint64_t rowBytes = (std::uint64_t(image.width) * 3 + 3) & ~std::uint64_t{3};
    const std::uint64_t dataBytes = rowBytes * std::uint64_t(image.height);
    if (image.width <= 0 || image.height <= 0 || dataBytes + kHeaderBytes > 0xFFFFFFFFu)
        return false;

    // The initialiser zeroes the remaining bytes, which covers the fields not set below, such as
    // compression.
    unsigned char header[kHeaderBytes] = {'B', 'M'};
    put32(header + 2, static_cast<std::uint32_t>(dataBytes + kHeaderBytes));  // file size
    put32(header + 10, kHeaderBytes);                                         // data offset
    put32(header + 14, 40);                                                   // info size
    put32(header + 18, static_cast<std::uint32_t>(image.width));
    put32(header + 22, static_cast<std::uint32_t>(image.height));  // positive: bottom row first
    put16(header + 26, 1);                                         // planes
    put16(header + 28, 24);                                        // bits per pixel
    put32(header + 34, static_cast<std::uint32_t>(dataBytes));
    put32(header + 38, 2835);  // 72 dpi in pixels per metre
    put32(header + 42, 2835);
    if (std::fwrite(header, 1, sizeof header, out) != sizeof header) return false;

    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes), 0);
    for (int y = image.height - 1; y >= 0; --y) {
        const unsigned char* src = image.row(y);
        for (int x = 0; x < image.width; ++x, src += 3) {
            unsigned char* dst = row.data() + 3 * static_cast<std::size_t>(x);
            // BMP stores blue first, so red and blue change places. The padding after the last
            // pixel is not touched and keeps its initial zeros.
            dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
        }
        if (std::fwrite(row.data(), 1, row.size(), out) != row.size()) return false;
    }
    return true;
}

}  // namespace vexo
