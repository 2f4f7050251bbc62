// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/PageBackground.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ReplacingFile.h"

namespace vexo {

namespace {

// Renders a page and writes its image, choosing the path by how many rows fit the band size. A
// page that fits is rendered whole and, if it is one flat colour, served from the shared cache of
// encoded images. A taller one is rendered and encoded band by band, straight to the file.
// Failures come back with the image's path and a reason.
constexpr const char* kPageUnreadable = "the page cannot be read from the document";
constexpr const char* kPageTooWide = "the page is too large to render";
constexpr const char* kRenderFailed = "the page could not be rendered";

// The image encoded into memory, for the flat-page cache.
std::optional<std::string> encodeToMemory(const RgbRows& rows, const ImageOptions& options,
                                          const ImageStorage& storage) {
    // open_memstream allocates this buffer, and the caller has to free it whether or not the
    // encoding succeeded.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (!stream) return std::nullopt;
    auto writer = MakeImageRowWriter(options, storage);
    const bool written = writer && WriteWholeImage(*writer, rows, stream);
    // The writer goes first, since it may still use the stream.
    writer.reset();
    // Closing flushes the stream and settles buffer and size, so neither is read before this.
    const bool closed = std::fclose(stream) == 0;
    std::optional<std::string> bytes;
    if (written && closed) bytes.emplace(buffer, size);
    std::free(buffer);
    return bytes;
}

}  // namespace

PageBackgroundWriter::PageBackgroundWriter(PDFDoc& doc, const ImageOptions& options,
                                           FlatPageCache& flatPages, std::size_t bandBytes,
                                           const PageDrawing& drawing)
    : rasterizer_(doc, {.withText = drawing.withText}),
      drawing_(drawing),
      options_(options),
      flatPages_(flatPages),
      bandBytes_(bandBytes) {}

Expected<void> PageBackgroundWriter::write(int page, double dpi, const std::string& path,
                                           const std::function<void()>& onBand) {
    auto failed = [&](std::string reason) {
        return Failure{.path = path, .reason = std::move(reason)};
    };
    const std::optional<Resolution> resolution =
        drawing_.withText || drawing_.density != 1
            ? rasterizer_.fittedResolution(page, dpi, drawing_.density)
            : Resolution{dpi, dpi};
    const std::optional<PagePixels> size =
        resolution ? rasterizer_.pageSize(page, *resolution) : std::nullopt;
    if (!size) return failed(kPageUnreadable);
    const std::size_t rowBytes = static_cast<std::size_t>(size->width) * 3;
    // Past this check at least one row fits a band; with zero rows the loop in writeBanded would
    // not advance.
    if (rowBytes > bandBytes_) return failed(kPageTooWide);
    // With the default band of 50331648 bytes, a page 10000 pixels wide has rows of 30000 bytes,
    // so 1677 rows fit; at a height of 14000 it takes nine bands.
    const auto bandRows = static_cast<int>(
        std::min<std::size_t>(bandBytes_ / rowBytes, static_cast<std::size_t>(size->height)));

    // Only a page held whole can be tested for a flat colour, so banded pages bypass the cache.
    if (bandRows == size->height) {
        const std::optional<RgbRows> rows =
            rasterizer_.renderRows(page, *resolution, *size, 0, size->height);
        if (!rows) return failed(kRenderFailed);
        return writeWhole(*rows, path);
    }
    return writeBanded(page, *resolution, *size, bandRows, path, onBand);
}

Expected<void> PageBackgroundWriter::writeWhole(const RgbRows& rows, const std::string& path) {
    // BMP is a plain copy of the pixels: nothing to gain from the cache.
    const std::optional<std::uint32_t> colour =
        options_.imageFormat == 0 ? std::nullopt : FlatColourOf(rows);
    if (!colour) return EncodeImage(rows, options_, path, storage());
    // The key holds no format, quality or drawing choice, so writers sharing a cache must agree on
    // those. Two threads may both miss and encode the same page; each then writes its own bytes.
    FlatPageCache::Bytes bytes = flatPages_.find(rows.width, rows.height, *colour);
    if (!bytes) {
        std::optional<std::string> encoded = encodeToMemory(rows, options_, storage());
        if (!encoded) {
            // Not encodable in memory (or not in this format): the file says why.
            return EncodeImage(rows, options_, path, storage());
        }
        bytes = std::make_shared<const std::string>(std::move(*encoded));
        // keep receives its own copy, so the write below works even when the cache declines it.
        flatPages_.keep(rows.width, rows.height, *colour, *bytes);
    }
    return ReplaceFileContents(path, *bytes, ReplacingFile::Durability::Cached);
}

Expected<void> PageBackgroundWriter::writeBanded(int page, Resolution resolution,
                                                 const PagePixels& size, int bandRows,
                                                 const std::string& path,
                                                 const std::function<void()>& onBand) {
    ImageFileEncoder encoder(options_, path, storage());
    bool ok = encoder.start(size.width, size.height);
    // A failed start or write ends the loop, and finish below returns the reason.
    for (int top = 0; ok && top < size.height; top += bandRows) {
        // The last band takes what is left: 14000 rows in bands of 1677 end with one of 584.
        const int rows = std::min(bandRows, size.height - top);
        const std::optional<RgbRows> band = rasterizer_.renderRows(page, resolution, size, top, rows);
        if (!band)  // the encoder drops its temporary file
            return Failure{.path = path, .reason = kRenderFailed};
        ok = encoder.writeRows(*band);
        if (onBand) onBand();
    }
    return encoder.finish();
}

}  // namespace vexo
