// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/JpegWriter.h"

#include <vector>

#include "imaging/JpegErrorJump.h"

namespace vexo {

namespace {

// Encodes RGB rows as a JPEG through libjpeg, in colour or reduced to gray. start configures the
// compressor, writeRows passes on the bands line by line, and finish completes the file when
// libjpeg's own next_scanline has reached the height. started_ guards the order of calls: it is
// cleared by finish and by an error in writeRows or finish, after which further rows are refused.
// Those three methods each set the jump point anew, because jumping into a method that has
// returned is undefined. This handler discards libjpeg's message text; callers see only false.
void silently(j_common_ptr) {}

// libjpeg's errors jump back into the method that called it: those methods keep nothing
// with a destructor in their own frame.
class JpegRowWriter : public ImageRowWriter {
  public:
    explicit JpegRowWriter(const JpegSettings& settings) : settings_(settings) {
        info_.err = jpeg_std_error(&errors_.base);
        errors_.base.error_exit = JumpOnJpegError;
        errors_.base.output_message = silently;
        jpeg_create_compress(&info_);
    }
    ~JpegRowWriter() override { jpeg_destroy_compress(&info_); }

    bool start(int width, int height, std::FILE* out) override {
        if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
            return false;
        // Sized before setjmp, so that an allocation failure is an ordinary exception and no jump
        // can cross it. In colour the buffer stays empty.
        grayRow_.resize(settings_.gray ? static_cast<std::size_t>(width) : 0);
        if (setjmp(errors_.jump)) return false;
        jpeg_stdio_dest(&info_, out);
        info_.image_width = static_cast<JDIMENSION>(width);
        info_.image_height = static_cast<JDIMENSION>(height);
        info_.input_components = settings_.gray ? 1 : 3;
        info_.in_color_space = settings_.gray ? JCS_GRAYSCALE : JCS_RGB;
        // The defaults depend on in_color_space, so that is set first; they also reset quality,
        // Huffman and DCT choices, so those follow.
        jpeg_set_defaults(&info_);
        // TRUE limits the quantisation values to 8 bits, as baseline JPEG requires.
        jpeg_set_quality(&info_, settings_.quality, TRUE);
        info_.optimize_coding = settings_.optimizeCoding ? TRUE : FALSE;
        info_.dct_method = settings_.fastDct ? JDCT_IFAST : JDCT_ISLOW;
        jpeg_start_compress(&info_, TRUE);
        started_ = true;
        return true;
    }

    bool writeRows(const RgbRows& rows) override {
        if (!started_ || rows.width != static_cast<int>(info_.image_width) ||
            static_cast<JDIMENSION>(rows.height) > info_.image_height - info_.next_scanline)
            return false;
        if (setjmp(errors_.jump)) return started_ = false;
        for (int y = 0; y < rows.height; ++y) {
            const unsigned char* src = rows.row(y);
            JSAMPROW row;
            if (settings_.gray) {
                // Pure red gives 306 * 255 = 78030, and shifting right by 10 leaves 76.
                for (int x = 0; x < rows.width; ++x) grayRow_[x] = GrayOf(src + 3 * x);
                row = grayRow_.data();
            } else {
                row = const_cast<JSAMPROW>(src);  // libjpeg only reads its rows
            }
            jpeg_write_scanlines(&info_, &row, 1);
        }
        return true;
    }

    bool finish() override {
        // jpeg_finish_compress treats missing rows as a fatal error, so an incomplete image is
        // refused beforehand.
        if (!started_ || info_.next_scanline != info_.image_height) return false;
        if (setjmp(errors_.jump)) return started_ = false;
        jpeg_finish_compress(&info_);
        started_ = false;
        return true;
    }

  private:
    JpegSettings settings_;
    jpeg_compress_struct info_;
    JpegErrorJump errors_;
    bool started_ = false;
    std::vector<unsigned char> grayRow_;
};

}  // namespace

std::unique_ptr<ImageRowWriter> MakeJpegRowWriter(const JpegSettings& settings) {
    return std::make_unique<JpegRowWriter>(settings);
}

bool WriteJpeg(const RgbImage& image, const JpegSettings& settings, std::FILE* out) {
    // Its destructor frees the compressor even when WriteWholeImage stops early.
    JpegRowWriter writer(settings);
    return WriteWholeImage(writer, image.rows(), out);
}

}  // namespace vexo
