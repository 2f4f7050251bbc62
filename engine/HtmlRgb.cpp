#include "engine/HtmlRgb.h"

namespace vexo {

std::string HtmlRgb::colorText() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t component : {red, green, blue}) {
        text += digits[component >> 4];
        text += digits[component & 0xF];
    }
    return text;
}

}  // namespace vexo
