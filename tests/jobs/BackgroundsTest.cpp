// SPDX-License-Identifier: GPL-3.0-or-later
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <goo/GooString.h>
#include <gtest/gtest.h>
#include <splash/SplashBitmap.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"
#include "imaging/JpegWriter.h"
#include "jobs/backgrounds/BackgroundPipeline.h"
#include "jobs/backgrounds/BackgroundRasterizer.h"
#include "jobs/backgrounds/BackgroundReencode.h"
#include "jobs/setup/CoreSettings.h"
#include "platform/StopEvent.h"
#include "tests/imaging/ImageDecoding.h"

namespace vexo {

using vexo::testsupport::fileExists;
using vexo::testsupport::listFolder;
using vexo::testsupport::pdfShow;
using vexo::testsupport::PdfWriter;
using vexo::testsupport::readFile;
using vexo::testsupport::TempDir;
using vexo::testsupport::writeFile;

namespace {

using Names = std::vector<std::string>;

constexpr ImageOptions kPng{2, 70, 0};

// A binary PPM of a flat colour, as an older run would have left in a job folder.
std::string ppm(int width, int height, unsigned char value) {
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
           std::string(static_cast<std::size_t>(width) * height * 3, static_cast<char>(value));
}

class BackgroundsTest : public ::testing::Test {
  protected:
    BackgroundsTest() : jobFolder(dir.path() + "job/") { ::mkdir(jobFolder.c_str(), 0700); }

    // Pages 1..count, page p (100 + 10p) points wide with a black bar, at 72 dpi.
    std::unique_ptr<PDFDoc> numberedPages(int count) {
        PdfWriter pdf;
        for (int p = 1; p <= count; ++p) pdf.addPage("0 0 0 rg 0 0 20 20 re f", 100 + 10 * p, 50);
        return open(pdf);
    }

    std::unique_ptr<PDFDoc> open(const PdfWriter& pdf) {
        sourcePath = dir.file("doc" + std::to_string(documents++) + ".pdf");
        pdf.writeTo(sourcePath);
        return std::make_unique<PDFDoc>(std::make_unique<GooString>(sourcePath));
    }

    BackgroundRun run(int first, int last, ImageOptions image = kPng, int threads = 1,
                      const std::string& title = "t") const {
        BackgroundRun r;
        r.sourcePath = sourcePath;
        r.first = first;
        r.last = last;
        r.dpi = 72;
        r.outputPrefix = jobFolder + title;
        r.image = image;
        r.threads = threads;
        return r;
    }

    // Page 1's background as PNG pixels.
    jobstest::DecodedImage renderOne(PDFDoc& doc) {
        EXPECT_TRUE(WriteBackgrounds(doc, run(1, 1)).empty());
        jobstest::DecodedImage image = jobstest::DecodePng(jobFolder + "t001.png");
        EXPECT_TRUE(image.ok);
        return image;
    }

    TempDir dir;
    std::string jobFolder;
    std::string sourcePath;
    CoreSettings settings{vexo::testsupport::programFolder(), nullptr};
    StopEvent stop;
    int documents = 0;
};

// Dark pixels (any sample below 128) inside a rectangle of an RGB image.
int darkPixels(const jobstest::DecodedImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = image.pixels.data() + 3 * (y * image.width + x);
            if (p[0] < 128 || p[1] < 128 || p[2] < 128) ++count;
        }
    return count;
}

TEST_F(BackgroundsTest, EachPageIsWrittenInItsFinalFormatWithoutIntermediateFiles) {
    auto doc = numberedPages(6);
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        std::vector<std::string> written;
        std::vector<int> done;
        BackgroundEvents events;
        events.written = [&](int, const std::string& path) { written.push_back(path); };
        events.pageDone = [&](int page) { done.push_back(page); };
        // Pages 4 to 6 are numbered from one, reported in page order.
        EXPECT_TRUE(WriteBackgrounds(*doc, run(4, 6, kPng, threads), events).empty());
        EXPECT_EQ(done, (std::vector<int>{4, 5, 6}));
        EXPECT_EQ(written,
                  (Names{jobFolder + "t001.png", jobFolder + "t002.png", jobFolder + "t003.png"}));
        EXPECT_EQ(listFolder(jobFolder), (Names{"t001.png", "t002.png", "t003.png"}));
        for (int place = 1; place <= 3; ++place) {
            jobstest::DecodedImage image =
                jobstest::DecodePng(jobFolder + "t00" + std::to_string(place) + ".png");
            EXPECT_EQ(image.width, 100 + 10 * (place + 3));  // page 3 + place
            EXPECT_EQ(image.height, 50);
        }
        std::filesystem::remove_all(jobFolder);
        ::mkdir(jobFolder.c_str(), 0700);
    }
}

