// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/GlyphBitmapCache.h"

#include <goo/gmem.h>
#include <splash/Splash.h>
#include <splash/SplashFont.h>
#include <splash/SplashGlyphBitmap.h>
#include <splash/SplashMath.h>

#include <algorithm>
#include <functional>

// The core does not publish the type information of its fonts, which the sanitiser's check of
// dynamic types refers to: the calls on fonts here go without that check.
#define VEXO_CALLS_ON_CORE_FONTS __attribute__((no_sanitize("vptr")))

namespace vexo {

// Draws glyphs from bitmaps kept across calls. fill turns the point into a whole device pixel and
// a sub-pixel step, builds a key from these steps, the font and its matrix, and asks glyphFor,
// which looks the key up or has the core render the glyph and copies the result. The map and its
// byte count change together, and nothing here locks them.
std::size_t GlyphBitmapCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<int>{}(key.font.num) ^ (std::hash<int>{}(key.font.gen) << 1);
    auto mix = [&](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    };
    // 0.0 and -0.0 compare equal and std::hash gives them the same value, so equal keys still hash
    // alike.
    for (double m : key.matrix) mix(std::hash<double>{}(m));
    mix(std::hash<int>{}(key.code));
    mix(std::hash<int>{}(key.xFraction << 8 | key.yFraction));
    return hash;
}

VEXO_CALLS_ON_CORE_FONTS void GlyphBitmapCache::fill(Splash& splash, SplashFont& font, Ref fontRef,
                                                     double x, double y, int code) {
    // Where the core's fillChar places the glyph, in the same arithmetic.
    const SplashCoord* m = splash.getMatrix();
    const SplashCoord xt = m[0] * x + m[2] * y + m[4];
    const SplashCoord yt = m[1] * x + m[3] * y + m[5];
    const int x0 = splashFloor(xt);
    const int y0 = splashFloor(yt);
    // Flooring keeps the fraction in range left of the origin too: xt = -0.25 gives x0 = -1 and a
    // remainder of 0.75, which four steps per pixel would turn into step 3.
    Key key{fontRef,
            {},
            code,
            splashFloor((xt - x0) * splashFontFraction),
            splashFloor((yt - y0) * splashFontFraction)};
    const SplashCoord* deviceMatrix = font.getMatrix();
    std::copy(deviceMatrix, deviceMatrix + 4, key.matrix.begin());
    const Glyph* glyph = glyphFor(splash, font, key, x0, y0);
    // Null means clipped away this time; a glyph that is not drawable is a kept answer, so the
    // font is not asked again.
    if (!glyph || !glyph->drawable) return;
    // The bitmap only borrows the cached bytes: the final false is freeData, which keeps ownership
    // with the cache.
    SplashGlyphBitmap bitmap{glyph->x, glyph->y,  glyph->w,
                             glyph->h, glyph->aa, const_cast<unsigned char*>(glyph->data.data()),
                             false};
    splash.fillGlyph(x, y, &bitmap);
}

VEXO_CALLS_ON_CORE_FONTS const GlyphBitmapCache::Glyph* GlyphBitmapCache::glyphFor(Splash& splash,
                                                                                   SplashFont& font,
                                                                                   const Key& key,
                                                                                   int x0, int y0) {
    // A hit skips the clip test made when rendering, so a kept glyph outside the clip is left to
    // fillGlyph.
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
    Glyph glyph;
    SplashGlyphBitmap bitmap{};
    SplashClipResult clipped = splashClipAllInside;
    const bool made = font.getGlyph(key.code, key.xFraction, key.yFraction, &bitmap, x0, y0,
                                    splash.getClip(), &clipped);
    // A glyph wholly outside the clip comes without its bitmap: nothing to draw or keep.
    if (made && clipped == splashClipAllOutside) {
        if (bitmap.freeData) gfree(bitmap.data);
        return nullptr;
    }
    if (made && bitmap.data && bitmap.w > 0 && bitmap.h > 0) {
        // An antialiased bitmap has one byte per pixel, any other packs eight pixels to a byte
        // with each row padded: 10 x 12 takes 120 bytes or 2 * 12 = 24.
        const std::size_t size =
            static_cast<std::size_t>(bitmap.aa ? bitmap.w : (bitmap.w + 7) / 8) *
            static_cast<std::size_t>(bitmap.h);
        glyph = {true,
                 bitmap.x,
                 bitmap.y,
                 bitmap.w,
                 bitmap.h,
                 bitmap.aa,
                 std::vector<unsigned char>(bitmap.data, bitmap.data + size)};
    }
    if (made && bitmap.freeData) gfree(bitmap.data);
    // Clearing comes before the insertion, so the pointer returned below is to a live entry.
    // Pointers from earlier calls do not survive it.
    if (bytes_ + glyph.data.size() > kMaxBytes) {
        glyphs_.clear();
        bytes_ = 0;
    }
    // The fixed sizes count as well, so glyphs without any data still bring the cache towards its
    // limit.
    bytes_ += glyph.data.size() + sizeof(Key) + sizeof(Glyph);
    return &glyphs_.emplace(key, std::move(glyph)).first->second;
}

}  // namespace vexo
