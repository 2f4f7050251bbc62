// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/VisibleImagePart.h"

#include <GfxState.h>
#include <Stream.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vexo {

namespace {

// Resampling pays only for an image that covers much more than the visible area, and is
// large on the device: other images are drawn as they are.
constexpr double kMinCoverage = 4;
constexpr double kMinDevicePixels = 4e6;
// The largest part made (device pixels): the visible area of any page in bands.
constexpr double kMaxPartPixels = 64e6;

struct UnitRange {
    double uMin = 1, uMax = 0, vMin = 1, vMax = 0;
};

// The image's source pixels of a rectangle, as 8-bit RGB.
class SourcePixels {
  public:
    // Reads the stream to its end, as an inline image must be.
    bool read(Stream* stream, int width, int height, GfxImageColorMap& colorMap, int x0, int y0,
              int x1, int y1) {
        x0_ = x0, y0_ = y0, width_ = x1 - x0;
        rgb_.resize(static_cast<std::size_t>(width_) * (y1 - y0) * 3);
        const int comps = colorMap.getNumPixelComps();
        ImageStream image(stream, width, comps, colorMap.getBits());
        image.reset();
        bool ok = true;
        for (int y = 0; ok && y < height; ++y) {
            if (y < y0 || y >= y1) {
                image.skipLine();
                continue;
            }
            const unsigned char* line = image.getLine();
            ok = line != nullptr;
            for (int x = x0; ok && x < x1; ++x) {
                GfxRGB rgb;
                colorMap.getRGB(line + static_cast<std::size_t>(x) * comps, &rgb);
                unsigned char* out = at(x, y);
                out[0] = colToByte(rgb.r), out[1] = colToByte(rgb.g), out[2] = colToByte(rgb.b);
            }
        }
        image.close();
        return ok;
    }

    // The pixel at source x, y (inside the rectangle read).
    unsigned char* at(int x, int y) {
        return rgb_.data() + (static_cast<std::size_t>(y - y0_) * width_ + (x - x0_)) * 3;
    }

  private:
    int x0_ = 0, y0_ = 0, width_ = 0;
    std::vector<unsigned char> rgb_;
};

}  // namespace

