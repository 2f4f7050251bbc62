// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "TempDir.h"
#include "imaging/GeneralPalette.h"
#include "imaging/JpegWriter.h"
#include "jobs/backgrounds/ImageEncoding.h"
#include "tests/imaging/ImageDecoding.h"

namespace vexo {

using vexo::testsupport::fileExists;
using vexo::testsupport::listFolder;
using vexo::testsupport::readFile;
using vexo::testsupport::TempDir;
using vexo::testsupport::writeFile;

namespace {

// A small image with a colour gradient, so every format has something to keep.
RgbImage gradient(int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    // The first factor is widened before multiplying, so the byte count is worked out in
    // std::size_t and not in int.
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = image.row(y) + 3 * x;
            // The ramps divide by width - 1 and height - 1, so both sides must be at least 2. In a
            // 40 by 30 image, pixel (20, 15) gets red 20 * 255 / 39 = 130, green 15 * 255 / 29 =
            // 131 and blue 35.
            p[0] = static_cast<unsigned char>(x * 255 / (width - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (height - 1));
            p[2] = static_cast<unsigned char>((x + y) % 256);
        }
    return image;
}

// Joins four bytes, lowest first, as BMP headers store them. Each char goes through unsigned char
// so that a byte of 0x80 or more is not sign-extended over the others. The caller must know that
// at + 3 lies inside the string.
std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(
        static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8 |
        static_cast<unsigned char>(s[at + 2]) << 16 | static_cast<unsigned char>(s[at + 3]) << 24);
}

TEST(ImageEncoding, ExtensionsByFormat) {
    const std::pair<int, const char*> cases[] = {{0, "bmp"}, {1, "jpg"}, {2, "png"},
                                                 {3, "gif"}, {4, ""},    {-1, ""}};
    // The text is compared, not the pointer. Numbers outside 0 to 3 must give an empty string,
    // since EXPECT_STREQ would not accept a null pointer in its place.
    for (auto [format, extension] : cases) EXPECT_STREQ(ImageExtension(format), extension);
}

TEST(ImageEncoding, BmpIs24BitBottomUpWithPaddedRows) {
    TempDir dir;
    RgbImage image = gradient(5, 3);  // 15 bytes a row, padded to 16
    ASSERT_TRUE(EncodeImage(image, {0, 70, 0}, dir.file("a.bmp")));
    std::string bmp = readFile(dir.file("a.bmp"));
    // The headers take 54 bytes and the rows 3 * 16 = 48, 102 in all. The assertion stops the test
    // on another size, so the fixed offsets below stay inside the string.
    ASSERT_EQ(bmp.size(), 54u + 16 * 3);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    EXPECT_EQ(le32(bmp, 10), 54u);
    EXPECT_EQ(le32(bmp, 18), 5u);
    // A positive height is what marks a BMP as stored bottom row first; a top-down file would have
    // a negative number here.
    EXPECT_EQ(le32(bmp, 22), 3u);
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    EXPECT_EQ(le32(bmp, 30), 0u);  // uncompressed
    // The first stored row is the image's bottom row, blue green red.
    const unsigned char* bottomRight = image.row(2) + 3 * 4;
    // Pixel 4 starts 12 bytes into the row. The gradient gives it red 255, green 255 and blue 4 +
    // 2 = 6, so the stored bytes are 6, 255, 255, and byte 15 of the row is padding.
    EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 12]), bottomRight[2]);
    EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 13]), bottomRight[1]);
    EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 14]), bottomRight[0]);
}

