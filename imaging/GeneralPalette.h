// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed general-purpose 256-colour palette of GIF backgrounds: the 6 x 6 x 6 colour
// cube (levels 0, 51, ..., 255) and 40 grays that complete a 46-step gray ramp.
// Each pixel maps to its nearest palette colour (least squared RGB distance).
#pragma once

#include <array>
#include <cstdint>

namespace vexo {

struct PaletteColor {
    std::uint8_t red, green, blue;
};

class GeneralPalette {
  public:
    static const GeneralPalette& instance();

    const std::array<PaletteColor, 256>& colors() const { return colors_; }

    // The index of the nearest colour.
    std::uint8_t nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

  private:
    GeneralPalette();

    std::array<PaletteColor, 256> colors_{};
    std::array<std::uint8_t, 256> cubeLevel_{};          // sample -> nearest cube level 0..5
    std::array<std::uint8_t, 3 * 255 + 1> grayIndex_{};  // r + g + b -> nearest gray entry
};

}  // namespace vexo
