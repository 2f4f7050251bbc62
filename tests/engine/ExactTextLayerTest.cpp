// SPDX-License-Identifier: GPL-3.0-or-later
// The exact look's text layer as markup: each word a tspan fitted to its box, lines ending
// with a space, turned lines in turned text elements, numbers that ignore the locale.
#include <gtest/gtest.h>

#include "NumericLocale.h"
#include "engine/ExactTextLayer.h"

namespace vexo {

namespace {

PageWord word(std::string text, double x0, double y0, double x1, double y1, bool spaceAfter,
              bool lineEnd, int rotation = 0) {
    PageWord w;
    w.text = std::move(text);
    w.xMin = x0;
    w.yMin = y0;
    w.xMax = x1;
    w.yMax = y1;
    w.spaceAfter = spaceAfter;
    w.lineEnd = lineEnd;
    w.rotation = rotation;
    return w;
}

TEST(ExactTextLayer, WordsAreFittedToTheirBoxes) {
    const std::vector<PageWord> words = {
        // A word is as wide as its box, its box 1.16 em high with four fifths above the
        // baseline; a baseline in force is not repeated; "World" runs on into "!".
        word("Hello", 10, 88, 40, 100, true, false),
        word("World", 43, 88, 73, 100, false, false),
        word("!", 73, 88, 76, 100, false, true),
        word("a&amp;b", 10.04, 110, 20.06, 122.5, false, true),
        // Reading top to bottom: laid out along its own axis, turned onto the page.
        word("Down", 200, 300, 212, 340, false, true, 1),
        // No width: no length to stretch to.
        word("end", 5, 0, 5, 0, false, true),
    };
    EXPECT_EQ(
        ExactTextLayer(words, 300, 400),
        "<svg class=\"text-layer\" width=\"300\" height=\"400\" viewBox=\"0 0 300 400\">\n"
        "<text>\n"
        "<tspan x=\"10\" y=\"97.6\" font-size=\"10.3\" textLength=\"30\" "
        "lengthAdjust=\"spacingAndGlyphs\">Hello</tspan> "
        "<tspan x=\"43\" font-size=\"10.3\" textLength=\"30\" "
        "lengthAdjust=\"spacingAndGlyphs\">World</tspan>"
        "<tspan x=\"73\" font-size=\"10.3\" textLength=\"3\" "
        "lengthAdjust=\"spacingAndGlyphs\">!</tspan> \n"
        "<tspan x=\"10\" y=\"120\" font-size=\"10.8\" textLength=\"10\" "
        "lengthAdjust=\"spacingAndGlyphs\">a&amp;b</tspan> \n"
        "</text>\n"
        "<text transform=\"rotate(90)\">\n"
        "<tspan x=\"300\" y=\"-202.4\" font-size=\"10.3\" textLength=\"40\" "
        "lengthAdjust=\"spacingAndGlyphs\">Down</tspan> \n"
        "</text>\n"
        "<text>\n"
        "<tspan x=\"5\" y=\"0.1\" font-size=\"0.1\">end</tspan> \n"
        "</text>\n"
        "</svg>\n");
}

TEST(ExactTextLayer, EveryTurnMapsTheWordOntoItsBox) {
    // The same box read in each direction: x and the length run along the reading
    // direction, the baseline across it, in the turned frame.
    struct Case {
        int rotation;
        const char* place;
    };
    const Case cases[] = {
        {0, "x=\"100\" y=\"209.6\" font-size=\"10.3\" textLength=\"50\""},
        {1, "x=\"200\" y=\"-110\" font-size=\"43.1\" textLength=\"12\""},
        {2, "x=\"-150\" y=\"-202.4\" font-size=\"10.3\" textLength=\"50\""},
        {3, "x=\"-212\" y=\"140\" font-size=\"43.1\" textLength=\"12\""},
    };
    for (const Case& c : cases) {
        const std::string layer =
            ExactTextLayer({word("w", 100, 200, 150, 212, false, true, c.rotation)}, 300, 300);
        EXPECT_NE(layer.find(c.place), std::string::npos) << c.rotation << "\n" << layer;
    }
}

TEST(ExactTextLayer, NumbersIgnoreTheLocaleAndStayBounded) {
    const std::vector<PageWord> words = {word("a", 1.25, 2.5, 1e300, 14.5, false, true)};
    const std::string inC = ExactTextLayer(words, 10, 10);
    EXPECT_NE(inC.find("x=\"1.2\" y=\"12.1\" font-size=\"10.3\" textLength=\"10000000\""),
              std::string::npos)
        << inC;
    testsupport::ScopedCommaLocale locale;
    ASSERT_TRUE(locale.active()) << locale.problem();
    EXPECT_EQ(ExactTextLayer(words, 10, 10), inC);
}

TEST(ExactTextLayer, APageWithoutWords) {
    EXPECT_EQ(ExactTextLayer({}, 20, 30),
              "<svg class=\"text-layer\" width=\"20\" height=\"30\" viewBox=\"0 0 20 30\">\n"
              "</svg>\n");
}

}  // namespace

}  // namespace vexo
