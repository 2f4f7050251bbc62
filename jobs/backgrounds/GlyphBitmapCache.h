// SPDX-License-Identifier: GPL-3.0-or-later
// Glyph bitmaps kept for a whole document, for the rasteriser when it draws text (the exact
// look): each glyph is rendered once for each font matrix and sub-pixel position. The core's
// rasteriser keeps a small cache for each font and rendered a third to a half of the
// characters of a LaTeX page again on every page. One cache serves one thread.
#pragma once

#include <Object.h>

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

class Splash;
class SplashFont;

namespace vexo {

class GlyphBitmapCache {
  public:
    // Fills character `code` of `font` (the font of the core's font object `fontRef`) at the
    // point (x, y) of user space with the current fill, to the same pixels as the core's
    // Splash::fillChar: the same glyph bitmap for the same sub-pixel position, drawn through
    // the current clip.
    void fill(Splash& splash, SplashFont& font, Ref fontRef, double x, double y, int code);

  private:
    struct Key {
        Ref font;
        // The font's matrix to device space: with the font program it makes the bitmaps.
        std::array<double, 4> matrix;
        int code, xFraction, yFraction;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Glyph {
        bool drawable = false;  // false: the font has no such glyph, nothing is drawn
        int x = 0, y = 0, w = 0, h = 0;
        bool aa = false;
        std::vector<unsigned char> data;
    };

    // The glyph's bitmap, rendered by the core when it is not kept yet; null for a glyph wholly
    // outside the clip that is not kept yet.
    const Glyph* glyphFor(Splash& splash, SplashFont& font, const Key& key, int x0, int y0);

    // Past this the cache starts afresh: a document of many sizes and fonts keeps its memory.
    static constexpr std::size_t kMaxBytes = 8u << 20;

    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::size_t bytes_ = 0;
};

}  // namespace vexo