TEST(ImageEncoding, PngKeepsEveryPixel) {
    TempDir dir;
    RgbImage image = gradient(40, 30);
    ASSERT_TRUE(EncodeImage(image, {2, 70, 0}, dir.file("a.png")));
    jobstest::DecodedImage png = jobstest::DecodePng(dir.file("a.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 40);
    EXPECT_EQ(png.height, 30);
    EXPECT_EQ(png.components, 3);
    // PNG is lossless, so the whole buffers can be compared byte for byte, with no tolerance as
    // for JPEG.
    EXPECT_EQ(png.pixels, image.pixels);
}

// Asked to, a PNG without colour is stored as grey, with the same pixels; one pixel of
// colour keeps the whole image in RGB.
TEST(ImageEncoding, PngWithoutColourMayBeGrey) {
    TempDir dir;
    RgbImage image = gradient(40, 30);
    // Red is copied over green and blue in each pixel, which leaves a horizontal grey ramp.
    for (std::size_t i = 0; i < image.pixels.size(); i += 3)
        image.pixels[i + 1] = image.pixels[i + 2] = image.pixels[i];
    const ImageStorage grey{true};
    // The uncoloured round must come first, because the coloured one changes the shared image for
    // good.
    for (bool coloured : {false, true}) {
        SCOPED_TRACE(coloured);
        // This flips the lowest bit of the last pixel's blue, 255 to 254. It is the very last byte
        // of the buffer, so the encoder finds the colour only if it looks at the whole image.
        if (coloured) image.row(29)[3 * 39 + 2] ^= 1;
        ASSERT_TRUE(EncodeImage(image, {2, 70, 0}, dir.file("a.png"), grey));
        jobstest::DecodedImage png = jobstest::DecodePng(dir.file("a.png"));
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.components, coloured ? 3 : 1);
        // The decoder gives three bytes a pixel even for a grey file, so the same comparison
        // serves both rounds; only components tells how the file was stored.
        EXPECT_EQ(png.pixels, image.pixels);
    }
    ASSERT_TRUE(EncodeImage(gradient(4, 4), {2, 70, 0}, dir.file("b.png")));
    EXPECT_EQ(jobstest::DecodePng(dir.file("b.png")).components, 3);  // not asked: RGB
}

TEST(ImageEncoding, JpegInColourAndGray) {
    TempDir dir;
    RgbImage image = gradient(40, 30);
    ASSERT_TRUE(EncodeImage(image, {1, 95, 0}, dir.file("colour.jpg")));
    jobstest::DecodedImage colour = jobstest::DecodeJpeg(dir.file("colour.jpg"));
    ASSERT_TRUE(colour.ok);
    EXPECT_EQ(colour.width, 40);
    EXPECT_EQ(colour.height, 30);
    EXPECT_EQ(colour.components, 3);

    ASSERT_TRUE(EncodeImage(image, {1, 95, 1}, dir.file("gray.jpg")));
    jobstest::DecodedImage gray = jobstest::DecodeJpeg(dir.file("gray.jpg"));
    ASSERT_TRUE(gray.ok);
    EXPECT_EQ(gray.components, 1);
    // Close to the BT.601 gray of the source (JPEG is lossy).
    const unsigned char* p = image.row(15) + 3 * 20;
    // A grey JPEG decodes to one byte a pixel, so (20, 15) is at index 15 * 40 + 20 = 620. Its
    // source colour 130, 131, 35 has a gray of about 120.
    EXPECT_NEAR(gray.pixels[15 * 40 + 20], GrayOf(p), 6);

    // jpgGray other than 1 is colour.
    ASSERT_TRUE(EncodeImage(image, {1, 95, 2}, dir.file("two.jpg")));
    EXPECT_EQ(jobstest::DecodeJpeg(dir.file("two.jpg")).components, 3);
}

TEST(ImageEncoding, JpegQualityIsTheLowEightBits) {
    TempDir dir;
    RgbImage image = gradient(64, 64);
    ASSERT_TRUE(EncodeImage(image, {1, 300, 0}, dir.file("q300.jpg")));
    ASSERT_TRUE(EncodeImage(image, {1, 44, 0}, dir.file("q44.jpg")));
    ASSERT_TRUE(EncodeImage(image, {1, 90, 0}, dir.file("q90.jpg")));
    // 300 is 256 + 44, so its low eight bits are 44 and both files must be identical.
    EXPECT_EQ(readFile(dir.file("q300.jpg")), readFile(dir.file("q44.jpg")));
    // Quality 90 has to give other bytes; otherwise the equality above would also hold for an
    // encoder that ignores the quality.
    EXPECT_NE(readFile(dir.file("q300.jpg")), readFile(dir.file("q90.jpg")));
}

TEST(ImageEncoding, GifUsesTheFixedPaletteWithNearestColours) {
    TempDir dir;
    RgbImage image = gradient(40, 30);
    ASSERT_TRUE(EncodeImage(image, {3, 70, 0}, dir.file("a.gif")));
    jobstest::DecodedImage gif = jobstest::DecodeGif(dir.file("a.gif"));
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.width, 40);
    EXPECT_EQ(gif.height, 30);
    const auto& palette = GeneralPalette::instance().colors();
    // The size is asserted before the loop indexes the decoded palette. Entries are then compared
    // place by place, because the pixels refer to them by index.
    ASSERT_EQ(gif.palette.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(gif.palette[i][0], palette[i].red);
        EXPECT_EQ(gif.palette[i][1], palette[i].green);
        EXPECT_EQ(gif.palette[i][2], palette[i].blue);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const unsigned char* p = image.row(y) + 3 * x;
            // Decoded GIF pixels are palette indexes, one byte each, so they are compared with the
            // index that nearest() gives for the source colour. Dithering or another choice among
            // equally near entries would fail here.
            ASSERT_EQ(gif.pixels[static_cast<std::size_t>(y) * 40 + x],
                      GeneralPalette::instance().nearest(p[0], p[1], p[2]));
        }
}

