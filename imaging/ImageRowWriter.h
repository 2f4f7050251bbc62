// SPDX-License-Identifier: GPL-3.0-or-later
// An image encoder fed with rows, top first, in one or more bands, so a page never needs to
// be held whole. Each format's writer implements it.
#pragma once

#include <cstdio>
#include <memory>

#include "imaging/RgbImage.h"

namespace vexo {

class ImageRowWriter {
  public:
    virtual ~ImageRowWriter() = default;

    // Begins an image of width x height on out. False when the size does not fit the format
    // or the stream cannot be written.
    virtual bool start(int width, int height, std::FILE* out) = 0;
    // The next rows of the image, top first; the bands add up to the height given to start.
    virtual bool writeRows(const RgbRows& rows) = 0;
    // Ends the image; false on a write or encoder error.
    virtual bool finish() = 0;
};

// Encodes a whole image in one band.
inline bool WriteWholeImage(ImageRowWriter& writer, const RgbRows& image, std::FILE* out) {
    return writer.start(image.width, image.height, out) && writer.writeRows(image) &&
           writer.finish();
}

}  // namespace vexo