std::optional<VisibleImage> ResampleVisiblePart(const GfxState& state, Stream* stream, int width,
                                                int height, GfxImageColorMap& colorMap,
                                                bool smooth) {
    if (width <= 0 || height <= 0 || colorMap.getBits() > 8 || colorMap.getNumPixelComps() < 1)
        return std::nullopt;
    const double* m = state.getCTM();
    const double determinant = m[0] * m[3] - m[1] * m[2];
    double xMin, yMin, xMax, yMax;
    state.getClipBBox(&xMin, &yMin, &xMax, &yMax);
    const double visibleArea = std::max(0.0, xMax - xMin) * std::max(0.0, yMax - yMin);
    const double imageArea = std::fabs(determinant);
    if (!std::isfinite(imageArea) || imageArea < kMinDevicePixels ||
        imageArea < kMinCoverage * visibleArea)
        return std::nullopt;

    // The clip box's corners in the image's unit square.
    UnitRange unit;
    for (double x : {xMin, xMax})
        for (double y : {yMin, yMax}) {
            const double dx = x - m[4], dy = y - m[5];
            const double u = (m[3] * dx - m[2] * dy) / determinant;
            const double v = (m[0] * dy - m[1] * dx) / determinant;
            unit.uMin = std::min(unit.uMin, u), unit.uMax = std::max(unit.uMax, u);
            unit.vMin = std::min(unit.vMin, v), unit.vMax = std::max(unit.vMax, v);
        }
    unit.uMin = std::clamp(unit.uMin, 0.0, 1.0), unit.uMax = std::clamp(unit.uMax, 0.0, 1.0);
    unit.vMin = std::clamp(unit.vMin, 0.0, 1.0), unit.vMax = std::clamp(unit.vMax, 0.0, 1.0);
    if (!(unit.uMax > unit.uMin && unit.vMax > unit.vMin)) return std::nullopt;

    // About one part pixel per device pixel along each of the image's axes.
    const double uLength = std::hypot(m[0], m[1]) * (unit.uMax - unit.uMin);
    const double vLength = std::hypot(m[2], m[3]) * (unit.vMax - unit.vMin);
    if (!(uLength * vLength <= kMaxPartPixels)) return std::nullopt;
    VisibleImage part;
    part.width = std::max(1, static_cast<int>(std::ceil(uLength)));
    part.height = std::max(1, static_cast<int>(std::ceil(vLength)));

    // Source pixels the part samples, with one of margin for smoothing. Row 0 is at v = 1.
    auto clampTo = [](double value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    const int x0 = clampTo(std::floor(unit.uMin * width) - 1, width - 1);
    const int x1 = std::max(x0 + 1, clampTo(std::ceil(unit.uMax * width) + 1, width));
    const int y0 = clampTo(std::floor((1 - unit.vMax) * height) - 1, height - 1);
    const int y1 = std::max(y0 + 1, clampTo(std::ceil((1 - unit.vMin) * height) + 1, height));
    SourcePixels source;
    if (!source.read(stream, width, height, colorMap, x0, y0, x1, y1)) return std::nullopt;

    // A part pixel samples the source where the rasteriser's scaled pixel would: the nearest
    // pixel at its centre; smoothed, between source pixels i and i + 1 at its leading edge
    // (the rasteriser's bilinear scaling puts source pixel i at scaled position i * step).
    const double offset = smooth ? 0 : 0.5;
    part.rgb.resize(static_cast<std::size_t>(part.width) * part.height * 3);
    std::vector<double> sx(static_cast<std::size_t>(part.width));
    for (int i = 0; i < part.width; ++i)
        sx[i] = (unit.uMin + (i + offset) / part.width * (unit.uMax - unit.uMin)) * width;
    for (int j = 0; j < part.height; ++j) {
        const double sy =
            (1 - (unit.vMax - (j + offset) / part.height * (unit.vMax - unit.vMin))) * height;
        auto* out = reinterpret_cast<unsigned char*>(part.rgb.data()) +
                    static_cast<std::size_t>(j) * part.width * 3;
        for (int i = 0; i < part.width; ++i, out += 3) {
            if (!smooth) {
                const unsigned char* p = source.at(std::clamp(static_cast<int>(sx[i]), x0, x1 - 1),
                                                   std::clamp(static_cast<int>(sy), y0, y1 - 1));
                out[0] = p[0], out[1] = p[1], out[2] = p[2];
                continue;
            }
            // Bilinear between source pixels, the last one repeated.
            const double fx = sx[i], fy = sy;
            const int ax = static_cast<int>(std::floor(fx)), ay = static_cast<int>(std::floor(fy));
            const double wx = fx - ax, wy = fy - ay;
            const int xa = std::clamp(ax, x0, x1 - 1), xb = std::clamp(ax + 1, x0, x1 - 1);
            const int ya = std::clamp(ay, y0, y1 - 1), yb = std::clamp(ay + 1, y0, y1 - 1);
            const unsigned char *p00 = source.at(xa, ya), *p10 = source.at(xb, ya);
            const unsigned char *p01 = source.at(xa, yb), *p11 = source.at(xb, yb);
            for (int c = 0; c < 3; ++c) {
                const double top = p00[c] + (p10[c] - p00[c]) * wx;
                const double bottom = p01[c] + (p11[c] - p01[c]) * wx;
                out[c] = static_cast<unsigned char>(std::lround(top + (bottom - top) * wy));
            }
        }
    }

    // The part covers u in [uMin, uMax] and v in [vMin, vMax] of the whole image.
    part.matrix[0] = m[0] * (unit.uMax - unit.uMin);
    part.matrix[1] = m[1] * (unit.uMax - unit.uMin);
    part.matrix[2] = m[2] * (unit.vMax - unit.vMin);
    part.matrix[3] = m[3] * (unit.vMax - unit.vMin);
    part.matrix[4] = m[0] * unit.uMin + m[2] * unit.vMin + m[4];
    part.matrix[5] = m[1] * unit.uMin + m[3] * unit.vMin + m[5];
    return part;
}

}  // namespace vexo