TEST_F(BackgroundsTest, EveryFormatHoldsTheRenderedPixels) {
    PdfWriter pdf;
    pdf.addPage("1 0 0 rg 10 10 60 30 re f 0 0 1 RG 4 w 0 0 m 110 50 l S", 110, 50);
    auto doc = open(pdf);
    // The bitmap as the rasteriser makes it: the pixels every format starts from.
    BackgroundRasterizer rasterizer(*doc);
    const std::optional<RgbRows> rows =
        BackgroundRasterizer::rowsOf(rasterizer.render(1, 72), 110, 50);
    ASSERT_TRUE(rows);
    RgbImage rendered{110, 50, {}};
    for (int y = 0; y < 50; ++y)
        rendered.pixels.insert(rendered.pixels.end(), rows->row(y), rows->row(y) + 330);

    struct Case {
        ImageOptions options;
        const char* file;
    };
    const Case cases[] = {{{0, 70, 0}, "t001.bmp"},
                          {{1, 70, 0}, "t001.jpg"},
                          {{1, 70, 1}, "t001.jpg"},
                          {{2, 70, 0}, "t001.png"},
                          {{3, 70, 0}, "t001.gif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(WriteBackgrounds(*doc, run(1, 1, c.options)).empty());
        EXPECT_EQ(listFolder(jobFolder), Names{c.file});
        // Lossless formats keep the pixels; every format gives the file the encoder makes
        // of the rendered bitmap (PNG's bytes depend on the compressor, its pixels not).
        ASSERT_TRUE(EncodeImage(rendered, c.options, dir.file(c.file)));
        if (c.options.imageFormat == 2) {
            EXPECT_EQ(jobstest::DecodePng(jobFolder + c.file).pixels, rendered.pixels);
        } else {
            EXPECT_EQ(readFile(jobFolder + c.file), readFile(dir.file(c.file)));
        }
        ::unlink((jobFolder + c.file).c_str());
    }
}

TEST_F(BackgroundsTest, LargePagesAreRenderedInBandsWithTheSamePixels) {
    PdfWriter pdf;
    // Shapes across the band edges, an inline image and a stroke.
    pdf.addPage(
        "0.2 0.6 0.3 rg 15 5 80 190 re f 1 0 0 RG 3 w 0 0 m 120 200 l S "
        "q 100 0 0 60 10 70 cm BI /W 4 /H 3 /BPC 8 /CS /RGB ID " +
            std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x80\x80\x80"
                        "\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0"
                        "\x00\x00\x00\xff\xff\xff\x00\xff\xff\xff\x00\xff",
                        36) +
            " EI Q",
        120, 200);
    auto doc = open(pdf);
    ASSERT_TRUE(WriteBackgrounds(*doc, run(1, 1)).empty());
    jobstest::DecodedImage whole = jobstest::DecodePng(jobFolder + "t001.png");
    ::unlink((jobFolder + "t001.png").c_str());

    for (ImageOptions format : {ImageOptions{2, 70, 0}, ImageOptions{0, 70, 0}}) {
        int bands = 0;
        BackgroundEvents events;
        events.bandDone = [&] { ++bands; };
        BackgroundRun banded = run(1, 1, format);
        banded.bandBytes = 120 * 3 * 30;  // 30 rows a band: 7 bands
        ASSERT_TRUE(WriteBackgrounds(*doc, banded, events).empty());
        EXPECT_EQ(bands, 7);
        if (format.imageFormat == 2) {
            jobstest::DecodedImage image = jobstest::DecodePng(jobFolder + "t001.png");
            ASSERT_EQ(image.pixels.size(), whole.pixels.size());
            // Anti-aliased edges may differ by a step where a band cuts a shape.
            int differing = 0;
            for (std::size_t i = 0; i < image.pixels.size(); ++i)
                if (std::abs(image.pixels[i] - whole.pixels[i]) > 8) ++differing;
            EXPECT_EQ(differing, 0);
        } else {
            EXPECT_EQ(readFile(jobFolder + "t001.bmp").size(), 54u + 360u * 200u);
        }
        EXPECT_EQ(listFolder(jobFolder).size(), 1u);
        std::filesystem::remove_all(jobFolder);
        ::mkdir(jobFolder.c_str(), 0700);
    }
}

