// SPDX-License-Identifier: GPL-3.0-or-later
// How a ribbon page shrinks, computed without widgets: the places of each element of two
// small panels at each stage, the stages the page takes at a table of widths, where a
// folded panel's popup opens, and where key tips go.
#include <gtest/gtest.h>

#include "shell/ribbon/RibbonLayout.h"

namespace vexo {
namespace {

using Kind = RibbonElementKind;
using Stage = RibbonPanelStage;

// A panel is 99 high with these numbers: margins of 3 and 1, content of 78, a gap of 1 and a
// caption of 16. The page margins of 3 above and below make the page 105. Three rows share the 78,
// so a row is 26 high. A change here moves the expected rectangles, widths and key tip centres of
// the tests below.
RibbonMetrics testMetrics() {
    RibbonMetrics metrics;
    metrics.contentHeight = 78;
    metrics.rowsPerColumn = 3;
    metrics.columnSpacing = 4;
    metrics.labelGap = 3;
    metrics.separatorWidth = 7;
    metrics.panelMargins = QMargins(3, 3, 3, 1);
    metrics.captionGap = 1;
    metrics.captionHeight = 16;
    metrics.panelSpacing = 3;
    metrics.pageMargins = QMargins(4, 3, 4, 3);
    return metrics;
}

// The same button is described in its three forms: large, small with text beside the image, and
// the 24 by 22 image alone. The closing 14 equals the width of the badge in the key tip test.
RibbonItemSize button(QSize large, QSize small) {
    return {Kind::LargeButton, large, small, QSize(24, 22), 0, 14};
}
RibbonItemSize checkBox(int width) { return {Kind::CheckBox, {}, QSize(width, 20), {}, 0, 14}; }
// The label width is kept apart from the field's own width, because the layout can drop the label
// and keep the field. An edit gets 0 where the others get 14.
RibbonItemSize field(Kind kind, int width, int label) {
    return {kind, {}, QSize(width, 22), {}, label, kind == Kind::Edit ? 0 : 14};
}
// A default-constructed item serves as the separator. Its width comes from the metrics, which is
// why the large layout expects 7 for it.
RibbonItemSize separator() { return {}; }

// "Files": three buttons, a separator after the first. "Settings": two columns of a check
// box and fields, a separator between.
RibbonPanelSize files() {
    return {{button({50, 78}, {80, 22}), separator(), button({44, 78}, {70, 22}),
             button({48, 78}, {90, 22})},
            30,
            40};
}
RibbonPanelSize settings() {
    // The last number is the width of the folded panel, as the "settings folded" case confirms
    // with 56.
    return {{checkBox(90), field(Kind::ComboBox, 120, 60), field(Kind::Edit, 150, 0), separator(),
             field(Kind::ComboBox, 100, 70), field(Kind::SpinEdit, 60, 80), checkBox(110)},
            40,
            56};
}

struct PanelCase {
    const char* name;
    RibbonPanelSize panel;
    Stage stage;
    int width;
    std::vector<QRect> controls;  // per item; empty for one not shown
    std::vector<QRect> labels;    // per item; empty for none shown
};

TEST(RibbonGeometry, PanelsPlaceTheirElementsAtEachStage) {
    const QRect none;
    // Large widths add up from left to right. For "files" that is 3 + 50 + 4 + 7 + 4 + 44 + 4 + 48
    // + 3 = 167. In "settings" the fields of the first column start at 3 + 60 + 3 = 66, and the
    // column ends at 186, so the separator stands at 190. In a 26 high row a control of 22 is
    // centred, which gives tops of 5, 31 and 57. The folded case's {7, none} makes seven empty
    // rectangles, one per item.
    const PanelCase cases[] = {
        {"files large",
         files(),
         Stage::Large,
         167,
         {{3, 3, 50, 78}, {57, 3, 7, 78}, {68, 3, 44, 78}, {116, 3, 48, 78}},
         {none, none, none, none}},
        // Small buttons fill a column; the separator inside it goes.
        {"files small buttons",
         files(),
         Stage::SmallButtons,
         96,
         {{3, 5, 80, 22}, none, {3, 31, 70, 22}, {3, 57, 90, 22}},
         {none, none, none, none}},
        // Images alone, with room beside them for their key tips.
        {"files image buttons",
         files(),
         Stage::ImageButtons,
         46,
         {{3, 5, 24, 22}, none, {3, 31, 24, 22}, {3, 57, 24, 22}},
         {none, none, none, none}},
        // Fields of a column start after its widest label.
        {"settings large",
         settings(),
         Stage::Large,
         387,
         {{3, 6, 90, 20},
          {66, 31, 120, 22},
          {3, 57, 150, 22},
          {190, 3, 7, 78},
          {284, 5, 100, 22},
          {284, 31, 60, 22},
          {201, 58, 110, 20}},
         {none, {3, 31, 60, 22}, none, none, {201, 5, 70, 22}, {201, 31, 80, 22}, none}},
        // Without labels; the edit narrows to the widest other element of its column.
        {"settings without labels",
         settings(),
         Stage::NoFieldLabels,
         251,
         {{3, 6, 90, 20},
          {3, 31, 120, 22},
          {3, 57, 120, 22},
          {127, 3, 7, 78},
          {138, 5, 100, 22},
          {138, 31, 60, 22},
          {138, 58, 110, 20}},
         {none, none, none, none, none, none, none}},
        {"settings folded", settings(), Stage::Folded, 56, {7, none}, {7, none}},
    };
    const RibbonMetrics metrics = testMetrics();
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RibbonPanelPlace place = LayOutRibbonPanel(c.panel, c.stage, metrics);
        EXPECT_EQ(place.stage, c.stage);
        EXPECT_EQ(place.rect, QRect(0, 0, c.width, 99));
        // Stops the test on a mismatch, since the loop indexes the expected lists by the position
        // of the placed item.
        ASSERT_EQ(place.items.size(), c.controls.size());
        for (std::size_t i = 0; i < place.items.size(); ++i) {
            SCOPED_TRACE(i);
            // An empty expected rectangle means hidden. The control of a hidden item is not
            // compared, but its label must still be empty.
            EXPECT_EQ(place.items[i].shown, !c.controls[i].isNull());
            if (place.items[i].shown) {
                EXPECT_EQ(place.items[i].control, c.controls[i]);
            }
            EXPECT_EQ(place.items[i].label, c.labels[i]);
        }
        // A folded panel has no caption rectangle to hold it to. Otherwise the caption starts
        // below the content, at 3 + 78 + 1 = 82, and spans the panel less its side margins of 3.
        if (c.stage != Stage::Folded) {
            EXPECT_EQ(place.caption, QRect(3, 82, c.width - 6, 16));
        }
    }
}

TEST(RibbonGeometry, PagesShrinkStageByStageFromTheRightThenFold) {
    // The thresholds are sums of panel widths plus 11, for two page margins of 4 and a spacing of
    // 3. With both panels large that is 167 + 387 + 11 = 565. The next steps are 96 + 387 + 11 =
    // 494, 46 + 387 + 11 = 444, 46 + 251 + 11 = 308 and 46 + 56 + 11 = 113. Cases come in pairs,
    // at the last width that fits and one below it.
    const struct {
        int width;
        Stage files;
        Stage settings;
    } cases[] = {
        {600, Stage::Large, Stage::Large},
        {565, Stage::Large, Stage::Large},  // just fits
        {564, Stage::SmallButtons, Stage::Large},
        {494, Stage::SmallButtons, Stage::Large},
        {493, Stage::ImageButtons, Stage::Large},  // "Settings" has no buttons to shrink
        {444, Stage::ImageButtons, Stage::Large},
        {443, Stage::ImageButtons, Stage::NoFieldLabels},
        {308, Stage::ImageButtons, Stage::NoFieldLabels},
        {307, Stage::ImageButtons, Stage::Folded},  // the right panel folds first
        {113, Stage::ImageButtons, Stage::Folded},
        {112, Stage::Folded, Stage::Folded},
        {0, Stage::Folded, Stage::Folded},
    };
    const RibbonMetrics metrics = testMetrics();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::vector<RibbonPanelPlace> places =
            LayOutRibbonPage({files(), settings()}, metrics, c.width);
        ASSERT_EQ(places.size(), 2u);
        EXPECT_EQ(places[0].stage, c.files);
        EXPECT_EQ(places[1].stage, c.settings);
        // Side by side from the page's margin.
        EXPECT_EQ(places[0].rect.topLeft(), QPoint(4, 3));
        // QRect::right() is the last column inside the rectangle, so 1 is added before the spacing
        // of 3.
        EXPECT_EQ(places[1].rect.left(), places[0].rect.right() + 1 + 3);
        EXPECT_EQ(places[1].rect.height(), 99);
    }
    EXPECT_EQ(RibbonPageWidth({files(), settings()}, metrics), 565);
    EXPECT_EQ(RibbonPageHeight(metrics), 105);
}

