// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/JpegReader.h"

#include "imaging/JpegErrorJump.h"

namespace vexo {

namespace {

// A warning means damaged data: the caller decodes it its own way instead.
void onMessage(j_common_ptr info, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages, which are ignored here.
    if (level < 0) JumpOnJpegError(info);
}

// libjpeg's errors jump back into decode(): it keeps nothing with a destructor in its frame
// that is made after the jump is set.
class ScaledDecoder {
  public:
    ScaledDecoder() {
        // The error manager must be in place before jpeg_create_decompress, which already reports
        // through it. jpeg_std_error fills in the default handlers, so the two replacements have
        // to come after it.
        info_.err = jpeg_std_error(&errors_.base);
        errors_.base.error_exit = JumpOnJpegError;
        errors_.base.emit_message = onMessage;
        jpeg_create_decompress(&info_);
    }
    ~ScaledDecoder() { jpeg_destroy_decompress(&info_); }
    // info_ holds a pointer to errors_ in the same object; a copy would still point into the
    // original.
    ScaledDecoder(const ScaledDecoder&) = delete;
    ScaledDecoder& operator=(const ScaledDecoder&) = delete;

    bool decode(const unsigned char* data, std::size_t size, int minWidth, int minHeight,
                ScaledJpeg& out) {
        // setjmp gives 0 when the point is set and 1 when JumpOnJpegError lands here, which turns
        // an error in any libjpeg call below into a false result.
        if (setjmp(errors_.jump)) return false;
        jpeg_mem_src(&info_, data, static_cast<unsigned long>(size));
        if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK) return false;
        if (info_.num_components == 1) {
            info_.out_color_space = JCS_GRAYSCALE;
        } else if (info_.num_components == 3 &&
                   (info_.jpeg_color_space == JCS_YCbCr || info_.jpeg_color_space == JCS_RGB)) {
            info_.out_color_space = JCS_RGB;
        } else {
            return false;
        }
        info_.scale_num = 1;
        // Tries the smallest size first. For a 4000 x 3000 image and a minimum of 600 x 600, 1/8
        // gives 500 x 375, too small, and 1/4 gives 1000 x 750, which is taken. If even the full
        // size is below the minimum, the loop ends with denominator 1 and the image is decoded at
        // full size.
        for (unsigned denominator : {8u, 4u, 2u, 1u}) {
            info_.scale_denom = denominator;
            jpeg_calc_output_dimensions(&info_);
            if (static_cast<int>(info_.output_width) >= minWidth &&
                static_cast<int>(info_.output_height) >= minHeight)
                break;
        }
        jpeg_start_decompress(&info_);
        out.fullWidth = static_cast<int>(info_.image_width);
        out.fullHeight = static_cast<int>(info_.image_height);
        out.width = static_cast<int>(info_.output_width);
        out.height = static_cast<int>(info_.output_height);
        out.components = info_.output_components;
        const std::size_t rowBytes = static_cast<std::size_t>(out.width) * out.components;
        out.samples.resize(rowBytes * static_cast<std::size_t>(out.height));
        // libjpeg advances output_scanline itself with each row it delivers, so the row address is
        // derived from it.
        while (info_.output_scanline < info_.output_height) {
            JSAMPROW row = out.samples.data() + rowBytes * info_.output_scanline;
            jpeg_read_scanlines(&info_, &row, 1);
        }
        jpeg_finish_decompress(&info_);
        return true;
    }

  private:
    jpeg_decompress_struct info_{};
    JpegErrorJump errors_{};
};

}  // namespace

std::optional<ScaledJpeg> DecodeJpegAtLeast(const unsigned char* data, std::size_t size,
                                            int minWidth, int minHeight) {
    // Kept outside decode, so a jump there skips no destructor of the sample buffer. A partly
    // filled result is dropped when decode fails.
    ScaledJpeg out;
    ScaledDecoder decoder;
    if (!decoder.decode(data, size, minWidth, minHeight, out)) return std::nullopt;
    return out;
}

}  // namespace vexo
