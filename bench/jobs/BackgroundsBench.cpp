// Background benchmark. Subcommands:
//   make <folder> <pages>       writes text.pdf, mixed.pdf and graphics.pdf
//   stages <pdf> <dpi>          times each stage page by page: render (with and without
//                               text), PPM write, PNM read, and every encoder variant
//   pipeline <pdf> <dpi> <fmt>  the product path (render all, then re-encode all) in a
//                               scratch folder, pages/s and peak memory
#include <PDFDoc.h>
#include <goo/GooString.h>
#include <png.h>
#include <splash/SplashBitmap.h>
#include <sys/resource.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "ProcessInfo.h"
#include "jobs/BackgroundRasterizer.h"
#include "jobs/Backgrounds.h"
#include "jobs/BmpWriter.h"
#include "jobs/CoreSettings.h"
#include "jobs/GifWriter.h"
#include "jobs/JpegWriter.h"
#include "jobs/PngWriter.h"
#include "jobs/PnmReader.h"
#include "jobs/ProgramFolders.h"
#include "platform/StopEvent.h"

using namespace vexo;

using namespace vexo;

namespace {

using vexo::testsupport::peakMemoryKb;
using vexo::testsupport::programFolder;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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
    std::uintmax_t bytes = 0;
};

struct Encoder {
    std::string name;
    std::string extension;
    std::function<bool(const RgbImage&, std::FILE*)> write;
};

std::vector<Encoder> encoders() {
    auto png = [](const char* name, PngSettings settings) {
        return Encoder{name, "png", [settings](const RgbImage& image, std::FILE* out) {
                           return WritePng(image, settings, out);
                       }};
    };
    auto pngWith = [&](const char* name, int level, int strategy, int filters) {
        PngSettings settings;
        settings.compressionLevel = level;
        settings.strategy = strategy;
        settings.filters = filters;
        return png(name, settings);
    };
    auto jpeg = [](const char* name, bool gray, bool optimize, bool fastDct) {
        return Encoder{name, "jpg", [=](const RgbImage& image, std::FILE* out) {
                           JpegSettings settings;
                           settings.quality = 70;
                           settings.gray = gray;
                           settings.optimizeCoding = optimize;
                           settings.fastDct = fastDct;
                           return WriteJpeg(image, settings, out);
                       }};
    };
    PngSettings libraryDefaults;
    libraryDefaults.libraryDefaults = true;
    return {
        {"bmp", "bmp", WriteBmp},
        jpeg("jpeg q70 chosen (optimized)", false, true, false),
        jpeg("jpeg q70 islow", false, false, false),
        jpeg("jpeg q70 ifast", false, false, true),
        jpeg("jpeg q70 gray chosen", true, true, false),
        png("png libpng defaults", libraryDefaults),
        png("png chosen (level 4, up)", BackgroundPngSettings()),
        pngWith("png level 2, none", 2, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE),
        pngWith("png level 5, none", 5, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE),
        pngWith("png level 6, up", 6, Z_DEFAULT_STRATEGY, PNG_FILTER_UP),
        pngWith("png level 6, sub", 6, Z_DEFAULT_STRATEGY, PNG_FILTER_SUB),
        pngWith("png rle, none", 1, Z_RLE, PNG_FILTER_NONE),
        pngWith("png rle, up", 1, Z_RLE, PNG_FILTER_UP),
        pngWith("png level 1, none|sub|up", 1, Z_DEFAULT_STRATEGY, PNG_FAST_FILTERS),
        {"gif", "gif", WriteGif},
    };
}