TEST(RibbonGeometry, PopupsOpenBelowTheirButtonAndStayOnTheScreen) {
    const QRect screen(0, 0, 800, 800);
    // The anchor's bottom gives the first choice: 100 + 99 = 199. At 750 + 40 a popup 100 high
    // would end at 890, past 800, so it opens at 750 - 100 = 650. On the second screen the right
    // edge is 1280 + 1920 = 3200, which puts a popup 300 wide at 2900. One larger than the screen
    // keeps its top left corner in view.
    const struct {
        const char* name;
        QRect anchor;
        QSize size;
        QRect screen;
        QPoint expected;
    } cases[] = {
        {"below", {100, 100, 50, 99}, {300, 100}, screen, {100, 199}},
        {"moved left", {700, 100, 50, 99}, {300, 100}, screen, {500, 199}},
        {"above when no room below", {700, 750, 50, 40}, {300, 100}, screen, {500, 650}},
        {"larger than the screen", {10, 20, 50, 40}, {900, 900}, screen, {0, 0}},
        {"second screen", {3150, 100, 50, 99}, {300, 200}, {1280, 0, 1920, 1080}, {2900, 199}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceRibbonPopup(c.anchor, c.size, c.screen), c.expected) << c.name;
}

TEST(RibbonGeometry, KeyTipsSitBesideWhatTheyNameAndOffEverythingElse) {
    const QSize badge(14, 16);
    const RibbonMetrics metrics = testMetrics();
    const RibbonPanelPlace largeFiles = LayOutRibbonPanel(files(), Stage::Large, metrics);
    const RibbonPanelPlace smallFiles = LayOutRibbonPanel(files(), Stage::SmallButtons, metrics);
    const RibbonPanelPlace imageFiles = LayOutRibbonPanel(files(), Stage::ImageButtons, metrics);
    const RibbonPanelPlace largeSettings = LayOutRibbonPanel(settings(), Stage::Large, metrics);
    const RibbonPanelPlace bareSettings =
        LayOutRibbonPanel(settings(), Stage::NoFieldLabels, metrics);
    // A badge beside a control leaves a gap of 2, so its centre is 9 past the edge: the check box
    // ends at 93 and the centre is 102. The last check box would need 16 to its right where the
    // panel has 3, so the badge goes left, to 138 - 9 = 129.
    const struct {
        const char* name;
        const RibbonPanelPlace& panel;
        std::size_t item;
        QPoint centre;
    } cases[] = {
        {"large button: under its label", largeFiles, 0, {27, 76}},
        {"image alone: in the room beside it", imageFiles, 0, {36, 15}},
        {"check box: beside", largeSettings, 0, {102, 15}},
        {"spin edit with room: beside", largeSettings, 5, {353, 41}},
        {"widest field of the last column: over its arrow", largeSettings, 4, {375, 15}},
        {"small button at the panel's edge: over its image", smallFiles, 3, {14, 67}},
        {"check box at the panel's edge: on its left", bareSettings, 6, {129, 67}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint centre = RibbonKeyTipCentre(c.panel, c.item, badge);
        EXPECT_EQ(centre, c.centre);
        // Inside the panel, off every other element, and off what it names but an image.
        QRect box(QPoint(), badge);
        // QRect rounds the centre of an even size down, so a badge 14 wide centred on 129 covers
        // 123 to 136, just clear of the edit that ends at 122.
        box.moveCenter(centre);
        EXPECT_TRUE(QRect(QPoint(), c.panel.rect.size()).contains(box));
        for (std::size_t i = 0; i < c.panel.items.size(); ++i) {
            const RibbonItemPlace& item = c.panel.items[i];
            // Separators may be covered: the badge left of the last check box lies across one.
            if (!item.shown || item.kind == Kind::Separator) continue;
            QRect named = item.control;
            // The image is taken as a square as wide as the button is high. The badge may cover
            // that square, and what remains to its right is the text that must stay readable.
            if (i == c.item && c.panel.stage == Stage::SmallButtons)
                named.setLeft(named.left() + named.height());  // its label
            // A large button at the large stage is the one case whose badge lies within its own
            // rectangle. Its neighbours are still checked.
            if (i != c.item || item.kind != Kind::LargeButton || c.panel.stage != Stage::Large) {
                // The badge of a combo box may cover the badge's width plus 2 at the right end.
                // For the box ending at 384 that leaves the part up to 368 to be kept clear, and
                // the badge starts at 369.
                EXPECT_FALSE(box.intersects(i == c.item && item.kind == Kind::ComboBox
                                                ? named.adjusted(0, 0, -badge.width() - 2, 0)
                                                : named))
                    << i;
            }
            EXPECT_FALSE(box.intersects(item.label)) << i;
        }
    }
}

}  // namespace
}  // namespace vexo
