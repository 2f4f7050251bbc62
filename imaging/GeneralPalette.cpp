// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/GeneralPalette.h"

namespace vexo {

namespace {

constexpr int kCubeSteps = 6;
constexpr int kCubeStep = 51;
constexpr int kGraySteps = 46;  // gray ramp k * 255 / 45; every ninth step is a cube gray

int grayLevel(int k) { return (k * 255 + (kGraySteps - 1) / 2) / (kGraySteps - 1); }

int squared(int v) { return v * v; }

}  // namespace

const GeneralPalette& GeneralPalette::instance() {
    static const GeneralPalette palette;
    return palette;
}

GeneralPalette::GeneralPalette() {
    int index = 0;
    for (int r = 0; r < kCubeSteps; ++r)
        for (int g = 0; g < kCubeSteps; ++g)
            for (int b = 0; b < kCubeSteps; ++b)
                colors_[static_cast<std::size_t>(index++)] = {
                    static_cast<std::uint8_t>(r * kCubeStep),
                    static_cast<std::uint8_t>(g * kCubeStep),
                    static_cast<std::uint8_t>(b * kCubeStep)};
    // Palette index of each ramp step: cube grays where the ramp meets the cube.
    std::array<std::uint8_t, kGraySteps> rampIndex{};
    for (int k = 0; k < kGraySteps; ++k) {
        int level = grayLevel(k);
        if (level % kCubeStep == 0) {
            int c = level / kCubeStep;
            rampIndex[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c * 43);  // 36c+6c+c
        } else {
            rampIndex[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(index);
            auto v = static_cast<std::uint8_t>(level);
            colors_[static_cast<std::size_t>(index++)] = {v, v, v};
        }
    }
    for (int v = 0; v < 256; ++v)
        cubeLevel_[static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>((v + kCubeStep / 2) / kCubeStep);
    // Distance to gray (v, v, v) is r^2 + g^2 + b^2 + 3v^2 - 2v(r + g + b): the best step
    // depends on the sum alone.
    for (int sum = 0; sum <= 3 * 255; ++sum) {
        int best = 0;
        for (int k = 1; k < kGraySteps; ++k) {
            int v = grayLevel(k), w = grayLevel(best);
            if (3 * v * v - 2 * v * sum < 3 * w * w - 2 * w * sum) best = k;
        }
        grayIndex_[static_cast<std::size_t>(sum)] = rampIndex[static_cast<std::size_t>(best)];
    }
}

std::uint8_t GeneralPalette::nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    int cr = cubeLevel_[r], cg = cubeLevel_[g], cb = cubeLevel_[b];
    int cubeDistance =
        squared(r - cr * kCubeStep) + squared(g - cg * kCubeStep) + squared(b - cb * kCubeStep);
    std::uint8_t gray = grayIndex_[static_cast<std::size_t>(r + g + b)];
    int v = colors_[gray].red;
    int grayDistance = squared(r - v) + squared(g - v) + squared(b - v);
    if (grayDistance < cubeDistance) return gray;
    return static_cast<std::uint8_t>(cr * 36 + cg * 6 + cb);
}

}  // namespace vexo
