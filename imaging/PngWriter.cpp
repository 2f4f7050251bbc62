// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/PngWriter.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vexo {

namespace {

// Encodes RGB rows as an 8-bit PNG along one of two paths. If the first band is the entire image
// and deflateLevel is above zero, the rows are filtered, compressed in memory by libdeflate and
// written as chunks built here; otherwise libpng takes the rows band by band. start only records
// size and stream, so output begins in writeRows, and nextRow_ tells finish whether the image is
// complete. This function is libpng's error and warning handler: after an error it returns, and
// libpng then makes the jump to the setjmp point itself.
void silently(png_structp, png_const_charp) {}

// Most significant byte first, as PNG stores lengths, sizes and checksums: 13 becomes 0, 0, 0, 13.
void put32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// Writes length, type, data and checksum. The length counts the data alone, but the checksum
// covers the type as well, so it starts on the four type bytes and continues over the data. size
// must fit in 32 bits. With size 0, data may be null, as for IEND.
bool writeChunk(std::FILE* out, const char type[4], const unsigned char* data, std::size_t size) {
    unsigned char head[8];
    put32(head, static_cast<std::uint32_t>(size));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    // zlib's crc32 takes its length as uInt: feed large chunks in pieces.
    for (std::size_t done = 0; done < size;) {
        const std::size_t piece = std::min<std::size_t>(size - done, 1u << 30);
        crc = crc32(crc, data + done, static_cast<uInt>(piece));
        done += piece;
    }
    unsigned char tail[4];
    put32(tail, static_cast<std::uint32_t>(crc));
    return std::fwrite(head, 1, 8, out) == 8 &&
           (size == 0 || std::fwrite(data, 1, size, out) == size) &&
           std::fwrite(tail, 1, 4, out) == 4;
}

// A buffer that grows without clearing: only what is written is ever touched.
class RawBuffer {
  public:
    // Returns room for at least size bytes. Growing replaces the block without copying it, so the
    // old contents are lost and pointers from earlier calls become invalid; a smaller request gets
    // the existing block.
    unsigned char* reserve(std::size_t size) {
        if (size > size_) {
            data_ = std::make_unique_for_overwrite<unsigned char[]>(size);
            size_ = size;
        }
        return data_.get();
    }

  private:
    std::unique_ptr<unsigned char[]> data_;
    std::size_t size_ = 0;
};

// What compressing whole images needs, kept per thread from page to page: fresh memory
// costs a page fault per 4 KB, more than the compression of a plain page.
struct DeflateWorkspace {
    RawBuffer filtered;
    RawBuffer compressed;
    std::array<libdeflate_compressor*, 13> compressors{};  // by level, made when first used

    ~DeflateWorkspace() {
        for (libdeflate_compressor* compressor : compressors)
            if (compressor) libdeflate_free_compressor(compressor);
    }
    libdeflate_compressor* compressorFor(int level) {
        // The level is used directly as the array index, so slot 0 stays null.
        if (level < 1 || level > 12) return nullptr;
        // A reference, so that a new compressor is stored in the array. If the allocation fails
        // the slot stays null, and the next call tries again.
        libdeflate_compressor*& compressor = compressors[static_cast<std::size_t>(level)];
        if (!compressor) compressor = libdeflate_alloc_compressor(level);
        return compressor;
    }
};

// Stops at the first pixel whose three samples differ, so a coloured page is often settled early,
// while a gray one is read to the end.
bool colourless(const RgbRows& image) {
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* p = image.row(y);
        for (int x = 0; x < image.width; ++x, p += 3)
            if (p[0] != p[1] || p[1] != p[2]) return false;
    }
    return true;
}

