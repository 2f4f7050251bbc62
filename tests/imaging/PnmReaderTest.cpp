// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "TempDir.h"
#include "imaging/PnmReader.h"

namespace vexo {

using vexo::testsupport::TempDir;
using vexo::testsupport::writeFile;

namespace {

// Writes small PNM files, given as literals, to a temporary folder and reads them back with
// ReadPnmFile. One table holds files that must be read, with their size and expected RGB samples;
// the other holds files that must be refused with a reason. This helper spells out binary samples,
// including zero bytes, which a plain C string literal would cut short.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

Expected<RgbImage> readBytes(const std::string& data) {
    TempDir dir;
    writeFile(dir.file("image.pnm"), data);
    return ReadPnmFile(dir.file("image.pnm"));
}

struct ValidCase {
    const char* name;
    std::string data;
    int width, height;
    std::string rgb;  // expected samples
};

TEST(PnmReader, ReadsEveryKindAsRgb) {
    // Samples are scaled to 0..255 with rounding: 7 of 15 gives 119, and the big-endian 0x8000 of
    // 65535 gives 127.502, so 128. A sample above maxval is capped at 255. In P1 and P4 a set bit
    // is black, and P4 rows are padded to whole bytes: 10 pixels take two, where 0x80 blackens
    // pixel 0 and 0x40 pixel 9.
    const ValidCase cases[] = {
        {"P6", "P6\n2 1\n255\n" + bytes({1, 2, 3, 250, 251, 252}), 2, 1,
         bytes({1, 2, 3, 250, 251, 252})},
        {"P6 comments", "P6 # c\n#x\n2 # w\n1\n255 " + bytes({1, 2, 3, 4, 5, 6}), 2, 1,
         bytes({1, 2, 3, 4, 5, 6})},
        {"P6 16-bit", "P6\n1 1\n65535\n" + bytes({0xFF, 0xFF, 0x80, 0x00, 0, 0}), 1, 1,
         bytes({255, 128, 0})},
        {"P6 maxval 15", "P6\n1 1\n15\n" + bytes({15, 7, 0}), 1, 1, bytes({255, 119, 0})},
        {"P5", "P5\n3 1\n255\n" + bytes({0, 128, 255}), 3, 1,
         bytes({0, 0, 0, 128, 128, 128, 255, 255, 255})},
        {"P5 values above maxval", "P5\n1 1\n100\n" + bytes({200}), 1, 1, bytes({255, 255, 255})},
        {"P4", "P4\n10 1\n" + bytes({0x80, 0x40}), 10, 1,
         bytes({0,   0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0,   0,   0})},
        {"P1", "P1\n# plain\n3 1\n1 0\n1", 3, 1, bytes({0, 0, 0, 255, 255, 255, 0, 0, 0})},
        {"P1 packed", "P1 2 2 1001", 2, 2, bytes({0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0})},
        {"P2", "P2 2 1 10 0 10", 2, 1, bytes({0, 0, 0, 255, 255, 255})},
        {"P3", "P3\n1 1\n255\n10 20 30\n", 1, 1, bytes({10, 20, 30})},
    };
    for (const ValidCase& c : cases) {
        Expected<RgbImage> result = readBytes(c.data);
        // Stops here on failure, since the checks below need a value.
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.failure().reason;
        EXPECT_EQ(result->width, c.width) << c.name;
        EXPECT_EQ(result->height, c.height) << c.name;
        EXPECT_EQ(std::string(result->pixels.begin(), result->pixels.end()), c.rgb) << c.name;
    }
}

TEST(PnmReader, RefusesMalformedTruncatedAndAbsurdFiles) {
    // Most cases break one rule. Truncated files lack a byte or more: 9 x 2 in P4 needs two bytes
    // a row, so 4, and has 3. 1048576 squared is 2^40, which wraps to 0 in 32 bits, so a narrow
    // size check would let it pass. The 10000 x 10000 case has a valid header but 100 of its
    // 100000000 bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"other format", "GIF89a"},
        {"P7", "P7\n1 1\n255\n"},
        {"no size", "P6\n"},
        {"zero width", "P6\n0 1\n255\n"},
        {"negative size", "P6\n-1 1\n255\n" + bytes({0, 0, 0})},
        {"maxval 0", "P6\n1 1\n0\n" + bytes({0, 0, 0})},
        {"maxval too large", "P6\n1 1\n65536\n" + bytes({0, 0, 0, 0, 0, 0})},
        {"no separator after maxval", "P6\n1 1\n255"},
        {"truncated P6", "P6\n2 2\n255\n" + bytes({1, 2, 3})},
        {"truncated 16-bit", "P5\n2 1\n1000\n" + bytes({1, 2, 3})},
        {"truncated P4", "P4\n9 2\n" + bytes({0, 0, 0})},
        {"huge dimensions", "P6\n4000000000 4000000000\n255\n" + bytes({0, 0, 0})},
        {"dimensions overflowing 32 bits", "P6\n1048576 1048576\n255\n" + bytes({0, 0, 0})},
        {"many pixels, little data", "P5\n10000 10000\n255\n" + std::string(100, 'x')},
        {"plain with too few samples", "P3\n2 1\n255\n1 2 3 4\n"},
        {"plain with a bad sample", "P2\n2 1\n255\n1 x\n"},
        {"plain bit not 0 or 1", "P1\n2 1\n0 2\n"},
        {"plain sample too large", "P2\n1 1\n255\n99999999999\n"},
    };
    for (const auto& [name, data] : cases) {
        Expected<RgbImage> result = readBytes(data);
        ASSERT_FALSE(result.ok()) << name;
        EXPECT_FALSE(result.failure().reason.empty()) << name;
    }
}

// A failure carries the path as it was given. For the folder only the refusal is checked, not its
// reason.
TEST(PnmReader, MissingFileAndFolderAreRefused) {
    TempDir dir;
    const Expected<RgbImage> missing = ReadPnmFile(dir.file("missing.ppm"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().path, dir.file("missing.ppm"));
    EXPECT_EQ(missing.failure().reason, "cannot open file");
    EXPECT_FALSE(ReadPnmFile(dir.path()).ok());
}

}  // namespace

}  // namespace vexo
