// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/imaging/ImageDecoding.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

// clang-format off
#include <jpeglib.h>

namespace vexo {

// clang-format on

namespace jobstest {

namespace {

// Decodes image files into a DecodedImage, or hands PNG rows to a callback one by one. Failure is
// told by ok or by the return value, so callers must check that before the other fields, which a
// failed decode may have partly filled. libjpeg and the row reader's libpng calls report errors by
// longjmp back into the function that called them; the simplified PNG API and giflib use return
// values.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. The cast works because base is the
// first member of JpegErrors, so info->err is also the address of the whole struct; keep it first.
[[noreturn]] void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

bool readJpeg(std::FILE* file, DecodedImage& image) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    // Must come before the first libjpeg call that can fail. The jump skips destructors, so
    // nothing that owns memory may be created below; the pixels belong to the caller's image.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.components = info.output_components;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * image.components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + static_cast<std::size_t>(info.output_scanline) *
                                                 image.width * image.components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

DecodedImage DecodeJpeg(const std::string& path) {
    DecodedImage image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return image;
    image.ok = readJpeg(file, image);
    std::fclose(file);
    return image;
}

DecodedImage DecodePng(const std::string& path) {
    DecodedImage image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    // Read before format is overwritten: this is the channel count of the file, so a grey PNG
    // reports 1 although its pixels are expanded to three samples.
    image.components = PNG_IMAGE_SAMPLE_CHANNELS(png.format);
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // The size follows from the format set above: 110 x 50 as RGB takes 16500 bytes.
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    image.ok = png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return image;
}

DecodedImage DecodeGif(const std::string& path) {
    DecodedImage image;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return image;
    // Only a single image with a global colour table is accepted; otherwise ok stays false.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SColorMap) {
        image.ok = true;
        image.width = gif->SWidth;
        image.height = gif->SHeight;
        image.components = 1;
        const SavedImage& frame = gif->SavedImages[0];
        image.pixels.assign(
            frame.RasterBits,
            frame.RasterBits + static_cast<std::size_t>(image.width) * image.height);
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif->SColorMap->Colors[i];
            image.palette.push_back({c.Red, c.Green, c.Blue});
        }
    }
    DGifCloseFile(gif, &error);
    return image;
}

bool ForEachPngRow(const std::string& path,
                   const std::function<void(int y, int width, const unsigned char* row)>& onRow) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Declared before the setjmp so that a jump does not skip its destructor. ok turns true only
    // after the last libpng call that can jump, so an error partway returns false even though
    // onRow has already seen some rows.
    std::vector<unsigned char> row;
    bool ok = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_read_info(png, info);
        const int width = static_cast<int>(png_get_image_width(png, info));
        const int height = static_cast<int>(png_get_image_height(png, info));
        // No conversion is requested from libpng, so three bytes a pixel holds only for this type
        // and depth.
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB &&
            png_get_bit_depth(png, info) == 8) {
            row.resize(static_cast<std::size_t>(width) * 3);
            for (int y = 0; y < height; ++y) {
                png_read_row(png, row.data(), nullptr);
                onRow(y, width, row.data());
            }
            png_read_end(png, nullptr);
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return ok;
}

}  // namespace jobstest

}  // namespace vexo
