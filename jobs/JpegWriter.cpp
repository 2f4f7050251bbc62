/*
 * Encodes an RGB image as a colour or gray JPEG through libjpeg. WriteJpeg checks the size and
 * owns the gray row buffer, while compress drives the library and turns its errors into false by a
 * long jump.
 */
#include "jobs/JpegWriter.h"

#include <jpeglib.h>

#include <csetjmp>
#include <vector>

namespace vexo {

namespace {

struct ErrorManager {
    // Must stay the first member: onError turns libjpeg's pointer to it back into a pointer to the
    // whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg expects this handler not to return, and its default one ends the process.
[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void silently(j_common_ptr) {}

// Runs libjpeg, whose errors jump back here: nothing with a destructor lives in this frame.
bool compress(const RgbImage& image, const JpegSettings& settings, std::FILE* out,
              unsigned char* grayRow) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = silently;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = settings.gray ? 1 : 3;
    // Has to be set before jpeg_set_defaults, which chooses its defaults from the input colour
    // space.
    info.in_color_space = settings.gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE keeps the quantization values within baseline JPEG's 8 bits.
    jpeg_set_quality(&info, settings.quality, TRUE);
    info.optimize_coding = settings.optimizeCoding ? TRUE : FALSE;
    info.dct_method = settings.fastDct ? JDCT_IFAST : JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        const unsigned char* src = image.row(static_cast<int>(info.next_scanline));
        JSAMPROW row;
        if (settings.gray) {
            for (int x = 0; x < image.width; ++x) grayRow[x] = GrayOf(src + 3 * x);
            row = grayRow;
        } else {
            row = const_cast<JSAMPROW>(src);  // libjpeg only reads its rows
        }
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool WriteJpeg(const RgbImage& image, const JpegSettings& settings, std::FILE* out) {
    if (image.width <= 0 || image.height <= 0 || image.width > JPEG_MAX_DIMENSION ||
        image.height > JPEG_MAX_DIMENSION)
        return false;
    // Lives here and not in compress, so a jump out of libjpeg cannot skip its destructor. For
    // colour it is empty and never read.
    std::vector<unsigned char> grayRow(settings.gray ? static_cast<std::size_t>(image.width) : 0);
    return compress(image, settings, out, grayRow.data());
}

}  // namespace vexo