// A rendered bitmap's pixels, rows top first; its width in *width when asked.
std::vector<unsigned char> PixelsOf(SplashBitmap* bitmap, int* width = nullptr) {
    std::vector<unsigned char> pixels;
    if (!bitmap) return pixels;
    if (width) *width = bitmap->getWidth();
    const auto rows = BackgroundRasterizer::rowsOf(bitmap, bitmap->getWidth(), bitmap->getHeight());
    for (int y = 0; rows && y < rows->height; ++y)
        pixels.insert(pixels.end(), rows->row(y), rows->row(y) + rows->rowBytes());
    return pixels;
}

// Pixels of page 1 drawn by the core's own rasteriser (no part of ours) at dpi.
std::vector<unsigned char> PlainSplashPixels(PDFDoc& doc, double dpi) {
    SplashColor paper = {255, 255, 255};
    SplashOutputDev device(splashModeRGB8, 1, false, paper, true);
    device.setFontAntialias(true);
    device.setVectorAntialias(true);
    device.startDoc(&doc);
    doc.displayPage(&device, 1, dpi, dpi, 0, false, true, false);
    return PixelsOf(device.getBitmap());
}

// Pixels of page 1 drawn by our rasteriser with its text, as the exact look draws it.
std::vector<unsigned char> PixelsWithText(PDFDoc& doc, double dpi, int* width = nullptr) {
    BackgroundRasterizer rasterizer(doc, {.withText = true});
    return PixelsOf(rasterizer.render(1, dpi), width);
}

TEST_F(BackgroundsTest, ImagesStretchedFarBeyondThePageLookAsTheRasteriserDrawsThem) {
    // A 2 x 2 indexed image ten times the page's size, plain and smoothed, straight and
    // turned: only its visible part is drawn, at the same place.
    const char* cases[] = {"q 2000 0 0 1000 -900 -450 cm",  // the page sees pixels 0 and 1
                           "q 2000 0 0 1000 -900 -450 cm", "q 0 1000 -2000 0 1100 -450 cm"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        PdfWriter pdf;
        pdf.addPage(std::string(cases[i]) + " BI /W 2 /H 2 /BPC 1 /CS [/I /RGB 1 <1040a0f0c020>] " +
                        (i == 0 ? "" : "/I true ") + "ID " + std::string("\x40\x80", 2) + " EI Q",
                    200, 100);
        auto doc = open(pdf);
        const std::vector<unsigned char> expected = PlainSplashPixels(*doc, 144);
        BackgroundRun page = run(1, 1, {0, 70, 0});
        page.dpi = 144;
        ASSERT_TRUE(WriteBackgrounds(*doc, page).empty());
        // The BMP's rows, bottom first, turned back into RGB rows top first.
        const std::string bmp = readFile(jobFolder + "t001.bmp");
        ASSERT_EQ(expected.size(), 400u * 200u * 3u);
        ASSERT_EQ(bmp.size(), 54u + 400u * 200u * 3u);
        int differing = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int ours =
                        static_cast<unsigned char>(bmp[54 + (199 - y) * 1200 + x * 3 + (2 - c)]);
                    if (std::abs(ours - expected[(y * 400 + x) * 3 + c]) > 3) ++differing;
                }
        EXPECT_LT(differing, 400 * 200 * 3 / 100);  // a pixel's shift at the edges at most
        ::unlink((jobFolder + "t001.bmp").c_str());
    }
}

