// Background image formats: the option's format index to an extension and an encoder.
#pragma once

#include <optional>
#include <string>

#include "jobs/RgbImage.h"
#include "platform/OutputFailure.h"

namespace vexo {

struct ImageOptions {
    int imageFormat;  // 0 bmp, 1 jpg, 2 png, 3 gif
    int jpgQuality;   // its low eight bits are the JPEG quality
    int jpgGray;      // 1: gray JPEG
};

// "bmp", "jpg", "png", "gif", or "" for a format outside 0..3.
const char* ImageExtension(int imageFormat);

// Writes the image at path in the chosen format, under a temporary name renamed into
// place, so a failed write leaves no file. The failure when it could not be written.
std::optional<OutputFailure> EncodeImage(const RgbImage& image, const ImageOptions& options,
                                         const std::string& path);

}  // namespace vexo
