/*
 * Renders pages one after another on the calling thread and stores each bitmap as a PPM file. The
 * rasteriser holds a single bitmap that the next render replaces, so each one is written out
 * before the loop moves on. A file that cannot be written adds a failure to the result, and the
 * loop goes on with the next page.
 */
#include "jobs/BackgroundRender.h"

#include <splash/SplashBitmap.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "jobs/BackgroundRasterizer.h"
#include "platform/ReplacingFile.h"

namespace vexo {

std::string BackgroundBaseName(const std::string& title, int placeInRange) {
    char number[16];
    // Three digits is a minimum: 7 gives 007 and 1234 stays 1234.
    std::snprintf(number, sizeof number, "%03d", placeInRange);
    return title + number;
}

std::optional<OutputFailure> WritePpmFile(SplashBitmap& bitmap, const std::string& path) {
    ReplacingFile file(path);
    if (!file.stream()) return file.failure();
    // Row by row rather than the core's writer, which puts out one byte at a time.
    const int width = bitmap.getWidth(), height = bitmap.getHeight();
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    const unsigned char* row = bitmap.getDataPtr();
    // Cleared so that an old error is not reported: a wrong mode or missing data leaves it at 0,
    // and the fixed text below is used.
    errno = 0;
    bool written = bitmap.getMode() == splashModeRGB8 && row &&
                   std::fprintf(file.stream(), "P6\n%d %d\n255\n", width, height) > 0;
    // Rows are getRowSize() apart, but only the 3 * width sample bytes are written, since P6 rows
    // have no padding.
    for (int y = 0; written && y < height; ++y, row += bitmap.getRowSize())
        written = std::fwrite(row, 1, rowBytes, file.stream()) == rowBytes;
    if (!written) {
        file.abandon(errno ? std::strerror(errno) : "the page bitmap cannot be written");
        return file.failure();
    }
    if (!file.commit()) return file.failure();
    return std::nullopt;
}

std::vector<OutputFailure> RenderBackgrounds(PDFDoc& doc, int first, int last, double dpi,
                                             const std::string& jobFolder, const std::string& title,
                                             const std::function<void(int page)>& onPageRendered) {
    std::vector<OutputFailure> failures;
    BackgroundRasterizer rasterizer(doc);
    for (int page = first; page <= last; ++page) {
        SplashBitmap* bitmap = rasterizer.render(page, dpi);
        if (!bitmap) continue;
        std::string path = jobFolder + BackgroundBaseName(title, page - first + 1) + ".ppm";
        if (auto failure = WritePpmFile(*bitmap, path)) failures.push_back(std::move(*failure));
        if (onPageRendered) onPageRendered(page);
    }
    return failures;
}

}  // namespace vexo