// Filters every row with "up" (the first row against zeros) into dst: every sample, or for a
// grey image every pixel's first.
void filterUp(const RgbRows& image, bool gray, unsigned char* dst) {
    if (gray) {
        for (int y = 0; y < image.height; ++y) {
            const unsigned char* cur = image.row(y);
            // In the first row prev only has to be a valid pointer; the subtraction below uses 0
            // instead of its samples.
            const unsigned char* prev = y == 0 ? cur : image.row(y - 1);
            *dst++ = 2;  // up
            // Differences wrap modulo 256: 10 below 250 gives -240, stored as 16, and a decoder
            // gets 250 + 16 = 266, which is 10 again.
            for (int x = 0; x < image.width; ++x)
                dst[x] = static_cast<unsigned char>(cur[3 * x] - (y == 0 ? 0 : prev[3 * x]));
            dst += image.width;
        }
        return;
    }
    const std::size_t rowBytes = image.rowBytes();
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* cur = image.row(y);
        *dst++ = 2;  // up
        if (y == 0) {
            std::copy(cur, cur + rowBytes, dst);
        } else {
            // The filter needs the unfiltered row above, which is why the result goes to a
            // separate buffer.
            const unsigned char* prev = image.row(y - 1);
            for (std::size_t i = 0; i < rowBytes; ++i)
                dst[i] = static_cast<unsigned char>(cur[i] - prev[i]);
        }
        dst += rowBytes;
    }
}

// Compresses the whole image, "up" filtered, as one zlib stream.
bool writeWholeWithDeflate(const RgbRows& image, int level, bool grayWhenColourless,
                           std::FILE* out) {
    // Each thread has its own workspace, so no locking is needed. Its buffers keep the largest
    // size that thread has asked for until the thread ends.
    thread_local DeflateWorkspace workspace;
    // The scan for colour is skipped when gray output is not wanted.
    const bool gray = grayWhenColourless && colourless(image);
    const std::size_t rowBytes = gray ? static_cast<std::size_t>(image.width) : image.rowBytes();
    // Each row is preceded by one filter byte: a gray image of 100 x 50 needs 101 * 50 = 5050
    // bytes.
    const std::size_t filteredSize = (rowBytes + 1) * static_cast<std::size_t>(image.height);
    unsigned char* const filtered = workspace.filtered.reserve(filteredSize);
    filterUp(image, gray, filtered);
    libdeflate_compressor* compressor = workspace.compressorFor(level);
    if (!compressor) return false;
    // The bound is the worst case for this input size, so the compressed stream is sure to fit in
    // the buffer.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, filteredSize);
    unsigned char* const compressed = workspace.compressed.reserve(bound);
    const std::size_t size =
        libdeflate_zlib_compress(compressor, filtered, filteredSize, compressed, bound);
    if (size == 0) return false;

    // Nothing has been written up to here, so a failure above leaves the stream as it was.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[13] = {};
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header + 4, static_cast<std::uint32_t>(image.height));
    header[8] = 8;             // bits per sample
    header[9] = gray ? 0 : 2;  // grey or RGB; compression, filter method and interlace stay 0
    if (std::fwrite(kSignature, 1, 8, out) != 8 || !writeChunk(out, "IHDR", header, 13))
        return false;
    constexpr std::size_t kChunkBytes = 1u << 20;
    // PNG readers join consecutive IDAT chunks into one zlib stream, so it can be cut anywhere:
    // 2.5 MiB becomes chunks of 1, 1 and 0.5 MiB.
    for (std::size_t done = 0; done < size; done += kChunkBytes)
        if (!writeChunk(out, "IDAT", compressed + done, std::min(kChunkBytes, size - done)))
            return false;
    return writeChunk(out, "IEND", nullptr, 0);
}

// libpng's errors jump back into the method that called it: those methods keep nothing
// with a destructor in their own frame.
class PngRowWriter : public ImageRowWriter {
  public:
    explicit PngRowWriter(const PngSettings& settings) : settings_(settings) {}
    ~PngRowWriter() override {
        if (png_) png_destroy_write_struct(&png_, &info_);
    }

