// SPDX-License-Identifier: GPL-3.0-or-later
// Background image formats: the option's format index to an extension and an encoder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "imaging/ImageRowWriter.h"
#include "imaging/RgbImage.h"
#include "platform/Failure.h"
#include "platform/ReplacingFile.h"

namespace vexo {

struct ImageOptions {
    int imageFormat;  // 0 bmp, 1 jpg, 2 png, 3 gif
    int jpgQuality;   // its low eight bits are the JPEG quality
    int jpgGray;      // 1: gray JPEG
};

// "bmp", "jpg", "png", "gif", or "" for a format outside 0..3.
const char* ImageExtension(int imageFormat);

// How a page's image may be stored beyond what the options say.
struct ImageStorage {
    // A PNG page without colour may be stored as grey (the exact look's pages of text).
    bool grayPngWhenColourless = false;
};

// The chosen format's row writer; null for a format outside 0..3.
std::unique_ptr<ImageRowWriter> MakeImageRowWriter(const ImageOptions& options,
                                                   const ImageStorage& storage = {});

// Writes one image file at path in the chosen format, fed in bands, under a temporary name
// renamed into place by finish(), so a failed or abandoned write leaves no file.
class ImageFileEncoder {
  public:
    ImageFileEncoder(const ImageOptions& options, const std::string& path,
                     const ImageStorage& storage = {});

    bool start(int width, int height);
    bool writeRows(const RgbRows& rows);
    // Ends the image and renames it into place; the failure when anything went wrong.
    Expected<void> finish();

  private:
    bool check(bool ok);

    ReplacingFile file_;
    std::unique_ptr<ImageRowWriter> writer_;
    bool ok_ = true;
};

// Writes a whole image at path in the chosen format (see ImageFileEncoder).
Expected<void> EncodeImage(const RgbRows& image, const ImageOptions& options,
                           const std::string& path, const ImageStorage& storage = {});
inline Expected<void> EncodeImage(const RgbImage& image, const ImageOptions& options,
                                  const std::string& path, const ImageStorage& storage = {}) {
    return EncodeImage(image.rows(), options, path, storage);
}

}  // namespace vexo