// The page laid over its paper at its end: every pixel as the core's rasteriser makes it,
// where shapes and glyphs cover pixels in part, overlap, or leave them bare, on rows whose
// width is no multiple of the runs it takes at once.
TEST_F(BackgroundsTest, PagesAreLaidOverThePaperAsTheRasteriserLaysThem) {
    PdfWriter pdf;
    const std::string font = pdf.addStandardFont("Times-Italic");
    pdf.addPage(
        "1 0 0 rg 10 5 m 190 40 l 60 90 l f "
        "0 0.6 0.2 rg 100 50 m 160 110 140 -20 60 20 c f "
        "0.1 0.2 0.9 RG 0.7 w 0 0 m 203 97 l S "
        "0.3 0.1 0.5 rg BT /" +
            font + " 17 Tf 20 60 Td " + pdfShow("Paper, ink") + " ET",
        203, 97);
    auto doc = open(pdf);
    const std::vector<unsigned char> expected = PlainSplashPixels(*doc, 100);
    int width = 0;
    const std::vector<unsigned char> ours = PixelsWithText(*doc, 100, &width);
    ASSERT_EQ(width, 282);  // 17 runs of 16 pixels and 10 more
    ASSERT_EQ(ours.size(), expected.size());
    EXPECT_TRUE(ours == expected);
    // Pixels covered in part are mixes of the five colours drawn: many colours of their own.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < ours.size(); i += 3)
        colours.insert(std::uint32_t{ours[i]} << 16 | std::uint32_t{ours[i + 1]} << 8 |
                       ours[i + 2]);
    EXPECT_GT(colours.size(), 100u);
}

// Text drawn from the rasteriser's glyph cache: the same pixels as the core draws, for glyphs
// seen again at other sub-pixel places, sizes and turns, in another font of the same size,
// through a clip, after a restored state brings an earlier font back, and in render modes the
// cache leaves to the core.
TEST_F(BackgroundsTest, TextFromTheGlyphCacheIsTheCoresText) {
    PdfWriter pdf;
    const std::string times = pdf.addStandardFont("Times-Roman");
    const std::string helvetica = pdf.addStandardFont("Helvetica-Bold");
    std::string content = "BT /" + times + " 9 Tf ET";
    for (int line = 0; line < 8; ++line)
        content += " BT /" + times + " 9 Tf " + std::to_string(6 + 0.13 * line) + " " +
                   std::to_string(150 - 11 * line) + " Td " +
                   pdfShow("a banana, an ananas: again") + " ET";
    content += " q BT /" + helvetica + " 13 Tf 20 50 Td " + pdfShow("bold banana") + " ET Q";
    content += " BT 20 38 Td " + pdfShow("a banana after Q") + " ET";  // Times again, restored
    content += " BT /" + helvetica + " 9 Tf 120 38 Td " + pdfShow("banana") + " ET";  // same size
    content +=
        " BT /" + times + " 9 Tf 0.8 0.5 -0.5 0.8 140 20 Tm " + pdfShow("turned banana") + " ET";
    content += " q 0 0 90 30 re W n BT /" + helvetica + " 13 Tf 60 22 Td " +
               pdfShow("clipped banana") + " ET Q";
    content += " BT /" + helvetica + " 13 Tf 1 Tr 0.4 w 20 4 Td " + pdfShow("outlined") + " ET";
    pdf.addPage(content, 203, 163);
    auto doc = open(pdf);
    const std::vector<unsigned char> expected = PlainSplashPixels(*doc, 100);
    const std::vector<unsigned char> ours = PixelsWithText(*doc, 100);
    ASSERT_EQ(ours.size(), expected.size());
    std::size_t differing = 0, inked = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        differing += ours[i] != expected[i];
        inked += expected[i] < 128;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(inked, 3000u);  // the text was drawn
}

