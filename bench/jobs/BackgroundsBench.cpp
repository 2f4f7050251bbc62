// SPDX-License-Identifier: GPL-3.0-or-later
// Background benchmark. Subcommands:
//   make <folder> <pages>           writes text.pdf, mixed.pdf and graphics.pdf
//   stages <pdf> <dpi> [exact]      times each stage page by page: render (with and without
//                                   text), the flat-page check, and every encoder variant
//                                   (libpng with zlib, libdeflate, libspng) on the bitmap; with
//                                   "exact", on the bitmap with text, as the exact look has it
//   pipeline <pdf> <dpi> <fmt> <n>  the product path (render and encode every page on n
//                                   threads) in a scratch folder, pages/s and peak memory
//   reduction <pdf> <dpi>           renders each page with large images averaged down first
//                                   and at their full size: the time of each, and how far
//                                   the pixels differ (mean and largest difference of a
//                                   channel, share of channels more than 8 apart, PSNR)
#include <PDFDoc.h>
#include <goo/GooString.h>
#include <png.h>
#include <splash/SplashBitmap.h>
#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "ProcessInfo.h"
#include "imaging/BmpWriter.h"
#include "imaging/GifWriter.h"
#include "imaging/JpegWriter.h"
#include "imaging/PngWriter.h"
#include "jobs/backgrounds/BackgroundPipeline.h"
#include "jobs/backgrounds/BackgroundRasterizer.h"
#include "jobs/backgrounds/FlatPageCache.h"
#include "jobs/setup/CoreSettings.h"

using namespace vexo;

namespace {

using vexo::testsupport::peakMemoryKb;
using vexo::testsupport::programFolder;

using Clock = std::chrono::steady_clock;

// Read from the steady clock, so a change of the system time during a run cannot distort a result.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whatever an earlier run left under this name is deleted first, because pipeline sums the size of
// every file it finds in the folder. The path is returned with a closing slash, and callers append
// file names to it directly.
std::string scratchFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("vexo-jobs-bench-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

// One timed stage: total seconds and output bytes over all pages.
struct Stage {
    std::string name;
    double seconds = 0;
    // Stays 0 for the render and flat-colour stages, which write no file, so their KB/page column
    // prints 0.0.
    std::uintmax_t bytes = 0;
};

// Pairs a printed label with a function that writes one whole image to an already open file and
// returns false on failure. The function never closes the file; stages does that, inside the timed
// span.
struct Encoder {
    std::string name;
    std::string extension;
    std::function<bool(const RgbRows&, std::FILE*)> write;
};

// libspng with zlib inside, every row "up" filtered, at a zlib level.
bool writeSpng(const RgbRows& image, int level, std::FILE* out) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) return false;
    // Zero-initialised, so the fields not set below keep 0, which in PNG means the standard
    // compression and filter methods and no interlacing.
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(image.width);
    ihdr.height = static_cast<std::uint32_t>(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    // The chain stops at the first call that fails. Options, output file and header have to be in
    // place before spng_encode_image, which in progressive mode gets no pixels (null, length 0)
    // and only prepares the encoder for the rows fed in the loop below.
    bool ok = spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, level) == 0 &&
              spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP) == 0 &&
              spng_set_png_file(ctx, out) == 0 && spng_set_ihdr(ctx, &ihdr) == 0 &&
              spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE) == 0;
    for (int y = 0; ok && y < image.height; ++y) {
        const int result = spng_encode_row(ctx, image.row(y), image.rowBytes());
        // libspng answers the last row with SPNG_EOI instead of 0, so that code counts as success
        // there and nowhere else. On an image of 100 rows it is accepted at y = 99; at y = 98 it
        // would end the loop as a failure.
        ok = result == 0 || (result == SPNG_EOI && y == image.height - 1);
    }
    // Reached on success and on failure alike once the context exists. Freeing it leaves the FILE
    // open for the caller.
    spng_ctx_free(ctx);
    return ok;
}

