#include <PDFDoc.h>
#include <goo/GooString.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "ImageDecoding.h"
#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"
#include "jobs/Backgrounds.h"
#include "jobs/CoreSettings.h"
#include "jobs/PnmReader.h"
#include "platform/StopEvent.h"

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
        std::string path = dir.file("doc" + std::to_string(documents++) + ".pdf");
        pdf.writeTo(path);
        return std::make_unique<PDFDoc>(std::make_unique<GooString>(path));
    }

    RgbImage renderOne(PDFDoc& doc) {
        EXPECT_TRUE(RenderBackgrounds(doc, 1, 1, 72, jobFolder, "page").empty());
        PnmReadResult read = ReadPnmFile(jobFolder + "page001.ppm");
        EXPECT_TRUE(read.image) << read.error;
        return read.image ? std::move(*read.image) : RgbImage{};
    }

    TempDir dir;
    std::string jobFolder;
    CoreSettings settings{vexo::testsupport::programFolder(), nullptr};
    StopEvent stop;
    int documents = 0;
};

// Dark pixels (any sample below 128) inside a rectangle of the image.
int darkPixels(const RgbImage& image, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = image.row(y) + 3 * x;
            if (p[0] < 128 || p[1] < 128 || p[2] < 128) ++count;
        }
    return count;
}

TEST_F(BackgroundsTest, BatchOfThreePagesEndsAsPngFilesOnly) {
    auto doc = numberedPages(3);
    std::vector<int> rendered;
    auto failures = RenderBackgrounds(*doc, 1, 3, 72, jobFolder, "title",
                                      [&](int page) { rendered.push_back(page); });
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(rendered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(listFolder(jobFolder), (Names{"title001.ppm", "title002.ppm", "title003.ppm"}));
    EXPECT_TRUE(ReencodeBackgrounds(jobFolder, {2, 70, 0}, stop).empty());
    EXPECT_EQ(listFolder(jobFolder), (Names{"title001.png", "title002.png", "title003.png"}));
}

TEST_F(BackgroundsTest, RangeIsNumberedFromOne) {
    auto doc = numberedPages(6);
    EXPECT_TRUE(RenderBackgrounds(*doc, 4, 6, 72, jobFolder, "t").empty());
    EXPECT_EQ(listFolder(jobFolder), (Names{"t001.ppm", "t002.ppm", "t003.ppm"}));
    for (int place = 1; place <= 3; ++place) {
        PnmReadResult read = ReadPnmFile(jobFolder + BackgroundBaseName("t", place) + ".ppm");
        ASSERT_TRUE(read.image);
        EXPECT_EQ(read.image->width, 100 + 10 * (place + 3));  // page 3 + place
        EXPECT_EQ(read.image->height, 50);
    }
    EXPECT_EQ(BackgroundBaseName("t", 1000), "t1000");
}

TEST_F(BackgroundsTest, EveryFormatReadsBack) {
    auto doc = numberedPages(1);
    struct Case {
        int format;
        int gray;
        const char* file;
        jobstest::DecodedImage (*decode)(const std::string&);
        int components;
    };
    const Case cases[] = {
        {1, 0, "page001.jpg", jobstest::DecodeJpeg, 3},
        {1, 1, "page001.jpg", jobstest::DecodeJpeg, 1},
        {2, 0, "page001.png", jobstest::DecodePng, 3},
        {3, 0, "page001.gif", jobstest::DecodeGif, 1},
    };
    for (const Case& c : cases) {
        renderOne(*doc);
        ASSERT_TRUE(ReencodeBackgrounds(jobFolder, {c.format, 70, c.gray}, stop).empty());
        EXPECT_EQ(listFolder(jobFolder), Names{c.file});
        jobstest::DecodedImage image = c.decode(jobFolder + c.file);
        ASSERT_TRUE(image.ok) << c.file;
        EXPECT_EQ(image.width, 110);
        EXPECT_EQ(image.height, 50);
        EXPECT_EQ(image.components, c.components) << c.file;
        ::unlink((jobFolder + c.file).c_str());
    }
    renderOne(*doc);
    ASSERT_TRUE(ReencodeBackgrounds(jobFolder, {0, 70, 0}, stop).empty());
    EXPECT_EQ(readFile(jobFolder + "page001.bmp").substr(0, 2), "BM");
    EXPECT_EQ(listFolder(jobFolder), Names{"page001.bmp"});
}

TEST_F(BackgroundsTest, OnlyPnmFilesAreConvertedAndOthersLeftAlone) {
    ::mkdir((jobFolder + "folder.ppm").c_str(), 0700);
    writeFile(jobFolder + "notes.PGM", "P5\n2 2\n255\n\x01\x02\x03\x04");
    writeFile(jobFolder + "scan.Pbm", "P1 1 1 1");
    writeFile(jobFolder + "page.html", "<html>");
    writeFile(jobFolder + "README", "text");
    writeFile(jobFolder + "broken.ppm", "P6\n100 100\n255\nshort");
    EXPECT_TRUE(ReencodeBackgrounds(jobFolder, {2, 70, 0}, stop).empty());
    // The unreadable file stays where it is and leaves no image or temporary file.
    EXPECT_EQ(listFolder(jobFolder),
              (Names{"README", "broken.ppm", "folder.ppm", "notes.png", "page.html", "scan.png"}));
    EXPECT_EQ(readFile(jobFolder + "broken.ppm"), "P6\n100 100\n255\nshort");
}

TEST_F(BackgroundsTest, FormatOutsideTheTableKeepsThePnmFiles) {
    auto doc = numberedPages(2);
    RenderBackgrounds(*doc, 1, 2, 72, jobFolder, "t");
    EXPECT_TRUE(ReencodeBackgrounds(jobFolder, {4, 70, 0}, stop).empty());
    EXPECT_EQ(listFolder(jobFolder), (Names{"t001.ppm", "t002.ppm"}));
}

TEST_F(BackgroundsTest, StopEventEndsTheStepBeforeTheNextFile) {
    auto doc = numberedPages(2);
    RenderBackgrounds(*doc, 1, 2, 72, jobFolder, "t");
    stop.signal();
    EXPECT_TRUE(ReencodeBackgrounds(jobFolder, {2, 70, 0}, stop).empty());
    EXPECT_EQ(listFolder(jobFolder), (Names{"t001.ppm", "t002.ppm"}));
}

TEST_F(BackgroundsTest, UnwritableFolderReportsEveryPage) {
    auto doc = numberedPages(2);
    writeFile(dir.file("plain"), "x");
    auto failures = RenderBackgrounds(*doc, 1, 2, 72, dir.file("plain/"), "t");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, dir.file("plain/t001.ppm"));
    EXPECT_FALSE(failures[0].reason.empty());
}

