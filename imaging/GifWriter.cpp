// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/GifWriter.h"

#include <gif_lib.h>

#include <vector>

#include "imaging/GeneralPalette.h"

namespace vexo {

namespace {

// Encodes RGB rows as a GIF: mapRow turns each pixel into an index of the shared GeneralPalette,
// giflib compresses the indexes, and this callback writes the resulting bytes to the FILE kept as
// user data. start opens the encoder and writes the descriptors, writeRows feeds it bands of the
// same width, and finish closes it once rowsLeft_ is zero. A short write returns a smaller count
// than asked, which giflib takes as an error.
int writeToStream(GifFileType* gif, const GifByteType* data, int length) {
    return static_cast<int>(std::fwrite(data, 1, static_cast<std::size_t>(length),
                                        static_cast<std::FILE*>(gif->UserData)));
}

// One row as palette indexes; runs of one colour (paper) are mapped once.
void mapRow(const unsigned char* rgb, int width, const GeneralPalette& palette,
            GifPixelType* indexes) {
    // Packed colours lie between 0 and 0xFFFFFF, so -1 matches none and the first pixel of a row
    // is looked up.
    int lastKey = -1;
    GifPixelType lastIndex = 0;
    for (int x = 0; x < width; ++x, rgb += 3) {
        int key = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
        if (key != lastKey) {
            lastKey = key;
            lastIndex = palette.nearest(rgb[0], rgb[1], rgb[2]);
        }
        indexes[x] = lastIndex;
    }
}

class GifRowWriter : public ImageRowWriter {
  public:
    // Releases an encoder that finish did not close, for instance after a failed row. After a
    // completed finish, gif_ is null and this does nothing.
    ~GifRowWriter() override { close(); }

    bool start(int width, int height, std::FILE* out) override {
        // GIF stores width and height in 16-bit fields.
        if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return false;
        const GeneralPalette& palette = GeneralPalette::instance();
        GifColorType colors[256];
        for (std::size_t i = 0; i < 256; ++i)
            colors[i] = {palette.colors()[i].red, palette.colors()[i].green,
                         palette.colors()[i].blue};
        int error = 0;
        gif_ = EGifOpen(out, writeToStream, &error);
        if (!gif_) return false;
        ColorMapObject* map = GifMakeMapObject(256, colors);
        bool ok = map && EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK &&
                  EGifPutImageDesc(gif_, 0, 0, width, height, false, nullptr) == GIF_OK;
        // giflib keeps its own copy of the map in the screen descriptor, so this one is freed on
        // success and failure alike. The null map given to EGifPutImageDesc makes the image use
        // the global palette.
        GifFreeMapObject(map);
        width_ = width, rowsLeft_ = height;
        indexes_.resize(static_cast<std::size_t>(width));
        return ok;
    }

    bool writeRows(const RgbRows& rows) override {
        if (!gif_ || rows.width != width_ || rows.height > rowsLeft_) return false;
        const GeneralPalette& palette = GeneralPalette::instance();
        for (int y = 0; y < rows.height; ++y) {
            mapRow(rows.row(y), width_, palette, indexes_.data());
            if (EGifPutLine(gif_, indexes_.data(), width_) != GIF_OK) return false;
        }
        // Reached only when the entire band was written, so a failed band still counts as missing
        // in finish.
        rowsLeft_ -= rows.height;
        return true;
    }

    bool finish() override { return rowsLeft_ == 0 && close(); }

  private:
    bool close() {
        if (!gif_) return false;
        int error = 0;
        const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
        // Cleared whatever the outcome, so the destructor cannot close the same encoder again.
        gif_ = nullptr;
        return closed;
    }

    GifFileType* gif_ = nullptr;
    int width_ = 0, rowsLeft_ = 0;
    std::vector<GifPixelType> indexes_;
};

}  // namespace

std::unique_ptr<ImageRowWriter> MakeGifRowWriter() { return std::make_unique<GifRowWriter>(); }

bool WriteGif(const RgbImage& image, std::FILE* out) {
    GifRowWriter writer;
    return WriteWholeImage(writer, image.rows(), out);
}

}  // namespace vexo