    bool start(int width, int height, std::FILE* out) override {
        // PNG's limit is 2^31 - 1; each filtered row must fit in memory sizes libpng handles.
        if (width <= 0 || height <= 0 || width > 0x7FFFFFFF / 4) return false;
        // out_ is what writeRows checks to see that a start was accepted.
        width_ = width, height_ = height, out_ = out, nextRow_ = 0;
        return true;
    }

    bool writeRows(const RgbRows& rows) override {
        if (!out_ || rows.width != width_ || rows.height > height_ - nextRow_) return false;
        // libdeflate has no streaming interface, so this path needs all rows at once. An image
        // split into bands goes through libpng, which writes RGB even if grayWhenColourless is
        // set.
        if (nextRow_ == 0 && rows.height == height_ && settings_.deflateLevel > 0) {
            wholeWritten_ = writeWholeWithDeflate(rows, settings_.deflateLevel,
                                                  settings_.grayWhenColourless, out_);
            // Advanced even on failure, so that another band cannot write a second image behind a
            // broken one; finish then reports wholeWritten_.
            nextRow_ = height_;
            return wholeWritten_;
        }
        if (!png_ && !startLibpng()) return false;
        // Set again in each call, because the point set in startLibpng became invalid when that
        // method returned.
        if (setjmp(png_jmpbuf(png_))) return false;
        for (int y = 0; y < rows.height; ++y) png_write_row(png_, rows.row(y));
        nextRow_ += rows.height;
        return true;
    }

    bool finish() override {
        if (nextRow_ != height_) return false;
        // Without libpng the rows can only have gone through libdeflate. If start was never
        // called, both counts are 0 and wholeWritten_ is still false.
        if (!png_) return wholeWritten_;
        if (setjmp(png_jmpbuf(png_))) return false;
        // Writes the compressed data libpng still holds, then the end chunk.
        png_write_end(png_, info_);
        return true;
    }

  private:
    bool startLibpng() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silently, silently);
        if (!png_) return false;
        info_ = png_create_info_struct(png_);
        // Covers the calls below. After a failure png_ stays set, and the destructor frees it
        // together with info_.
        if (!info_ || setjmp(png_jmpbuf(png_))) return false;
        png_init_io(png_, out_);
        // These choices must be made before the first row, when libpng sets up its compressor and
        // filter buffers.
        if (!settings_.libraryDefaults) {
            png_set_compression_level(png_, settings_.compressionLevel);
            png_set_compression_strategy(png_, settings_.strategy);
            png_set_filter(png_, PNG_FILTER_TYPE_BASE, settings_.filters);
        }
        png_set_IHDR(png_, info_, static_cast<png_uint_32>(width_),
                     static_cast<png_uint_32>(height_), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png_, info_);
        return true;
    }

    PngSettings settings_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::FILE* out_ = nullptr;
    int width_ = 0, height_ = 0, nextRow_ = 0;
    bool wholeWritten_ = false;
};

}  // namespace

// Fills in the settings of both paths: compressionLevel, strategy and filters act when libpng gets
// bands, deflateLevel when the image comes whole. Both then use the "up" filter, since filterUp
// applies no other.
PngSettings BackgroundPngSettings(bool grayWhenColourless) {
    PngSettings settings;
    settings.grayWhenColourless = grayWhenColourless;
    settings.compressionLevel = 4;
    settings.strategy = Z_DEFAULT_STRATEGY;
    settings.filters = PNG_FILTER_UP;
    settings.deflateLevel = 4;
    return settings;
}

std::unique_ptr<ImageRowWriter> MakePngRowWriter(const PngSettings& settings) {
    return std::make_unique<PngRowWriter>(settings);
}

bool WritePng(const RgbImage& image, const PngSettings& settings, std::FILE* out) {
    // WriteWholeImage passes all rows as one band, so any deflateLevel above zero selects the
    // libdeflate path here.
    PngRowWriter writer(settings);
    return WriteWholeImage(writer, image.rows(), out);
}

}  // namespace vexo
