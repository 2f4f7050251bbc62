// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/ImageEncoding.h"

#include <cerrno>
#include <cstring>

#include "imaging/BmpWriter.h"
#include "imaging/GifWriter.h"
#include "imaging/JpegWriter.h"
#include "imaging/PngWriter.h"
#include "jobs/setup/OptionValues.h"
#include "platform/ReplacingFile.h"

namespace vexo {

// Maps a format index to its extension and row writer, and drives that writer into a file that
// takes its final name only on success. An encoder is used in the order start, writeRows as often
// as needed, finish. The first failure is latched in ok_: later calls then do nothing, and finish
// returns the recorded reason.
const char* ImageExtension(int imageFormat) {
    const auto formats = ImageFormatChoices();
    if (imageFormat < 0 || imageFormat >= static_cast<int>(formats.size())) return "";
    return formats[static_cast<std::size_t>(imageFormat)].name;
}

std::unique_ptr<ImageRowWriter> MakeImageRowWriter(const ImageOptions& options,
                                                   const ImageStorage& storage) {
    switch (options.imageFormat) {
        case 0:
            return MakeBmpRowWriter();
        case 1: {
            JpegSettings settings;
            // Only the low byte counts: 300 becomes 44 and -1 becomes 255.
            settings.quality = options.jpgQuality & 0xFF;
            settings.gray = options.jpgGray == 1;
            return MakeJpegRowWriter(settings);
        }
        case 2:
            return MakePngRowWriter(BackgroundPngSettings(storage.grayPngWhenColourless));
        case 3:
            return MakeGifRowWriter();
        default:
            return nullptr;
    }
}

ImageFileEncoder::ImageFileEncoder(const ImageOptions& options, const std::string& path,
                                   const ImageStorage& storage)
    : file_(path), writer_(MakeImageRowWriter(options, storage)) {
    // Cleared so that a nonzero errno in check() was set after this point.
    errno = 0;
    ok_ = file_.stream() != nullptr;
}

bool ImageFileEncoder::check(bool ok) {
    if (ok_ && !ok) {
        ok_ = false;
        // Destroying the writer may change errno, so the value is held across it for the message.
        const int error = errno;
        writer_.reset();  // before the stream it may still write to is closed
        errno = error;
        file_.abandon(errno ? std::strerror(errno) : "the image cannot be encoded in this format");
    }
    return ok_;
}

bool ImageFileEncoder::start(int width, int height) {
    // A null writer becomes a failure here, which is why start must succeed before writeRows or
    // finish use the writer.
    return ok_ && check(writer_ && writer_->start(width, height, file_.stream()));
}

bool ImageFileEncoder::writeRows(const RgbRows& rows) {
    return ok_ && check(writer_->writeRows(rows));
}

Expected<void> ImageFileEncoder::finish() {
    if (ok_ && check(writer_->finish())) return file_.commit();
    writer_.reset();
    return file_.failure();
}

Expected<void> EncodeImage(const RgbRows& image, const ImageOptions& options,
                           const std::string& path, const ImageStorage& storage) {
    ImageFileEncoder encoder(options, path, storage);
    // Both results can be passed over because the encoder remembers a failure and finish reports
    // it.
    if (encoder.start(image.width, image.height)) encoder.writeRows(image);
    return encoder.finish();
}

}  // namespace vexo