TEST_F(BackgroundsTest, PnmKeptWhenItsImageCannotBeWritten) {
    auto doc = numberedPages(1);
    RenderBackgrounds(*doc, 1, 1, 72, jobFolder, "t");
    ::mkdir((jobFolder + "t001.png").c_str(), 0700);  // a folder where the image should go
    auto failures = ReencodeBackgrounds(jobFolder, {2, 70, 0}, stop);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, jobFolder + "t001.png");
    EXPECT_EQ(listFolder(jobFolder), (Names{"t001.png", "t001.ppm"}));
}

TEST_F(BackgroundsTest, TextIsLeftOutExceptType3Glyphs) {
    PdfWriter pdf;
    std::string helvetica = pdf.addStandardFont("Helvetica-Bold");
    std::string boxes = pdf.addType3Font({{65, "A", 1000}});
    // Page 1: text only. Page 2: Helvetica text above, Type 3 boxes below.
    pdf.addPage("BT /" + helvetica + " 40 Tf 10 60 Td " + pdfShow("HHHH") + " ET", 200, 120);
    pdf.addPage("BT /" + helvetica + " 40 Tf 10 70 Td " + pdfShow("HHHH") + " ET BT /" + boxes +
                    " 40 Tf 10 10 Td " + pdfShow("AAAA") + " ET",
                200, 120);
    auto doc = open(pdf);
    ASSERT_TRUE(RenderBackgrounds(*doc, 1, 2, 72, jobFolder, "p").empty());
    RgbImage textOnly = *ReadPnmFile(jobFolder + "p001.ppm").image;
    EXPECT_EQ(textOnly.pixels, std::vector<unsigned char>(textOnly.pixels.size(), 255));
    RgbImage mixed = *ReadPnmFile(jobFolder + "p002.ppm").image;
    EXPECT_EQ(darkPixels(mixed, 0, 0, 200, 50), 0);       // Helvetica: not drawn
    EXPECT_GT(darkPixels(mixed, 0, 80, 200, 120), 3000);  // Type 3 boxes: drawn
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
    ASSERT_TRUE(RenderBackgrounds(*doc, 1, 1, 72, jobFolder, "p").empty());
    RgbImage clipped = *ReadPnmFile(jobFolder + "p001.ppm").image;
    int painted = darkPixels(clipped, 0, 0, 200, 120);
    EXPECT_GT(painted, 200);            // painted through the glyph outlines...
    EXPECT_LT(painted, 200 * 120 / 4);  // ...and only there
}

}  // namespace

}  // namespace vexo