// The exact look draws the text, and it and any density above 1 render the page at exactly
// density times the HTML page's whole pixels; the layout look at density 1 keeps the page's
// own rounded size.
TEST_F(BackgroundsTest, TextAndSizeFollowTheLookAndDensity) {
    PdfWriter pdf;
    const std::string font = pdf.addStandardFont("Helvetica-Bold");
    // 110.5 x 50.3 points: 153.5 x 69.9 pixels at 100 dpi, an HTML page of 153 x 69.
    pdf.addPage("0 0 0 rg 0 0 10 10 re f BT /" + font + " 30 Tf 30 15 Td " + pdfShow("Ink") + " ET",
                110.5, 50.3);
    auto doc = open(pdf);
    struct Case {
        bool withText;
        int density;
        int width, height;
    };
    const Case cases[] = {
        {false, 1, 153, 70}, {true, 1, 153, 69}, {false, 2, 306, 138}, {true, 2, 306, 138}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.withText) + " " + std::to_string(c.density));
        BackgroundRun page = run(1, 1);
        page.dpi = 100;
        page.drawing = {c.withText, c.density};
        ASSERT_TRUE(WriteBackgrounds(*doc, page).empty());
        const jobstest::DecodedImage image = jobstest::DecodePng(jobFolder + "t001.png");
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // Black on white: a page with its text is stored as grey.
        EXPECT_EQ(image.components, c.withText ? 1 : 3);
        // The bar in the lower left corner always; the word right of it only with the text.
        const int scale = c.density;
        EXPECT_GT(darkPixels(image, 0, image.height - 10 * scale, 10 * scale, image.height), 0);
        const int text = darkPixels(image, 40 * scale, 0, image.width, image.height);
        EXPECT_EQ(text > 100 * scale * scale, c.withText) << text;
    }
}

// A smooth picture of 1000 x 1000 pixels: red across, green down, blue and black along the
// diagonal, as `components` samples a pixel (1 gray, 3 RGB, 4 CMYK), rows top first.
std::string SmoothPicture(int components) {
    constexpr int kSize = 1000;
    std::string samples;
    samples.reserve(static_cast<std::size_t>(kSize) * kSize * components);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int across = x * 255 / kSize, down = y * 255 / kSize;
            const int diagonal = (x + y) * 255 / (2 * kSize);
            const int values[] = {across, down, diagonal, diagonal / 3};
            if (components == 1) samples += static_cast<char>(diagonal);
            for (int c = 0; components > 1 && c < components; ++c)
                samples += static_cast<char>(values[c]);
        }
    return samples;
}

std::string Deflated(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 6);
    out.resize(size);
    return out;
}

// Rows with PNG filters, each row its own filter type in turn (none, sub, up, average,
// Paeth), as the predictor 15 of a Flate stream has them.
std::string PngFiltered(const std::string& samples, int rowBytes, int bpp) {
    std::string out;
    const auto at = [&](int y, int i) {
        return y < 0 || i < 0 ? 0 : static_cast<unsigned char>(samples[y * rowBytes + i]);
    };
    for (int y = 0; y * rowBytes < static_cast<int>(samples.size()); ++y) {
        const int type = y % 5;
        out += static_cast<char>(type);
        for (int i = 0; i < rowBytes; ++i) {
            const int a = at(y, i - bpp), b = at(y - 1, i), c = at(y - 1, i - bpp);
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            const int predicted[] = {0, a, b, (a + b) / 2,
                                     pa <= pb && pa <= pc ? a
                                     : pb <= pc           ? b
                                                          : c};
            out += static_cast<char>(at(y, i) - predicted[type]);
        }
    }
    return out;
}

std::string Jpeg(const std::string& samples, bool gray) {
    RgbImage image;
    image.width = image.height = 1000;
    image.pixels.resize(std::size_t{1000} * 1000 * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<unsigned char>(gray ? samples[i / 3] : samples[i]);
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&bytes, &size);
    JpegSettings settings;
    settings.quality = 90;
    settings.gray = gray;
    WriteJpeg(image, settings, memory);
    std::fclose(memory);
    std::string jpeg(bytes, size);
    std::free(bytes);
    return jpeg;
}