std::vector<Encoder> encoders() {
    // Turns a writer factory into an Encoder. The factory is captured by value because the Encoder
    // outlives this function, and it is called anew for each image, so no writer state carries
    // over from one page to the next.
    auto rows = [](const char* name, const char* extension, auto makeWriter) {
        return Encoder{name, extension, [makeWriter](const RgbRows& image, std::FILE* out) {
                           auto writer = makeWriter();
                           return WriteWholeImage(*writer, image, out);
                       }};
    };
    // The entries labelled libpng+zlib pass deflate level 0. Those labelled libdeflate pass 1 to 6
    // and hold the zlib level at 4, so only the deflate level varies among them.
    auto png = [&](const char* name, int zlibLevel, int filters, int deflateLevel) {
        PngSettings settings;
        settings.compressionLevel = zlibLevel;
        settings.strategy = Z_DEFAULT_STRATEGY;
        settings.filters = filters;
        settings.deflateLevel = deflateLevel;
        return rows(name, "png", [settings] { return MakePngRowWriter(settings); });
    };
    auto jpeg = [&](const char* name, bool gray, bool optimize, bool fastDct) {
        JpegSettings settings;
        settings.quality = 70;
        settings.gray = gray;
        settings.optimizeCoding = optimize;
        settings.fastDct = fastDct;
        return rows(name, "jpg", [settings] { return MakeJpegRowWriter(settings); });
    };
    auto spng = [](const char* name, int level) {
        return Encoder{name, "png", [level](const RgbRows& image, std::FILE* out) {
                           return writeSpng(image, level, out);
                       }};
    };
    PngSettings libraryDefaults;
    libraryDefaults.libraryDefaults = true;
    // The order here is the order of the printed table. The extension also picks the scratch file
    // in stages, so all the png entries write to the same name one after another.
    return {
        rows("bmp", "bmp", [] { return MakeBmpRowWriter(); }),
        jpeg("jpeg q70 chosen (optimized)", false, true, false),
        jpeg("jpeg q70 gray chosen", true, true, false),
        rows("png libpng defaults", "png", [=] { return MakePngRowWriter(libraryDefaults); }),
        png("png libpng+zlib level 4, up (before)", 4, PNG_FILTER_UP, 0),
        png("png libpng+zlib level 1, up", 1, PNG_FILTER_UP, 0),
        spng("png libspng level 4, up", 4),
        spng("png libspng level 1, up", 1),
        png("png libdeflate level 1, up", 4, PNG_FILTER_UP, 1),
        png("png libdeflate level 2, up", 4, PNG_FILTER_UP, 2),
        png("png libdeflate level 4, up", 4, PNG_FILTER_UP, 4),
        png("png libdeflate level 6, up", 4, PNG_FILTER_UP, 6),
        rows("png chosen", "png", [] { return MakePngRowWriter(BackgroundPngSettings()); }),
        rows("png chosen, grey when colourless", "png",
             [] { return MakePngRowWriter(BackgroundPngSettings(true)); }),
        rows("gif", "gif", [] { return MakeGifRowWriter(); }),
    };
}

