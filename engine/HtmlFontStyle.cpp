// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HtmlFontStyle.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string_view>

#include "engine/HtmlDeviceSettings.h"

namespace vexo {

namespace {

// Turns a font name, size, spacing and colour into one CSS class rule. The constructor derives
// every field once, and the other methods only read them or copy the style. The family is the
// exception: a font outside the table takes the process-wide default each time it is asked for, so
// changing that setting changes the rules of existing styles.
struct StandardFont {
    std::string_view name;
    std::string family;
};

// Thirteen of the fourteen standard PDF fonts; the row number is the family index.
const std::array<StandardFont, HtmlFontStyle::kOtherFamilyIndex> kStandardFonts = {{
    {"Courier", "Courier"},
    {"Courier-Bold", "Courier"},
    {"Courier-BoldOblique", "Courier"},
    {"Courier-Oblique", "Courier"},
    {"Helvetica", "Helvetica"},
    {"Helvetica-Bold", "Helvetica"},
    {"Helvetica-BoldOblique", "Helvetica"},
    {"Helvetica-Oblique", "Helvetica"},
    {"Symbol", "Symbol"},
    {"Times-Bold", "Times"},
    {"Times-BoldItalic", "Times"},
    {"Times-Italic", "Times"},
    {"Times-Roman", "Times"},
}};

// Only A to Z change, whatever the locale; other bytes stay as they are.
std::string asciiLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// The core's colour-component-to-byte rounding, without its int overflow on odd values.
std::uint8_t componentByte(GfxColorComp component) {
    // Adding 0x8000 rounds to nearest: 65536 gives 255, and 32768 gives exactly 128.
    std::int64_t scaled = (static_cast<std::int64_t>(component) * 255 + 0x8000) >> 16;
    // A component out of range wraps to its low byte instead of being clamped.
    return static_cast<std::uint8_t>(scaled & 0xFF);
}

}  // namespace

// A size of 13 is stored as 12; INT_MIN is kept as it is because subtracting from it would
// overflow. Without a name the flags stay false and the family index stays 13.
HtmlFontStyle::HtmlFontStyle(const std::optional<std::string>& fontName, int size,
                             double letterSpacing, const GfxRGB& colour)
    : size_(size == INT_MIN ? INT_MIN : size - 1),
      letterSpacing_(letterSpacing),
      fontName_(fontName),
      colour_{componentByte(colour.r), componentByte(colour.g), componentByte(colour.b)} {
    if (!fontName) return;
    std::string lowered = asciiLower(*fontName);
    bold_ = lowered.find("bold") != std::string::npos;
    italic_ = lowered.find("italic") != std::string::npos;
    oblique_ = lowered.find("oblique") != std::string::npos;
    auto row = std::find_if(kStandardFonts.begin(), kStandardFonts.end(),
                            [&](const StandardFont& font) { return font.name == *fontName; });
    // A name not found leaves row at the end, so the difference is 13, which is kOtherFamilyIndex.
    // The match is exact: "Helvetica-Bold" gives 5, while "helvetica-bold" gives 13 but is still
    // bold.
    familyIndex_ = static_cast<int>(row - kStandardFonts.begin());
}

const std::string& HtmlFontStyle::familyName() const {
    if (familyIndex_ >= 0 && familyIndex_ < kOtherFamilyIndex)
        return kStandardFonts[static_cast<std::size_t>(familyIndex_)].family;
    return htmlDeviceSettings().defaultFamily;
}

HtmlFontStyle HtmlFontStyle::withLetterSpacing(double letterSpacing) const {
    HtmlFontStyle copy = *this;
    copy.letterSpacing_ = letterSpacing;
    return copy;
}

bool HtmlFontStyle::sameClassAs(const HtmlFontStyle& other) const {
    // The name is left out because it reaches the rule only through the family index and flags:
    // two unlisted names without style words share a class.
    return size_ == other.size_ && letterSpacing_ == other.letterSpacing_ &&
           familyIndex_ == other.familyIndex_ && bold_ == other.bold_ &&
           oblique_ == other.oblique_ && italic_ == other.italic_ && colour_ == other.colour_;
}

std::string HtmlFontStyle::classRule(int classNumber) const {
    std::string rule = ".ft";
    rule += std::to_string(classNumber);
    rule += "{virtical-align:top;font-size:";
    // Text under 2 pixels has a negative size; CSS ignores one, so it is written as 0.
    rule += std::to_string(size_ < 0 ? 0 : size_);
    rule += "px;font-family:";
    rule += familyName();
    rule += ";color:";
    rule += colour_.colorText();
    if (bold_) rule += ";font-weight:bold";
    if (italic_) rule += ";font-style:italic";
    // A name holding both "italic" and "oblique" writes both declarations, and in CSS the later
    // one wins.
    if (oblique_) rule += ";font-style:oblique";
    // Five decimals with a point whatever the process locale (Qt sets it from the user's).
    char spacing[400];  // room for the largest double in fixed notation
    // A spacing of 0.5 is written as 0.50000. to_chars adds no terminating zero, so the text is
    // appended up to written.ptr.
    const auto written = std::to_chars(spacing, spacing + sizeof spacing, letterSpacing_,
                                       std::chars_format::fixed, 5);
    rule += ";letter-spacing:";
    rule.append(spacing, written.ptr);
    rule += "px;}";
    return rule;
}

}  // namespace vexo