TEST_F(BackgroundsTest, ImagesFarLargerThanTheyAreDrawnLookAsTheRasteriserDrawsThem) {
    // Each picture is drawn an inch wide at 72 dpi: about 14 source pixels to a device
    // pixel. Drawn from its average, it looks as the core's rasteriser draws it whole.
    const std::string gray = SmoothPicture(1), rgb = SmoothPicture(3), cmyk = SmoothPicture(4);
    const std::string size = "/Width 1000 /Height 1000 /BitsPerComponent ";
    struct Case {
        const char* name;
        std::string entries;
        std::string data;
        bool reduced;  // drawn an inch wide; else at its own size
    };
    const Case cases[] = {
        {"RGB, Flate with PNG predictors",
         size + "8 /ColorSpace /DeviceRGB /Filter /FlateDecode /DecodeParms << /Predictor 15 "
                "/Colors 3 /Columns 1000 >>",
         Deflated(PngFiltered(rgb, 3000, 3)), true},
        {"CMYK, Flate", size + "8 /ColorSpace /DeviceCMYK /Filter /FlateDecode", Deflated(cmyk),
         true},
        {"RGB, JPEG", size + "8 /ColorSpace /DeviceRGB /Filter /DCTDecode", Jpeg(rgb, false), true},
        {"gray, JPEG", size + "8 /ColorSpace /DeviceGray /Filter /DCTDecode", Jpeg(gray, true),
         true},
        {"gray with a decode array, uncompressed", size + "8 /ColorSpace /DeviceGray /Decode [1 0]",
         gray, true},
        {"indexed, uncompressed",
         size + "8 /ColorSpace [/Indexed /DeviceRGB 255 <" +
             [] {
                 std::string palette;
                 char hex[8];
                 for (int i = 0; i < 256; ++i) {
                     std::snprintf(hex, sizeof hex, "%02x%02x%02x", 255 - i, i, i / 2);
                     palette += hex;
                 }
                 return palette;
             }() +
             ">]",
         gray, true},
        {"one bit, uncompressed",
         "/Width 1000 /Height 1000 /BitsPerComponent 1 /ColorSpace /DeviceGray",
         [] {
             // Black above the diagonal, white below.
             std::string bits(125000, '\0');
             for (int y = 0; y < 1000; ++y)
                 for (int x = 0; x < 1000; ++x)
                     if (x + y >= 1000) bits[y * 125 + x / 8] |= static_cast<char>(0x80 >> (x % 8));
             return bits;
         }(),
         true},
        // Damaged data: read the core's way, as the rasteriser reads it.
        {"RGB, Flate cut short", size + "8 /ColorSpace /DeviceRGB /Filter /FlateDecode",
         Deflated(rgb).substr(0, 5000), true},
        // Drawn at about its own size (mostly off the page): drawn as it is.
        {"RGB drawn large", size + "8 /ColorSpace /DeviceRGB", rgb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfWriter pdf;
        const std::string image = pdf.addImage(c.entries, c.data);
        const std::string drawn = c.reduced ? "72" : "1000";
        pdf.addPage("q " + drawn + " 0 0 " + drawn + " 14 14 cm /" + image + " Do Q", 100, 100);
        auto doc = open(pdf);
        const std::vector<unsigned char> expected = PlainSplashPixels(*doc, 72);
        BackgroundRasterizer rasterizer(*doc);
        SplashBitmap* bitmap = rasterizer.render(1, 72);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(rasterizer.imagesReduced(), c.reduced ? 1 : 0);
        const auto rows = BackgroundRasterizer::rowsOf(bitmap, 100, 100);
        ASSERT_TRUE(rows);
        ASSERT_EQ(expected.size(), 100u * 100u * 3u);
        double difference = 0;
        int apart = 0;
        for (int y = 0; y < 100; ++y)
            for (int i = 0; i < 300; ++i) {
                const int d = std::abs(rows->row(y)[i] - expected[y * 300 + i]);
                difference += d;
                apart += d > 16;
            }
        EXPECT_LT(difference / (100 * 300), 1.5);
        EXPECT_LT(apart, 100 * 300 / 100);
    }
}

TEST_F(BackgroundsTest, AHugePageIsCompleteAtOneHundredPercent) {
    PdfWriter pdf;
    pdf.addPage("0 0 1 rg 0 0 14400 14400 re f 1 1 1 rg 7000 7000 400 400 re f", 14400, 14400);
    auto doc = open(pdf);
    BackgroundRun huge = run(1, 1);
    huge.dpi = 100;
    ASSERT_TRUE(WriteBackgrounds(*doc, huge).empty());
    // Blue everywhere but a white square in the middle, down to the last row.
    std::vector<std::vector<int>> samples;
    const bool decoded = jobstest::ForEachPngRow(
        jobFolder + "t001.png", [&](int y, int width, const unsigned char* row) {
            if (y % 4999 != 0 && y != 10000) return;
            for (int x : {0, 10000, width - 1})
                samples.push_back({y, x, row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        });
    ASSERT_TRUE(decoded);
    const std::vector<std::vector<int>> expected = {
        {0, 0, 0, 0, 255},     {0, 10000, 0, 0, 255},         {0, 19999, 0, 0, 255},
        {4999, 0, 0, 0, 255},  {4999, 10000, 0, 0, 255},      {4999, 19999, 0, 0, 255},
        {9998, 0, 0, 0, 255},  {9998, 10000, 255, 255, 255},  {9998, 19999, 0, 0, 255},
        {10000, 0, 0, 0, 255}, {10000, 10000, 255, 255, 255}, {10000, 19999, 0, 0, 255},
        {14997, 0, 0, 0, 255}, {14997, 10000, 0, 0, 255},     {14997, 19999, 0, 0, 255},
        {19996, 0, 0, 0, 255}, {19996, 10000, 0, 0, 255},     {19996, 19999, 0, 0, 255}};
    EXPECT_EQ(samples, expected);
}

TEST_F(BackgroundsTest, PagesThatCannotBeWrittenAreReportedAndLeaveNothing) {
    auto doc = numberedPages(2);
    writeFile(dir.file("plain"), "x");
    BackgroundRun blocked = run(1, 2);
    blocked.outputPrefix = dir.file("plain/t");
    auto failures = WriteBackgrounds(*doc, blocked);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].page, 1);
    EXPECT_EQ(failures[0].path, dir.file("plain/t001.png"));
    EXPECT_FALSE(failures[0].reason.empty());

    // A page the document does not have.
    failures = WriteBackgrounds(*doc, run(2, 3));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].page, 3);
    EXPECT_EQ(failures[0].reason, "the page cannot be read from the document");
    EXPECT_EQ(listFolder(jobFolder), Names{"t001.png"});
}

