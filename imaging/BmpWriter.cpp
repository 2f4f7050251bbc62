// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/BmpWriter.h"

#include <cstdint>
#include <vector>

namespace vexo {

namespace {

// Encodes RGB rows as an uncompressed bitmap: start writes the headers, then writeRows seeks to
// the place of each band, since bands arrive from the top while the file begins with the bottom
// row. nextRow_ links the calls: it counts the rows accepted so far, bounds the next band, and
// tells finish whether the image is complete. The stream stays open and belongs to the caller.
// This constant adds the file header and the info header, which makes it the offset of the first
// pixel.
constexpr std::uint32_t kHeaderBytes = 14 + 40;

// Least significant byte first, as BMP fields are stored. Higher bits are dropped, which put32
// relies on for its lower half.
void put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

class BmpRowWriter : public ImageRowWriter {
  public:
    bool start(int width, int height, std::FILE* out) override {
        // Rows are padded to a multiple of 4 bytes: for width 5, 15 + 3 = 18, and clearing the two
        // low bits gives 16.
        rowBytes_ = (std::uint64_t(width) * 3 + 3) & ~std::uint64_t{3};
        const std::uint64_t dataBytes = rowBytes_ * std::uint64_t(height);
        // The file size must fit its 32-bit field. For positive sizes the 64-bit product stays
        // below 3 * 2^62, so it cannot wrap past this test.
        if (width <= 0 || height <= 0 || dataBytes + kHeaderBytes > 0xFFFFFFFFu) return false;
        width_ = width, height_ = height, out_ = out, nextRow_ = 0;
        // Zeroed once: writeRows overwrites only the pixel bytes, so the padding stays zero.
        row_.assign(static_cast<std::size_t>(rowBytes_), 0);

        unsigned char header[kHeaderBytes] = {'B', 'M'};
        put32(header + 2, static_cast<std::uint32_t>(dataBytes + kHeaderBytes));  // file size
        put32(header + 10, kHeaderBytes);                                         // data offset
        put32(header + 14, 40);                                                   // info size
        put32(header + 18, static_cast<std::uint32_t>(width));
        put32(header + 22, static_cast<std::uint32_t>(height));  // positive: bottom row first
        put16(header + 26, 1);                                   // planes
        put16(header + 28, 24);                                  // bits per pixel
        put32(header + 34, static_cast<std::uint32_t>(dataBytes));
        put32(header + 38, 2835);  // 72 dpi in pixels per metre
        put32(header + 42, 2835);
        return std::fwrite(header, 1, sizeof header, out) == sizeof header;
    }

    // A band's rows lie in the file bottom row first, one after the other: one seek to the
    // band's last row, then its rows upwards.
    bool writeRows(const RgbRows& rows) override {
        if (rows.width != width_ || rows.height > height_ - nextRow_) return false;
        const int last = nextRow_ + rows.height - 1;
        // With height 10 and a first band of 4 rows, last is 3, so 10 - 1 - 3 = 6 rows are skipped
        // and the band fills file rows 6 to 9.
        const auto offset =
            static_cast<long long>(kHeaderBytes + rowBytes_ * std::uint64_t(height_ - 1 - last));
        if (rows.height > 0 && fseeko(out_, static_cast<off_t>(offset), SEEK_SET) != 0)
            return false;
        for (int y = rows.height - 1; y >= 0; --y) {
            const unsigned char* src = rows.row(y);
            unsigned char* dst = row_.data();
            // BMP stores blue, green, red.
            for (int x = 0; x < width_; ++x, src += 3, dst += 3)
                dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
            if (std::fwrite(row_.data(), 1, row_.size(), out_) != row_.size()) return false;
        }
        nextRow_ += rows.height;
        return true;
    }

    bool finish() override { return nextRow_ == height_; }

  private:
    int width_ = 0, height_ = 0, nextRow_ = 0;
    std::uint64_t rowBytes_ = 0;
    std::FILE* out_ = nullptr;
    std::vector<unsigned char> row_;
};

}  // namespace

std::unique_ptr<ImageRowWriter> MakeBmpRowWriter() { return std::make_unique<BmpRowWriter>(); }

bool WriteBmp(const RgbImage& image, std::FILE* out) {
    BmpRowWriter writer;
    return WriteWholeImage(writer, image.rows(), out);
}

}  // namespace vexo
