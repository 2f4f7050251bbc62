// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlRgb.h"

namespace vexo {

// Splits each byte into its high and low four bits, so 10 gives "0a" and the length stays seven.
std::string HtmlRgb::colorText() const {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t component : {red, green, blue}) {
        text += kHexDigits[component >> 4];
        text += kHexDigits[component & 0xF];
    }
    return text;
}

}  // namespace vexo
