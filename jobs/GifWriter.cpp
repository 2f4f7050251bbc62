/*
 * Encodes an RGB image as a GIF by mapping each pixel to the nearest colour of one shared palette.
 * WriteGif sets up the palette and headers, then for each row calls mapRow and hands the indexes
 * to giflib, whose output reaches the stream through writeToStream.
 */
#include "jobs/GifWriter.h"

#include <gif_lib.h>

#include <vector>

#include "jobs/GeneralPalette.h"

namespace vexo {

namespace {

// giflib compares the returned count with the length it asked for, so a short write becomes an
// error there.
int writeToStream(GifFileType* gif, const GifByteType* data, int length) {
    return static_cast<int>(std::fwrite(data, 1, static_cast<std::size_t>(length),
                                        static_cast<std::FILE*>(gif->UserData)));
}

// One row as palette indexes; runs of one colour (paper) are mapped once.
void mapRow(const unsigned char* rgb, int width, const GeneralPalette& palette,
            GifPixelType* indexes) {
    // A packed colour lies in 0 to 0xFFFFFF, so -1 matches none and the first pixel is looked up.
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

}  // namespace

bool WriteGif(const RgbImage& image, std::FILE* out) {
    // GIF stores width and height in 16 bits, so 65535 is the largest side.
    if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF)
        return false;
    const GeneralPalette& palette = GeneralPalette::instance();
    GifColorType colors[256];
    for (std::size_t i = 0; i < 256; ++i)
        colors[i] = {palette.colors()[i].red, palette.colors()[i].green, palette.colors()[i].blue};

    int error = 0;
    GifFileType* gif = EGifOpen(out, writeToStream, &error);
    if (!gif) return false;
    ColorMapObject* map = GifMakeMapObject(256, colors);
    // The image gets no colour map of its own and uses the screen's. A map that could not be made
    // stops the chain before giflib uses it.
    bool ok = map && EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> indexes(static_cast<std::size_t>(image.width));
    for (int y = 0; ok && y < image.height; ++y) {
        mapRow(image.row(y), image.width, palette, indexes.data());
        ok = EGifPutLine(gif, indexes.data(), image.width) == GIF_OK;
    }
    GifFreeMapObject(map);
    // The close comes first in the condition so that it runs, and frees gif, even after an earlier
    // error.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace vexo
