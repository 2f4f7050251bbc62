// SPDX-License-Identifier: GPL-3.0-or-later
// How a ribbon page shrinks, as a pure function of the room its elements need and the width
// there is. Panels give up room in stages, at each stage the rightmost panel first: large
// buttons become small ones (image beside the label, three to a column), then small buttons
// show their image alone (with room beside for their key tips), then fields lose the labels
// on their left and a column's edits narrow to its widest other element; only then do panels
// fold, from the right, into one button that opens the panel below it. The widgets measure
// themselves and apply the places computed here; nothing here touches a widget.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"

namespace vexo {

// How far a panel has given up room; each stage keeps the reductions of those before it.
enum class RibbonPanelStage { Large, SmallButtons, ImageButtons, NoFieldLabels, Folded };

// The room one element needs, as its widgets tell it.
struct RibbonItemSize {
    RibbonElementKind kind = RibbonElementKind::Separator;
    QSize large;    // a button: image over its label
    QSize small;    // a button: image beside its label; any other element: its control
    QSize image;     // a button: its image alone
    int label = 0;   // a field's label on its left; 0 when it has none
    int keyTip = 0;  // the width of its key tip's badge; 0 when it has none
};

struct RibbonPanelSize {
    std::vector<RibbonItemSize> items;
    int caption = 0;   // the caption's width
    int foldWidth = 0;  // the width of the button a folded panel shows
};

struct RibbonMetrics {
    int contentHeight = 78;  // above the caption: the height of a large button
    int rowsPerColumn = 3;
    int columnSpacing = 3;  // after each column, large button and separator
    int labelGap = 3;       // between a field's label and the field
    int separatorWidth = 5;
    QMargins panelMargins{3, 3, 3, 1};
    int captionGap = 1;
    int captionHeight = 16;
    int panelSpacing = 3;
    QMargins pageMargins{4, 3, 4, 3};
};

// Where one element goes, in its panel's coordinates.
struct RibbonItemPlace {
    RibbonElementKind kind = RibbonElementKind::Separator;
    bool shown = false;
    QRect control;  // the button, box, field or separator
    QRect label;    // a field's label; empty when it has none or it is hidden
    QRect column;   // the column (or a large button's own room) the element stands in
};

struct RibbonPanelPlace {
    RibbonPanelStage stage = RibbonPanelStage::Large;
    QRect rect;  // in the page; a folded panel's is its button's
    std::vector<RibbonItemPlace> items;  // one per item; none shown when folded
    QRect caption;
};

// The height of a panel and of a page.
int RibbonPanelHeight(const RibbonMetrics& metrics);
int RibbonPageHeight(const RibbonMetrics& metrics);

// One panel at a stage, its top-left corner at the origin.
RibbonPanelPlace LayOutRibbonPanel(const RibbonPanelSize& panel, RibbonPanelStage stage,
                                   const RibbonMetrics& metrics);

// The panels side by side in `width`, each at the first stage that lets the page fit.
std::vector<RibbonPanelPlace> LayOutRibbonPage(const std::vector<RibbonPanelSize>& panels,
                                               const RibbonMetrics& metrics, int width);

// The width the page needs with every panel large.
int RibbonPageWidth(const std::vector<RibbonPanelSize>& panels, const RibbonMetrics& metrics);

// The top-left corner of a popup of `size` that opens below `anchor`, kept on `screen`: moved
// left where it would run past the right edge, above the anchor where there is no room below.
QPoint PlaceRibbonPopup(const QRect& anchor, const QSize& size, const QRect& screen);

// The centre of the key tip's badge of `badge` size for element `item` of a panel, so that it
// names the element without hiding it or any other: under a large button's label; else the
// first place that stays inside the panel and off every other element of: beside the element
// on its right, over a field's right end (its arrow or spin buttons), over a small button's
// image, beside the element on its left, under it.
QPoint RibbonKeyTipCentre(const RibbonPanelPlace& panel, std::size_t item, const QSize& badge);

}  // namespace vexo
