/*
 * Encodes an RGB image as a PNG through libpng, row by row, with the compression settings the
 * caller passes.
 */
#include "jobs/PngWriter.h"

#include <png.h>
#include <zlib.h>

namespace vexo {

namespace {

// When this returns from an error, libpng goes on to its own handler, which jumps to the setjmp
// point in WritePng.
void silently(png_structp, png_const_charp) {}

}  // namespace

PngSettings BackgroundPngSettings() {
    PngSettings settings;
    settings.compressionLevel = 4;
    settings.strategy = Z_DEFAULT_STRATEGY;
    settings.filters = PNG_FILTER_UP;
    return settings;
}

bool WritePng(const RgbImage& image, const PngSettings& settings, std::FILE* out) {
    if (image.width <= 0 || image.height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silently, silently);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Later libpng errors land here a second time. png and info are set before setjmp and not
    // changed until they are destroyed, so their values still hold after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    if (!settings.libraryDefaults) {
        png_set_compression_level(png, settings.compressionLevel);
        png_set_compression_strategy(png, settings.strategy);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace vexo