std::uintmax_t fileSize(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

int stages(const std::string& pdfPath, double dpi) {
    std::string folder = scratchFolder("stages");
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk()) return 1;
    const int pages = doc.getNumPages();
    std::vector<Encoder> all = encoders();
    Stage renderWithText{"render, text drawn (as gs)"};
    Stage render{"render"}, ppmWrite{"PPM write"}, pnmRead{"PNM read"};
    std::vector<Stage> encoded;
    for (const Encoder& e : all) encoded.push_back({"encode " + e.name});
    {
        // Without the core settings of a file glyphs are drawn, as the peer draws them.
        InstallDefaultCoreSettings(programFolder());
        BackgroundRasterizer rasterizer(doc);
        for (int page = 1; page <= pages; ++page) {
            auto start = Clock::now();
            rasterizer.render(page, dpi);
            renderWithText.seconds += secondsSince(start);
        }
    }
    {
        // As the product does: render every page, writing each as soon as it is rendered.
        CoreSettings settings(programFolder(), nullptr);
        BackgroundRasterizer rasterizer(doc);
        for (int page = 1; page <= pages; ++page) {
            auto start = Clock::now();
            SplashBitmap* bitmap = rasterizer.render(page, dpi);
            render.seconds += secondsSince(start);
            std::string ppm = folder + BackgroundBaseName("page", page) + ".ppm";
            start = Clock::now();
            if (!bitmap || WritePpmFile(*bitmap, ppm)) return 1;
            ppmWrite.seconds += secondsSince(start);
            ppmWrite.bytes += fileSize(ppm);
        }
    }
    RgbImage image;  // reused from page to page, as the re-encoding step does
    for (int page = 1; page <= pages; ++page) {
        auto start = Clock::now();
        std::string error =
            ReadPnmFileInto(folder + BackgroundBaseName("page", page) + ".ppm", image);
        pnmRead.seconds += secondsSince(start);
        if (!error.empty()) return 1;
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::string out = folder + "encoded." + all[i].extension;
            std::FILE* file = std::fopen(out.c_str(), "wb");
            if (!file) return 1;
            start = Clock::now();
            bool ok = all[i].write(image, file);
            ok = std::fclose(file) == 0 && ok;
            encoded[i].seconds += secondsSince(start);
            if (!ok) return 1;
            encoded[i].bytes += fileSize(out);
        }
    }
    std::printf("%s: %d pages at %g dpi\n", pdfPath.c_str(), pages, dpi);
    std::printf("  %-36s %10s %10s %12s\n", "stage", "pages/s", "ms/page", "KB/page");
    auto print = [&](const Stage& s) {
        std::printf("  %-36s %10.1f %10.2f %12.1f\n", s.name.c_str(), pages / s.seconds,
                    1000 * s.seconds / pages, s.bytes / 1024.0 / pages);
    };
    print(renderWithText);
    print(render);
    print(ppmWrite);
    print(pnmRead);
    for (const Stage& s : encoded) print(s);
    std::printf("  peak memory: %ld KB\n", peakMemoryKb());
    std::filesystem::remove_all(folder);
    return 0;
}

int pipeline(const std::string& pdfPath, double dpi, int format) {
    std::string folder = scratchFolder("pipeline");
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk()) return 1;
    const int pages = doc.getNumPages();
    auto start = Clock::now();
    std::size_t failures;
    {
        CoreSettings settings(programFolder(), nullptr);
        failures = RenderBackgrounds(doc, 1, pages, dpi, folder, "page").size();
    }
    double renderSeconds = secondsSince(start);
    start = Clock::now();
    StopEvent stop;
    failures += ReencodeBackgrounds(folder, {format, 70, 0}, stop).size();
    double encodeSeconds = secondsSince(start);
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        bytes += entry.file_size();
    std::printf(
        "%s: %d pages, format %s: render+PPM %.1f pages/s, re-encode %.1f pages/s, "
        "total %.2f s, %.1f KB/page, peak memory %ld KB%s\n",
        pdfPath.c_str(), pages, ImageExtension(format), pages / renderSeconds,
        pages / encodeSeconds, renderSeconds + encodeSeconds, bytes / 1024.0 / pages,
        peakMemoryKb(), failures ? " (FAILURES)" : "");
    std::filesystem::remove_all(folder);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "make") {
        int pages = std::atoi(args[2].c_str());
        bool ok = benchdocs::WriteTextHeavyPdf(args[1] + "/text.pdf", pages) &&
                  benchdocs::WriteMixedPdf(args[1] + "/mixed.pdf", pages) &&
                  benchdocs::WriteGraphicsHeavyPdf(args[1] + "/graphics.pdf", pages);
        return ok ? 0 : 1;
    }
    if (args.size() == 3 && args[0] == "stages") return stages(args[1], std::atof(args[2].c_str()));
    if (args.size() == 4 && args[0] == "pipeline")
        return pipeline(args[1], std::atof(args[2].c_str()), std::atoi(args[3].c_str()));
    std::fprintf(stderr,
                 "usage: jobs_bench make <folder> <pages> | stages <pdf> <dpi> |"
                 " pipeline <pdf> <dpi> <format>\n");
    return 2;
}