TEST_F(BackgroundsTest, FormatOutsideTheTableWritesNothing) {
    auto doc = numberedPages(2);
    EXPECT_TRUE(WriteBackgrounds(*doc, run(1, 2, {4, 70, 0})).empty());
    EXPECT_TRUE(listFolder(jobFolder).empty());
}

TEST_F(BackgroundsTest, SweepConvertsOnlyPnmFilesAndLeavesOthersAlone) {
    ::mkdir((jobFolder + "folder.ppm").c_str(), 0700);
    writeFile(jobFolder + "old001.ppm", ppm(3, 2, 200));
    writeFile(jobFolder + "notes.PGM", "P5\n2 2\n255\n\x01\x02\x03\x04");
    writeFile(jobFolder + "scan.Pbm", "P1 1 1 1");
    writeFile(jobFolder + "page.html", "<html>");
    writeFile(jobFolder + "README", "text");
    writeFile(jobFolder + "broken.ppm", "P6\n100 100\n255\nshort");
    Names written;
    EXPECT_TRUE(ReencodeBackgrounds(jobFolder, kPng, stop, [&](const std::string& path) {
                    written.push_back(path);
                }).empty());
    // The unreadable file stays where it is and leaves no image or temporary file.
    EXPECT_EQ(listFolder(jobFolder), (Names{"README", "broken.ppm", "folder.ppm", "notes.png",
                                            "old001.png", "page.html", "scan.png"}));
    EXPECT_EQ(readFile(jobFolder + "broken.ppm"), "P6\n100 100\n255\nshort");
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written,
              (Names{jobFolder + "notes.png", jobFolder + "old001.png", jobFolder + "scan.png"}));
}