TEST(GeneralPalette, DistinctColoursAndTrulyNearest) {
    const auto& palette = GeneralPalette::instance();
    std::set<std::uint32_t> distinct;
    for (const PaletteColor& c : palette.colors())
        distinct.insert(std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue);
    EXPECT_EQ(distinct.size(), 256u);
    // Squared distance with equal weight for the channels. The largest possible value is 3 * 255 *
    // 255 = 195075, which fits an int and stays below the starting value of best.
    auto distance = [](const PaletteColor& c, int r, int g, int b) {
        return (c.red - r) * (c.red - r) + (c.green - g) * (c.green - g) +
               (c.blue - b) * (c.blue - b);
    };
    // The steps 5, 7 and 3 sample 52 * 37 * 86 = 165464 colours instead of all 16.7 million, each
    // checked against a search through the whole palette.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 7)
            for (int b = 0; b < 256; b += 3) {
                int best = 1 << 30;
                for (const PaletteColor& c : palette.colors())
                    best = std::min(best, distance(c, r, g, b));
                int got = distance(palette.colors()[palette.nearest(r, g, b)], r, g, b);
                // Distances are compared and not indexes, so either of two equally near entries is
                // accepted.
                ASSERT_EQ(got, best) << r << "," << g << "," << b;
            }
    // Paper white and black are exact; grays stay gray.
    EXPECT_EQ(distance(palette.colors()[palette.nearest(255, 255, 255)], 255, 255, 255), 0);
    EXPECT_EQ(distance(palette.colors()[palette.nearest(0, 0, 0)], 0, 0, 0), 0);
    for (int v = 0; v < 256; ++v) {
        const PaletteColor& c = palette.colors()[palette.nearest(v, v, v)];
        EXPECT_TRUE(c.red == c.green && c.green == c.blue) << v;
    }
}

TEST(ImageEncoding, FailedWriteLeavesNoFile) {
    TempDir dir;
    // "plain" is a regular file, so a path that uses it as a folder cannot be opened for writing.
    writeFile(dir.file("plain"), "x");
    const Expected<void> written = EncodeImage(gradient(4, 4), {2, 70, 0}, dir.file("plain/a.png"));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().path, dir.file("plain/a.png"));
    EXPECT_FALSE(written.failure().reason.empty());
    // A format that cannot hold the image: nothing is left behind either.
    RgbImage wide;
    // GIF stores its width in 16 bits, at most 65535, so 70000 cannot be written. The buffer still
    // has the full 70000 * 3 bytes that the width calls for.
    wide.width = 70000;
    wide.height = 1;
    wide.pixels.resize(70000 * 3);
    EXPECT_FALSE(EncodeImage(wide, {3, 70, 0}, dir.file("wide.gif")));
    // The folder is listed once, after both failures, so a partial or temporary file from either
    // would show up beside "plain".
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"plain"});
}

}  // namespace

}  // namespace vexo
