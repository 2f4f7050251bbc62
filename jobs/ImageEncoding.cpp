/*
 * Picks the encoder for an image format and runs it on the stream of a ReplacingFile, which is
 * committed on success and abandoned otherwise.
 */
#include "jobs/ImageEncoding.h"

#include <cerrno>
#include <cstring>

#include "jobs/BmpWriter.h"
#include "jobs/GifWriter.h"
#include "jobs/JpegWriter.h"
#include "jobs/OptionValues.h"
#include "jobs/PngWriter.h"
#include "platform/ReplacingFile.h"

namespace vexo {

const char* ImageExtension(int imageFormat) {
    const auto formats = ImageFormatChoices();
    if (imageFormat < 0 || imageFormat >= static_cast<int>(formats.size())) return "";
    return formats[static_cast<std::size_t>(imageFormat)].name;
}

std::optional<OutputFailure> EncodeImage(const RgbImage& image, const ImageOptions& options,
                                         const std::string& path) {
    ReplacingFile file(path);
    if (!file.stream()) return file.failure();
    // Cleared so that a nonzero value after a failed encoder can be taken as the system's reason.
    // An encoder that refuses the image's size leaves it at 0, and the general text is used.
    errno = 0;
    bool written = false;
    switch (options.imageFormat) {
        case 0:
            written = WriteBmp(image, file.stream());
            break;
        case 1: {
            JpegSettings settings;
            // Keeps the low eight bits: 346 becomes 90.
            settings.quality = options.jpgQuality & 0xFF;
            settings.gray = options.jpgGray == 1;
            written = WriteJpeg(image, settings, file.stream());
            break;
        }
        case 2:
            written = WritePng(image, BackgroundPngSettings(), file.stream());
            break;
        case 3:
            written = WriteGif(image, file.stream());
            break;
        // An unknown format writes nothing and ends as a failure below.
        default:
            break;
    }
    if (!written) {
        file.abandon(errno ? std::strerror(errno) : "the image cannot be encoded in this format");
        return file.failure();
    }
    // Buffered bytes may reach the disk only here, so a full disk can still show up after the
    // encoder succeeded.
    if (!file.commit()) return file.failure();
    return std::nullopt;
}

}  // namespace vexo
