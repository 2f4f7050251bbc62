// SPDX-License-Identifier: GPL-3.0-or-later
// Laying a rendered page over its paper colour at the end of a page, the last step of the
// core's rasteriser, with the same arithmetic and so the same pixels, but a run of pixels at
// once where they are all bare paper or all covered: most of a page is one or the other.
#pragma once

#include <array>

class SplashBitmap;

namespace vexo {

// Each pixel becomes its colour over the paper by its coverage (bare: the paper; covered in
// part: the rounded mix; fully: itself), and every pixel counts as covered afterwards. False,
// with the bitmap untouched, for one that is not 8-bit RGB with its coverage kept.
bool CompositeOverPaper(SplashBitmap& bitmap, const std::array<unsigned char, 3>& paper);

}  // namespace vexo
