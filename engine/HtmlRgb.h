// SPDX-License-Identifier: GPL-3.0-or-later
// A text colour as three bytes.
#pragma once

#include <cstdint>
#include <string>

namespace vexo {

struct HtmlRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // "#" and two lower-case hexadecimal digits each for red, green and blue.
    std::string colorText() const;

    bool operator==(const HtmlRgb&) const = default;
};

}  // namespace vexo