std::uintmax_t fileSize(const std::string& path) {
    // With an error code file_size does not throw but returns the largest possible value on
    // failure, so ec is tested and 0 returned; otherwise one missing file would swamp the byte
    // total.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// Makes two passes over the document: the first only times rendering under the default core
// settings, the second renders again and runs the flat check and every encoder on each bitmap. Any
// failed step of the second pass ends the run with 1 before a table is printed.
int stages(const std::string& pdfPath, double dpi, bool withText) {
    std::string folder = scratchFolder("stages");
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk()) return 1;
    const int pages = doc.getNumPages();
    std::vector<Encoder> all = encoders();
    Stage renderWithText{"render, text drawn (as the peers)"};
    Stage render{withText ? "render, text drawn (exact look)" : "render"};
    Stage flatCheck{"flat-colour check"};
    int flatPages = 0;
    std::vector<Stage> encoded;
    // Filled in the order of the encoders, so encoded[i] collects the figures of all[i].
    for (const Encoder& e : all) encoded.push_back({"encode " + e.name});
    {
        // Without the core settings of a file glyphs are drawn, as the peers draw them.
        InstallDefaultCoreSettings(programFolder());
        BackgroundRasterizer rasterizer(doc);
        for (int page = 1; page <= pages; ++page) {
            auto start = Clock::now();
            rasterizer.render(page, dpi);
            renderWithText.seconds += secondsSince(start);
        }
    }
    // Declared before the second rasterizer, so it is in place for every render of this pass and
    // is destroyed after it.
    CoreSettings settings(programFolder(), nullptr);
    BackgroundRasterizer rasterizer(doc, {.withText = withText});
    for (int page = 1; page <= pages; ++page) {
        auto start = Clock::now();
        SplashBitmap* bitmap = rasterizer.render(page, dpi);
        render.seconds += secondsSince(start);
        if (!bitmap) return 1;
        const auto image =
            BackgroundRasterizer::rowsOf(bitmap, bitmap->getWidth(), bitmap->getHeight());
        if (!image) return 1;
        // The clock restarts here, which keeps the building of the row view out of both the render
        // and the flat-check times.
        start = Clock::now();
        if (FlatColourOf(*image)) ++flatPages;
        flatCheck.seconds += secondsSince(start);
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::string out = folder + "encoded." + all[i].extension;
            std::FILE* file = std::fopen(out.c_str(), "wb");
            if (!file) return 1;
            // Started after fopen, so opening the file is not counted, while the fclose below is:
            // buffered output may reach the file only then.
            start = Clock::now();
            bool ok = all[i].write(*image, file);
            // fclose stands first in the condition so that it runs even when the encoder failed. A
            // failed close counts as a failed encode.
            ok = std::fclose(file) == 0 && ok;
            encoded[i].seconds += secondsSince(start);
            if (!ok) return 1;
            // Read after the close, when the size is final, and outside the timed span.
            encoded[i].bytes += fileSize(out);
        }
    }
    std::printf("%s: %d pages at %g dpi, %d of one flat colour\n", pdfPath.c_str(), pages, dpi,
                flatPages);
    std::printf("  %-44s %10s %10s %12s\n", "stage", "pages/s", "ms/page", "KB/page");
    // Converts totals to rates. For 200 pages, 4 s and 10,240,000 bytes it prints 50.0 pages/s,
    // 20.00 ms/page and 50.0 KB/page.
    auto print = [&](const Stage& s) {
        std::printf("  %-44s %10.1f %10.2f %12.1f\n", s.name.c_str(), pages / s.seconds,
                    1000 * s.seconds / pages, s.bytes / 1024.0 / pages);
    };
    print(renderWithText);
    print(render);
    print(flatCheck);
    for (const Stage& s : encoded) print(s);
    // A figure for the whole process, covering both passes and all encoders rather than one stage.
    std::printf("  peak memory: %ld KB\n", peakMemoryKb());
    std::filesystem::remove_all(folder);
    return 0;
}

int pipeline(const std::string& pdfPath, double dpi, int format, int threads) {
    std::string folder = scratchFolder("pipeline");
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk()) return 1;
    const int pages = doc.getNumPages();
    BackgroundRun run;
    run.sourcePath = pdfPath;
    run.first = 1;
    run.last = pages;
    run.dpi = dpi;
    run.outputPrefix = folder + "page";
    run.image = {format, 70, 0};
    run.threads = threads;
    auto start = Clock::now();
    // Declared outside the block because it is needed after the core settings are gone. The time
    // is read after the block too, so it includes setting them up and tearing them down.
    std::size_t failures;
    {
        CoreSettings settings(programFolder(), nullptr);
        failures = WriteBackgrounds(doc, run).size();
    }
    const double seconds = secondsSince(start);
    std::uintmax_t bytes = 0;
    // Counts whatever the run left in the folder. After failures the line is still printed, marked
    // as such, with the average still taken over all pages.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        bytes += entry.file_size();
    std::printf(
        "%s: %d pages, format %s, %d threads: %.1f pages/s, total %.2f s, "
        "%.1f KB/page, peak memory %ld KB%s\n",
        pdfPath.c_str(), pages, ImageExtension(format), threads, pages / seconds, seconds,
        bytes / 1024.0 / pages, peakMemoryKb(), failures ? " (FAILURES)" : "");
    std::filesystem::remove_all(folder);
    return failures ? 1 : 0;
}

