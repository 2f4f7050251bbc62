// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/PaperCompositing.h"

#include <splash/SplashBitmap.h>

#include <cstdint>
#include <cstring>

namespace vexo {

namespace {

// x / 255 rounded, for x up to 255 * 255, as the rasteriser computes it.
inline unsigned char div255(int x) {
    // Shifts stand in for the division: 255 * 255 = 65025 gives (65025 + 254 + 128) >> 8 = 255, so
    // full intensity is kept.
    return static_cast<unsigned char>((x + (x >> 8) + 0x80) >> 8);
}

inline void mix(unsigned char* pixel, unsigned char coverage,
                const std::array<unsigned char, 3>& paper) {
    if (coverage == 0) {
        pixel[0] = paper[0], pixel[1] = paper[1], pixel[2] = paper[2];
    } else if (coverage != 255) {
        // The two weights add up to 255. Black at coverage 128 over white paper gives 127 * 255 =
        // 32385, which div255 turns into 127.
        const int bare = 255 - coverage;
        for (int c = 0; c < 3; ++c) pixel[c] = div255(bare * paper[c] + coverage * pixel[c]);
    }
}

}  // namespace

bool CompositeOverPaper(SplashBitmap& bitmap, const std::array<unsigned char, 3>& paper) {
    // All checks come before the first write. The row size test also turns away negative row
    // sizes, which the unsigned row arithmetic below could not handle.
    if (bitmap.getMode() != splashModeRGB8 || !bitmap.getDataPtr() || !bitmap.getAlphaPtr() ||
        bitmap.getWidth() <= 0 || bitmap.getHeight() <= 0 ||
        bitmap.getRowSize() < 3 * bitmap.getWidth())
        return false;
    constexpr int kRun = 16;
    unsigned char bareRun[3 * kRun];
    for (int i = 0; i < kRun; ++i) std::memcpy(bareRun + 3 * i, paper.data(), 3);

    const int width = bitmap.getWidth();
    const int height = bitmap.getHeight();
    const std::size_t rowSize = static_cast<std::size_t>(bitmap.getRowSize());
    unsigned char* const alpha = bitmap.getAlphaPtr();
    for (int y = 0; y < height; ++y) {
        unsigned char* pixels = bitmap.getDataPtr() + y * rowSize;
        // Coverage rows are exactly width bytes apart, while pixel rows follow the bitmap's row
        // size, which may include padding.
        const unsigned char* coverage = alpha + static_cast<std::size_t>(y) * width;
        int x = 0;
        for (; x + kRun <= width; x += kRun, pixels += 3 * kRun) {
            std::uint64_t low, high;
            // Copying into integers reads eight coverage bytes at once without needing them
            // aligned.
            std::memcpy(&low, coverage + x, 8);
            std::memcpy(&high, coverage + x + 8, 8);
            // The OR is zero only when all sixteen pixels are bare, and the AND is all ones only
            // when all are fully covered. Covered runs match neither branch and stay as they are.
            if ((low | high) == 0) {
                std::memcpy(pixels, bareRun, sizeof bareRun);
            } else if ((low & high) != ~std::uint64_t{0}) {
                for (int i = 0; i < kRun; ++i) mix(pixels + 3 * i, coverage[x + i], paper);
            }
        }
        // Pixels short of a full run go singly: a width of 100 leaves four after six runs.
        for (; x < width; ++x, pixels += 3) mix(pixels, coverage[x], paper);
    }
    // Coverage is reset only after every row has been read. A second call would then find full
    // coverage and change no pixel.
    std::memset(alpha, 255, static_cast<std::size_t>(width) * height);
    return true;
}

}  // namespace vexo
