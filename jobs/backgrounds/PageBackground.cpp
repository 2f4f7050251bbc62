// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/PageBackground.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ReplacingFile.h"

namespace vexo {

namespace {

constexpr const char* kPageUnreadable = "the page cannot be read from the document";
constexpr const char* kPageTooWide = "the page is too large to render";
constexpr const char* kRenderFailed = "the page could not be rendered";

// The image encoded into memory, for the flat-page cache.
std::optional<std::string> encodeToMemory(const RgbRows& rows, const ImageOptions& options,
                                          const ImageStorage& storage) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (!stream) return std::nullopt;
    auto writer = MakeImageRowWriter(options, storage);
    const bool written = writer && WriteWholeImage(*writer, rows, stream);
    writer.reset();
    const bool closed = std::fclose(stream) == 0;
    std::optional<std::string> bytes;
    if (written && closed) bytes.emplace(buffer, size);
    std::free(buffer);
    return bytes;
}

std::string reasonOf(const OutputFailure& failure) { return failure.reason; }

}  // namespace

PageBackgroundWriter::PageBackgroundWriter(PDFDoc& doc, const ImageOptions& options,
                                           FlatPageCache& flatPages, std::size_t bandBytes,
                                           const PageDrawing& drawing)
    : rasterizer_(doc, RasterizerChoices{.withText = drawing.withText}),
      drawing_(drawing),
      options_(options),
      flatPages_(flatPages),
      bandBytes_(bandBytes) {}

std::optional<BackgroundFailure> PageBackgroundWriter::write(int page, double dpi,
                                                             const std::string& path,
                                                             const std::function<void()>& onBand) {
    auto failed = [&](std::string reason) {
        return BackgroundFailure{page, path, std::move(reason)};
    };
    const std::optional<Resolution> resolution =
        drawing_.withText || drawing_.density != 1
            ? rasterizer_.fittedResolution(page, dpi, drawing_.density)
            : Resolution{dpi, dpi};
    const std::optional<PagePixels> size =
        resolution ? rasterizer_.pageSize(page, *resolution) : std::nullopt;
    if (!size) return failed(kPageUnreadable);
    const std::size_t rowBytes = static_cast<std::size_t>(size->width) * 3;
    if (rowBytes > bandBytes_) return failed(kPageTooWide);
    const auto bandRows = static_cast<int>(
        std::min<std::size_t>(bandBytes_ / rowBytes, static_cast<std::size_t>(size->height)));

    std::optional<std::string> reason;
    if (bandRows == size->height) {
        const std::optional<RgbRows> rows =
            rasterizer_.renderRows(page, *resolution, *size, 0, size->height);
        reason = rows ? writeWhole(*rows, path) : kRenderFailed;
    } else {
        reason = writeBanded(page, *resolution, *size, bandRows, path, onBand);
    }
    if (reason) return failed(std::move(*reason));
    return std::nullopt;
}

std::optional<std::string> PageBackgroundWriter::writeWhole(const RgbRows& rows,
                                                            const std::string& path) {
    // BMP is a plain copy of the pixels: nothing to gain from the cache.
    const std::optional<std::uint32_t> colour =
        options_.imageFormat == 0 ? std::nullopt : FlatColourOf(rows);
    if (!colour) {
        if (auto failure = EncodeImage(rows, options_, path, storage())) return reasonOf(*failure);
        return std::nullopt;
    }
    FlatPageCache::Bytes bytes = flatPages_.find(rows.width, rows.height, *colour);
    if (!bytes) {
        std::optional<std::string> encoded = encodeToMemory(rows, options_, storage());
        if (!encoded) {
            // Not encodable in memory (or not in this format): the file says why.
            if (auto failure = EncodeImage(rows, options_, path, storage()))
                return reasonOf(*failure);
            return std::nullopt;
        }
        bytes = std::make_shared<const std::string>(std::move(*encoded));
        flatPages_.keep(rows.width, rows.height, *colour, *bytes);
    }
    OutputFailure failure;
    if (!ReplaceFileContents(path, *bytes, ReplacingFile::Durability::Cached, &failure))
        return failure.reason;
    return std::nullopt;
}

std::optional<std::string> PageBackgroundWriter::writeBanded(int page, Resolution resolution,
                                                             const PagePixels& size, int bandRows,
                                                             const std::string& path,
                                                             const std::function<void()>& onBand) {
    ImageFileEncoder encoder(options_, path, storage());
    bool ok = encoder.start(size.width, size.height);
    for (int top = 0; ok && top < size.height; top += bandRows) {
        const int rows = std::min(bandRows, size.height - top);
        const std::optional<RgbRows> band = rasterizer_.renderRows(page, resolution, size, top, rows);
        if (!band) return kRenderFailed;  // the encoder drops its temporary file
        ok = encoder.writeRows(*band);
        if (onBand) onBand();
    }
    if (auto failure = encoder.finish()) return reasonOf(*failure);
    return std::nullopt;
}

}  // namespace vexo
