// SPDX-License-Identifier: GPL-3.0-or-later
// The page text model: run building, encoding, joining runs into lines, page reset.
#include <GfxState.h>
#include <Page.h>
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "engine/HtmlPageText.h"

namespace vexo {

namespace {

// Feeds text runs to HtmlPageText and checks the lines, edges, style classes and encoded text that
// come out. The merge cases build runs by hand with makeRun, which skips drawing and encoding,
// while drawWithoutFont goes through beginRun, addCharacter and endRun as a page drawing would.
// Runs carry only a class number, so the style table has to be filled before runs that refer to it
// are merged. Encoding is tested separately because it depends on the core's global text encoding.
const GfxRGB kBlack = {0, 0, 0};
const GfxRGB kRed = {dblToCol(1), 0, 0};

// Classes 0 to 3 of the merge cases: size 10 black, size 10 black bold, size 12 black,
// size 10 red.
void addMergeStyles(HtmlStyleTable& styles) {
    // The constructor's size is one more than the size the style keeps, so 11 here gives size 10
    // and 13 gives 12. The order of these calls fixes the class numbers that the cases use as
    // styleClass and baseClass.
    styles.addStyle(HtmlFontStyle("Helvetica", 11, 0, kBlack));
    styles.addStyle(HtmlFontStyle("Helvetica-Bold", 11, 0, kBlack));
    styles.addStyle(HtmlFontStyle("Helvetica", 13, 0, kBlack));
    styles.addStyle(HtmlFontStyle("Helvetica", 11, 0, kRed));
}

// Filled by position in the cases, so the field order matters: {"World", 133, 163, 0, 80, 110}
// means left 133, right 163, class 0, top 80, bottom 110.
struct RunShape {
    std::string text;
    double left, right;
    int styleClass = 0;
    double top = 88, bottom = 100;  // 12 pixels high
};

// Makes one character code from each byte, so the text must be plain ASCII; a code such as 0xE9
// has to be pushed onto codes afterwards. Markup and plain text are filled in directly, which lets
// mergeRuns work without encodeRuns.
HtmlTextRun makeRun(const RunShape& shape) {
    HtmlTextRun run;
    run.codes.assign(shape.text.begin(), shape.text.end());
    run.left = shape.left;
    run.right = shape.right;
    run.top = shape.top;
    run.bottom = shape.bottom;
    run.styleClass = shape.styleClass;
    run.markup = run.plainText = shape.text;
    return run;
}

// The expected spacing is the line's width divided by the byte count less two, times 6 for a size
// 10 base class or 7 for size 12. "Hello World" from 100 to 163 has 11 bytes, giving 63 / (9 * 6)
// = 63 / 54. Span tags are not counted.
struct ExpectedLine {
    std::string markup;
    int baseClass;   // the line's class is this style ...
    double spacing;  // ... with this letter spacing
    double left, right;
};

struct MergeCase {
    const char* name;
    std::vector<RunShape> runs;
    std::vector<ExpectedLine> lines;
};

TEST(HtmlPageText, MergeRunsIntoLines) {
    // Its right edge of 130 and height of 12 set the limits below: a left edge of 142 is a gap of
    // 12 and 124 is an overlap of 6, and both start a new line.
    const RunShape hello{"Hello", 100, 130};
    const ExpectedLine helloAlone{"Hello", 0, 0, 100, 130};
    // Most cases come in pairs on either side of a limit. For the vertical overlap, a top of 94
    // shares 6 of the 12 pixels with a bottom of 100 and stays apart, while 93.5 shares 6.5 and
    // joins.
    const MergeCase cases[] = {
        {"worked example", {hello, {"World", 133, 163}}, {{"Hello World", 0, 63.0 / 54, 100, 163}}},
        {"gap of 1 joins without space",
         {hello, {"World", 131, 161}},
         {{"HelloWorld", 0, 61.0 / 48, 100, 161}}},
        {"gap of 2 joins with a space",
         {hello, {"World", 132, 162}},
         {{"Hello World", 0, 62.0 / 54, 100, 162}}},
        {"gap just under the height joins",
         {hello, {"World", 141.9, 171.9}},
         {{"Hello World", 0, (171.9 - 100) / 54, 100, 171.9}}},
        {"gap of the height starts a new line",
         {hello, {"World", 142, 172}},
         {helloAlone, {"World", 0, 0, 142, 172}}},
        {"overlapping leftwards by less than half the height joins",
         {hello, {"World", 125, 155}},
         {{"HelloWorld", 0, 55.0 / 48, 100, 155}}},
        {"overlapping leftwards by half the height starts a new line",
         {hello, {"World", 124, 154}},
         {helloAlone, {"World", 0, 0, 124, 154}}},
        {"a run to the left on the same baseline starts a new line",
         {hello, {"World", 20, 50}},
         {helloAlone, {"World", 0, 0, 20, 50}}},
        {"vertical overlap of exactly half the height is not enough",
         {hello, {"World", 130, 160, 0, 94, 106}},
         {helloAlone, {"World", 0, 0, 130, 160}}},
        {"vertical overlap over half the height joins",
         {hello, {"World", 130, 160, 0, 93.5, 105.5}},
         {{"HelloWorld", 0, 60.0 / 48, 100, 160}}},
        {"a run enclosing the line from above starts a new line",
         {hello, {"World", 133, 163, 0, 80, 110}},
         {helloAlone, {"World", 0, 0, 133, 163}}},
        {"a size change switches class",
         {hello, {"World", 133, 163, 2}},
         {{"Hello </span><span class=\"ft2\">World", 0, 63.0 / 54, 100, 163}}},
        {"a colour change switches class",
         {hello, {"World", 133, 163, 3}},
         {{"Hello </span><span class=\"ft3\">World", 0, 63.0 / 54, 100, 163}}},
        {"a weight change does not switch class",
         {hello, {"World", 133, 163, 1}},
         {{"Hello World", 0, 63.0 / 54, 100, 163}}},
        {"a line of two bytes gets no spacing",
         {{"a", 100, 106}, {"b", 106, 112}},
         {{"ab", 0, 0, 100, 112}}},
        {"the class comes from the run before the last merged one",
         {{"Hello", 100, 130, 0}, {"World", 133, 163, 2}, {"Again", 166, 196, 0}},
         {{"Hello </span><span class=\"ft2\">World </span><span class=\"ft0\">Again", 2, 96.0 / 105,
           100, 196}}},
        {"runs are compared with the line directly before only",
         {hello, {"Far", 100, 130, 0, 200, 212}, {"World", 133, 163}},
         {helloAlone, {"Far", 0, 0, 100, 130}, {"World", 0, 0, 133, 163}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlPageText page;
        addMergeStyles(page.styles());
        // Order of appending is part of the input: the last case puts "Far" between two runs that
        // would otherwise join.
        for (const RunShape& run : c.runs) page.appendRun(makeRun(run));
        page.mergeRuns();
        // Stops the test on a wrong line count, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(page.runs().size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const HtmlTextRun& line = page.runs()[i];
            const ExpectedLine& expected = c.lines[i];
            EXPECT_EQ(line.markup, expected.markup);
            EXPECT_EQ(line.left, expected.left);
            EXPECT_EQ(line.right, expected.right);
            // Compares the style itself and not its number, because a merged line's letter spacing
            // gives it a class beyond the four registered ones.
            const HtmlFontStyle& style = page.styles().style(line.styleClass);
            EXPECT_TRUE(style.sameClassAs(
                page.styles().style(expected.baseClass).withLetterSpacing(expected.spacing)))
                << "class " << line.styleClass << ": " << page.styles().classRule(line.styleClass);
        }
    }
}

TEST(HtmlPageText, ResetPageKeepsStylesOnlyForSingleDocument) {
    struct ResetCase {
        HtmlOutputMode mode;
        int styleCount;
        int styleBase;
    };
    // The style base equals the number of styles kept. In a single document the next page's
    // classes therefore follow on from 4 and cannot clash with rules already in use, while
    // separate pages start again from 0.
    const ResetCase cases[] = {
        {HtmlOutputMode::Frame, 0, 0},
        {HtmlOutputMode::HtmlByPage, 0, 0},
        {HtmlOutputMode::SingleDocument, 4, 4},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        HtmlPageText page;
        addMergeStyles(page.styles());
        page.appendRun(makeRun({"Hello", 100, 130}));
        page.resetPage(c.mode);
        EXPECT_TRUE(page.runs().empty());
        EXPECT_EQ(page.styles().size(), c.styleCount);
        EXPECT_EQ(page.styleBase(), c.styleBase);
    }
}

// Draws text through the page text with a core state that has no font, one character
// per Unicode value, 6 pixels apart.
void drawWithoutFont(HtmlPageText& page, const std::u32string& text) {
    // At 72 dpi without rotation one PDF unit is one pixel, so the x positions passed to
    // addCharacter come back unchanged as run edges.
    PDFRectangle box(0, 0, 612, 792);
    GfxState state(72, 72, &box, 0, true);
    page.updateFontSize(&state);
    page.beginRun(&state);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A copy is needed because addCharacter takes a pointer to Unicode values, and char32_t is
        // a different type.
        Unicode u = text[i];
        // Each advance equals the 6 pixel step, so neighbouring characters touch and no gap can
        // split a word; only the space character does.
        page.addCharacter(&state, 72 + 6.0 * i, 700, 6, 0, &u, 1);
    }
    page.endRun();
}

TEST(HtmlPageText, SpacesSplitWordsIntoRunsAndAreNotKept) {
    HtmlPageText page;
    drawWithoutFont(page, U"one two");
    ASSERT_EQ(page.runs().size(), 2u);
    EXPECT_EQ(page.runs()[0].codes, std::vector<Unicode>({'o', 'n', 'e'}));
    EXPECT_EQ(page.runs()[0].left, 72);
    // Three characters from 72, each 6 wide, end at 90. The space fills 90 to 96, so the second
    // word starts at 96.
    EXPECT_EQ(page.runs()[0].right, 90);
    EXPECT_EQ(page.runs()[1].codes, std::vector<Unicode>({'t', 'w', 'o'}));
    EXPECT_EQ(page.runs()[1].left, 96);

    // Spaces alone must not leave an empty run behind.
    HtmlPageText spaces;
    drawWithoutFont(spaces, U"   ");
    EXPECT_TRUE(spaces.runs().empty());
}

TEST(HtmlPageText, RunWithoutFontGetsAnExistingClass) {
    HtmlPageText page;
    drawWithoutFont(page, U"A");
    ASSERT_EQ(page.runs().size(), 1u);
    EXPECT_EQ(page.runs()[0].styleClass, 0);
    // Drawing registered a style even though the state has no font, so class 0 has a rule to refer
    // to.
    EXPECT_EQ(page.styles().size(), 1);
}

TEST(HtmlPageText, EncodeRunsEscapesAndEncodes) {
    auto encoded = [](const char* encoding) {
        // The encoding is a global setting that encodeRuns looks up, so this object has to be in
        // place before the call.
        enginetest::CoreSettings core(encoding);
        HtmlPageText page;
        HtmlTextRun run = makeRun({"a&b", 0, 10});
        run.codes.push_back(0xE9);
        page.appendRun(run);
        page.encodeRuns();
        // Before any merge the markup has no span tags, so both texts are the same. makeRun had
        // set them to "a&b", so the results below can only come from encodeRuns.
        EXPECT_EQ(page.runs()[0].plainText, page.runs()[0].markup);
        return page.runs()[0].markup;
    };
    EXPECT_EQ(encoded("Latin1"), "a&amp;b\xE9");
    EXPECT_EQ(encoded("UTF-8"), "a&amp;b\xC3\xA9");
    EXPECT_EQ(encoded("NoSuchEncoding"), "");  // no map: every run's text is empty
}

}  // namespace

}  // namespace vexo
