// SPDX-License-Identifier: GPL-3.0-or-later
// Style building from font names and colours, class equality, and the CSS class rule text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NumericLocale.h"
#include "engine/HtmlStyleTable.h"

namespace vexo {

namespace {

// Builds styles from a font name, size, letter spacing and colour, then checks the derived family
// and flags, the class numbers and the CSS text. HtmlStyleTable hands out the index of the first
// equal style as the class number, so the order of addStyle calls decides every number expected
// here, and classRule writes the rule for such an index. The remaining cases cover number
// formatting: negative and extreme sizes, very wide spacing, and a locale with a decimal comma.
GfxRGB rgb(double r, double g, double b) { return {dblToCol(r), dblToCol(g), dblToCol(b)}; }
const GfxRGB kBlack = rgb(0, 0, 0);

// Index 13 is the fallback row, reported as Times, for names the font table does not hold and for
// a missing name.
struct StyleCase {
    std::optional<std::string> fontName;
    int familyIndex;
    const char* family;
    bool bold, italic, oblique;
};

TEST(HtmlFontStyle, FamilyAndFlagsFollowTheFontName) {
    // The flags are read from the name itself, not from the table row: "ABCDEF+Arial-BoldItalicMT"
    // falls back to row 13 yet is bold and italic. Unlike the table lookup, the flag search
    // ignores case, as "Fancy-ITALICOblique" shows.
    const StyleCase cases[] = {
        {"Courier", 0, "Courier", false, false, false},
        {"Courier-BoldOblique", 2, "Courier", true, false, true},
        {"Helvetica-Bold", 5, "Helvetica", true, false, false},
        {"Symbol", 8, "Symbol", false, false, false},
        {"Times-BoldItalic", 10, "Times", true, true, false},
        {"Times-Roman", 12, "Times", false, false, false},
        {"times-roman", 13, "Times", false, false, false},  // names match case-sensitively
        {"ZapfDingbats", 13, "Times", false, false, false},
        {"ABCDEF+Arial-BoldItalicMT", 13, "Times", true, true, false},
        {"Fancy-ITALICOblique", 13, "Times", false, true, true},
        {std::nullopt, 13, "Times", false, false, false},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.fontName.value_or("(no name)"));
        HtmlFontStyle style(c.fontName, 12, 0, kBlack);
        EXPECT_EQ(style.familyIndex(), c.familyIndex);
        EXPECT_EQ(style.familyName(), c.family);
        EXPECT_EQ(style.bold(), c.bold);
        EXPECT_EQ(style.italic(), c.italic);
        EXPECT_EQ(style.oblique(), c.oblique);
        // The style keeps one less than the size it is given, here 12 - 1, whatever the font name.
        EXPECT_EQ(style.size(), 11);
    }
}

TEST(HtmlFontStyle, ColourComponentsRoundToBytes) {
    // 0.5 * 255 is 127.5, which must round up to 128 (80 in hex); cutting off the fraction would
    // give 7f.
    EXPECT_EQ(HtmlFontStyle("Courier", 12, 0, rgb(1, 0.5, 0)).colour().colorText(), "#ff8000");
    EXPECT_EQ(HtmlFontStyle("Courier", 12, 0, kBlack).colour().colorText(), "#000000");
    EXPECT_EQ(HtmlFontStyle("Courier", 12, 0, rgb(0, 0.2, 0.8)).colour().colorText(), "#0033cc");
}

TEST(HtmlStyleTable, EqualStylesShareTheFirstClass) {
    HtmlStyleTable table;
    // Helvetica has a row of its own in the font table, so it does not share a class with ArialMT,
    // which takes the fallback row.
    EXPECT_EQ(table.addStyle(HtmlFontStyle("Helvetica", 12, 0, kBlack)), 0);
    EXPECT_EQ(table.addStyle(HtmlFontStyle("ArialMT", 12, 0, kBlack)), 1);
    // Another name outside the font table: same row, so the same class.
    EXPECT_EQ(table.addStyle(HtmlFontStyle("Verdana", 12, 0, kBlack)), 1);
    // From here each style differs from class 1 in one property: spacing, size, colour, then
    // weight. Each difference alone must produce a new class.
    EXPECT_EQ(table.addStyle(HtmlFontStyle("ArialMT", 12, 0.5, kBlack)), 2);
    EXPECT_EQ(table.addStyle(HtmlFontStyle("ArialMT", 13, 0, kBlack)), 3);
    EXPECT_EQ(table.addStyle(HtmlFontStyle("ArialMT", 12, 0, rgb(0, 0, 1))), 4);
    EXPECT_EQ(table.addStyle(HtmlFontStyle("Arial-Bold", 12, 0, kBlack)), 5);
    // Negative zero compares equal to zero, so no second class appears for the same spacing.
    EXPECT_EQ(table.addStyle(HtmlFontStyle("ArialMT", 12, -0.0, kBlack)), 1);
    EXPECT_EQ(table.addStyle(HtmlFontStyle("Helvetica", 12, 0, kBlack)), 0);
    EXPECT_EQ(table.style(1).fontName(), "ArialMT");  // the first record is kept

    // An undefined letter spacing equals nothing, not even itself.
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(table.addStyle(HtmlFontStyle("ArialMT", 12, nan, kBlack)), 6);
    // Since no stored record can match, each such call appends another class, and the table grows
    // even for repeated input.
    EXPECT_EQ(table.addStyle(HtmlFontStyle("ArialMT", 12, nan, kBlack)), 7);

    table.clear();
    EXPECT_EQ(table.size(), 0);
    // Numbering starts again after clear: this style was class 1 before and is now class 0.
    EXPECT_EQ(table.addStyle(HtmlFontStyle("ArialMT", 12, 0, kBlack)), 0);
}

TEST(HtmlStyleTable, ClassRuleText) {
    HtmlStyleTable table;
    // Three different sizes fill classes 0 to 2, so the styles below get 3 to 5. Equal sizes would
    // share one class and shift the numbers.
    for (int i = 0; i < 3; ++i) table.addStyle(HtmlFontStyle("Courier", 20 + i, 0, kBlack));
    table.addStyle(HtmlFontStyle("Helvetica-Bold", 11, 63.0 / 54, rgb(1, 0, 0)));
    // A given size of 0 is kept as -1 and written as 0px. The name sets both slant flags, so the
    // rule carries two font-style declarations, italic before oblique.
    table.addStyle(HtmlFontStyle("Odd-ItalicOblique", 0, -0.25, rgb(0, 0.5, 1)));
    // With no name there is no weight or style declaration, but a zero letter spacing is still
    // written out.
    table.addStyle(HtmlFontStyle(std::nullopt, 12, 0, kBlack));

    EXPECT_EQ(table.classRule(3),
              ".ft3{virtical-align:top;font-size:10px;font-family:Helvetica;color:#ff0000;"
              "font-weight:bold;letter-spacing:1.16667px;}");
    EXPECT_EQ(table.classRule(4),
              ".ft4{virtical-align:top;font-size:0px;font-family:Times;color:#0080ff;"
              "font-style:italic;font-style:oblique;letter-spacing:-0.25000px;}");
    EXPECT_EQ(table.classRule(5),
              ".ft5{virtical-align:top;font-size:11px;font-family:Times;color:#000000;"
              "letter-spacing:0.00000px;}");
}

// Text under 2 pixels: CSS ignores a negative size, so it is written as 0; the classes
// themselves still tell the sizes apart.
TEST(HtmlStyleTable, NegativeSizesAreWrittenAsZero) {
    HtmlStyleTable table;
    // These are kept as 0, -1, -6 and the smallest int, which are four different sizes and so four
    // classes.
    for (int size : {1, 0, -5, std::numeric_limits<int>::min()})
        table.addStyle(HtmlFontStyle("Courier", size, 0, kBlack));
    ASSERT_EQ(table.size(), 4);
    for (int i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(table.classRule(i).find(";font-size:0px;"), std::string::npos);
    }
    EXPECT_EQ(table.style(1).size(), -1);
}

TEST(HtmlFontStyle, NumbersIgnoreTheLocale) {
    testsupport::ScopedCommaLocale locale;
    // Without an active comma locale the checks below would pass without testing anything, so the
    // test stops here.
    ASSERT_TRUE(locale.active()) << locale.problem();
    EXPECT_EQ(HtmlFontStyle("Helvetica", 12, 63.0 / 54, kBlack).classRule(0),
              ".ft0{virtical-align:top;font-size:11px;font-family:Helvetica;color:#000000;"
              "letter-spacing:1.16667px;}");
    // The large value also shows that no thousands separator gets into the number.
    EXPECT_NE(HtmlFontStyle("Helvetica", 12, -1e6 / 3, kBlack)
                  .classRule(0)
                  .find("letter-spacing:-333333.33333px;}"),
              std::string::npos);
}

TEST(HtmlFontStyle, ExtremeSizesStayDefined) {
    // Taking one from the smallest int would overflow, which is undefined for signed integers, so
    // that size stays as it is.
    EXPECT_EQ(HtmlFontStyle("Courier", std::numeric_limits<int>::min(), 0, kBlack).size(),
              std::numeric_limits<int>::min());
    EXPECT_EQ(HtmlFontStyle("Courier", std::numeric_limits<int>::max(), 0, kBlack).size(),
              std::numeric_limits<int>::max() - 1);
    // A very wide finite spacing is printed whole.
    std::string rule = HtmlFontStyle("Courier", 2, 1e300, kBlack).classRule(0);
    // 1e300 has 301 digits before the point, so the rule cannot fit a small fixed buffer.
    EXPECT_GT(rule.size(), 300u);
    EXPECT_EQ(rule.substr(rule.size() - 10), ".00000px;}");
}

}  // namespace

}  // namespace vexo
