// SPDX-License-Identifier: GPL-3.0-or-later
// One CSS text style: size, family, weight and slant flags, colour and letter spacing.
#pragma once

#include <GfxState.h>

#include <optional>
#include <string>

#include "engine/HtmlRgb.h"

namespace vexo {

class HtmlFontStyle {
  public:
    // The row of the standard font table for names outside it.
    static constexpr int kOtherFamilyIndex = 13;

    // size is one more than the CSS size; colour is the core's fill colour.
    HtmlFontStyle(const std::optional<std::string>& fontName, int size, double letterSpacing,
                  const GfxRGB& colour);

    int size() const { return size_; }
    double letterSpacing() const { return letterSpacing_; }
    int familyIndex() const { return familyIndex_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    bool oblique() const { return oblique_; }
    const std::optional<std::string>& fontName() const { return fontName_; }
    const HtmlRgb& colour() const { return colour_; }

    // The CSS family of the style's row of the standard font table.
    const std::string& familyName() const;

    // A copy with another letter spacing.
    HtmlFontStyle withLetterSpacing(double letterSpacing) const;

    // True when both give the same class: every field but the font name is equal
    // (letter spacing by exact floating-point equality).
    bool sameClassAs(const HtmlFontStyle& other) const;

    // The CSS rule of this style as class "ft" + classNumber.
    std::string classRule(int classNumber) const;

  private:
    int size_;
    double letterSpacing_;
    int familyIndex_ = kOtherFamilyIndex;
    bool bold_ = false;
    bool italic_ = false;
    bool oblique_ = false;
    std::optional<std::string> fontName_;
    HtmlRgb colour_;
};

}  // namespace vexo