int reduction(const std::string& pdfPath, double dpi) {
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk()) return 1;
    CoreSettings settings(programFolder(), nullptr);
    BackgroundRasterizer reduced(doc);
    // A second rasterizer on the same document, differing only in this option, so both bitmaps of
    // a page can be compared byte by byte.
    BackgroundRasterizer full(doc, {.reduceLargeImages = false});
    std::printf("%s at %g dpi: reduced first against full size\n", pdfPath.c_str(), dpi);
    std::printf("  %4s %10s %10s %10s %8s %10s %8s\n", "page", "reduced s", "full s", "mean diff",
                "max", "> 8 apart", "PSNR dB");
    for (int page = 1; page <= doc.getNumPages(); ++page) {
        auto start = Clock::now();
        SplashBitmap* a = reduced.render(page, dpi);
        const double reducedSeconds = secondsSince(start);
        start = Clock::now();
        SplashBitmap* b = full.render(page, dpi);
        const double fullSeconds = secondsSince(start);
        // Samples are paired by position, so bitmaps of different sizes cannot be compared and end
        // the run.
        if (!a || !b || a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight())
            return 1;
        const auto rowsA = BackgroundRasterizer::rowsOf(a, a->getWidth(), a->getHeight());
        const auto rowsB = BackgroundRasterizer::rowsOf(b, b->getWidth(), b->getHeight());
        if (!rowsA || !rowsB) return 1;
        double sum = 0, squares = 0;
        int largest = 0;
        long apart = 0;
        // One sample is one colour channel of one pixel: 100 by 50 pixels give 15,000. The cast
        // makes the multiplication run in long.
        const long samples = static_cast<long>(rowsA->rowBytes()) * rowsA->height;
        for (int y = 0; y < rowsA->height; ++y)
            for (std::size_t i = 0; i < rowsA->rowBytes(); ++i) {
                const int d = std::abs(rowsA->row(y)[i] - rowsB->row(y)[i]);
                sum += d;
                squares += static_cast<double>(d) * d;
                largest = std::max(largest, d);
                // Adds 1 when the comparison holds: a difference of 8 is not counted, 9 is.
                apart += d > 8;
            }
        // Differences of 0, 0, 3 and 9 give a mean of 3, a mean square of 90 / 4 = 22.5, a share
        // of 25% and a PSNR of about 34.6 dB. Identical pages have a mean square of 0, which would
        // divide by zero, so 99.0 is printed for them.
        const double mse = squares / samples;
        std::printf("  %4d %10.3f %10.3f %10.3f %8d %9.3f%% %8.1f\n", page, reducedSeconds,
                    fullSeconds, sum / samples, largest, 100.0 * apart / samples,
                    mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the subcommand and the sizes tested below include
    // it. Each test checks the size before it reads an element.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "make") {
        int pages = std::atoi(args[2].c_str());
        // Stops at the first document that cannot be written; the later ones are then not
        // attempted.
        bool ok = benchdocs::WriteTextHeavyPdf(args[1] + "/text.pdf", pages) &&
                  benchdocs::WriteMixedPdf(args[1] + "/mixed.pdf", pages) &&
                  benchdocs::WriteGraphicsHeavyPdf(args[1] + "/graphics.pdf", pages);
        return ok ? 0 : 1;
    }
    // A fourth word other than "exact" matches no branch and falls through to the usage text.
    if ((args.size() == 3 || (args.size() == 4 && args[3] == "exact")) && args[0] == "stages")
        return stages(args[1], std::atof(args[2].c_str()), args.size() == 4);
    if (args.size() == 5 && args[0] == "pipeline")
        return pipeline(args[1], std::atof(args[2].c_str()), std::atoi(args[3].c_str()),
                        std::atoi(args[4].c_str()));
    if (args.size() == 3 && args[0] == "reduction")
        return reduction(args[1], std::atof(args[2].c_str()));
    std::fprintf(stderr,
                 "usage: jobs_bench make <folder> <pages> | stages <pdf> <dpi> [exact] |"
                 " pipeline <pdf> <dpi> <format> <threads> | reduction <pdf> <dpi>\n");
    // Separates a wrong command line (2) from a run that failed (1).
    return 2;
}