TEST_F(BackgroundsTest, SweepKeepsPnmFilesForAFormatOutsideTheTableOrAStop) {
    writeFile(jobFolder + "t001.ppm", ppm(3, 2, 0));
    EXPECT_TRUE(ReencodeBackgrounds(jobFolder, {4, 70, 0}, stop).empty());
    EXPECT_EQ(listFolder(jobFolder), Names{"t001.ppm"});
    stop.signal();
    EXPECT_TRUE(ReencodeBackgrounds(jobFolder, kPng, stop).empty());
    EXPECT_EQ(listFolder(jobFolder), Names{"t001.ppm"});
}

TEST_F(BackgroundsTest, SweepKeepsThePnmWhenItsImageCannotBeWritten) {
    writeFile(jobFolder + "t001.ppm", ppm(3, 2, 0));
    ::mkdir((jobFolder + "t001.png").c_str(), 0700);  // a folder where the image should go
    auto failures = ReencodeBackgrounds(jobFolder, kPng, stop);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, jobFolder + "t001.png");
    EXPECT_EQ(listFolder(jobFolder), (Names{"t001.png", "t001.ppm"}));
}

TEST_F(BackgroundsTest, TextIsLeftOutExceptType3Glyphs) {
    PdfWriter pdf;
    std::string helvetica = pdf.addStandardFont("Helvetica-Bold");
    std::string boxes = pdf.addType3Font({{65, "A", 1000}});
    // Page 1: text only. Page 2: Helvetica text above, Type 3 boxes below. Page 3: the same
    // drawn the other way round, the Type 3 font first.
    pdf.addPage("BT /" + helvetica + " 40 Tf 10 60 Td " + pdfShow("HHHH") + " ET", 200, 120);
    const std::string helveticaAbove =
        "BT /" + helvetica + " 40 Tf 10 70 Td " + pdfShow("HHHH") + " ET";
    const std::string boxesBelow = "BT /" + boxes + " 40 Tf 10 10 Td " + pdfShow("AAAA") + " ET";
    pdf.addPage(helveticaAbove + " " + boxesBelow, 200, 120);
    pdf.addPage(boxesBelow + " " + helveticaAbove, 200, 120);
    auto doc = open(pdf);
    ASSERT_TRUE(WriteBackgrounds(*doc, run(1, 3)).empty());
    jobstest::DecodedImage textOnly = jobstest::DecodePng(jobFolder + "t001.png");
    EXPECT_EQ(textOnly.pixels, std::vector<unsigned char>(textOnly.pixels.size(), 255));
    for (const char* name : {"t002.png", "t003.png"}) {
        SCOPED_TRACE(name);
        jobstest::DecodedImage mixed = jobstest::DecodePng(jobFolder + name);
        EXPECT_EQ(darkPixels(mixed, 0, 0, 200, 50), 0);       // Helvetica: not drawn
        EXPECT_GT(darkPixels(mixed, 0, 80, 200, 120), 3000);  // Type 3 boxes: drawn
    }
}

TEST_F(BackgroundsTest, TextClipStillClipsWithoutPaintingGlyphs) {
    PdfWriter pdf;
    std::string helvetica = pdf.addStandardFont("Helvetica-Bold");
    // A page-sized square painted through a text clip (render mode 7).
    pdf.addPage(
        "BT 7 Tr /" + helvetica + " 40 Tf 10 60 Td " + pdfShow("HHHH") + " ET 0 0 200 120 re f",
        200, 120);
    auto doc = open(pdf);
    // The clip needs the glyph outlines, so the font is looked up through fontconfig,
    // which keeps its parsed configuration for the whole process (suppressed by the test main).
    jobstest::DecodedImage clipped = renderOne(*doc);
    int painted = darkPixels(clipped, 0, 0, 200, 120);
    EXPECT_GT(painted, 200);            // painted through the glyph outlines...
    EXPECT_LT(painted, 200 * 120 / 4);  // ...and only there
}

}  // namespace

}  // namespace vexo
