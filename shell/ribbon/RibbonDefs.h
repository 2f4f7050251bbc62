// SPDX-License-Identifier: GPL-3.0-or-later
// The description a ribbon is built from: categories of panels of elements, the application
// button's menu and the buttons right of the tabs. The ribbon knows nothing of what the ids
// mean; its owner answers their commands and keeps their states.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace vexo {

enum class RibbonElementKind {
    LargeButton,  // image over its label
    CheckBox,
    ComboBox,  // a list without an edit field, its label left of it
    Edit,      // a line of text, its label (if any) left of it
    SpinEdit,  // an edit with spin buttons that step through a range
    Separator,
};

struct RibbonElementDef {
    RibbonElementKind kind = RibbonElementKind::Separator;
    int id = 0;
    QString label;
    int image = -1;  // index into the ribbon's images, -1 for none
    int width = 0;   // of the text field at 96 dpi, for combo boxes and edits
    QString keyTip;
    QStringList items;               // the combo box's list
    bool resizableDropDown = false;  // the user may resize the combo box's open list
    int spinMinimum = 0;
    int spinMaximum = 0;
    bool readOnly = false;  // an edit that shows text but cannot be typed into
};

struct RibbonPanelDef {
    QString caption;
    int image = -1;  // shown when the panel is folded to one button
    std::vector<RibbonElementDef> elements;
};

struct RibbonCategoryDef {
    QString label;
    QString keyTip;
    std::vector<RibbonPanelDef> panels;
};

struct RibbonMenuItemDef {
    int id = 0;
    QString label;
    int image = -1;
    QString keyTip;
};

// A checkable entry of a drop-down menu (the entries show a radio mark when checked).
struct RibbonMenuEntry {
    int id = 0;
    QString text;  // '&' marks the entry's access key
};

// A button on the tab row, right of the tabs, that opens a menu.
struct RibbonTabRowMenuDef {
    int id = 0;
    QString label;
    QString keyTip;
    std::vector<RibbonMenuEntry> entries;
};

// The application button and its menu: items at the top, the recent-file list, then the
// bottom items.
struct RibbonApplicationMenuDef {
    int image = -1;
    QString keyTip;
    QString toolTip;
    std::vector<RibbonMenuItemDef> items;
    QString recentFilesCaption;
    int recentFilesWidth = 0;  // the list's least width at 96 dpi
    int firstRecentFileId = 0;
    int recentFileIdCount = 0;
    std::vector<RibbonMenuItemDef> bottomItems;
};

// The ribbon's own colours; everything else follows the widget palette.
struct RibbonColours {
    QColor tabRow;        // behind the application button and the tabs
    QColor tabText;       // the tab labels and the tab-row buttons
    QColor panelArea;     // behind the panels (top of a gradient)
    QColor panelAreaLow;  // bottom of the gradient
    QColor panelBorder;   // the panels' frames and the separators
    QColor captionText;   // the panels' captions and the current tab's label
    QColor captionBand;   // behind the panels' captions
    QColor selectedTab;   // the current tab's face
    QColor applicationButton;
    QColor keyTipBadge;
    QColor keyTipText;
};

}  // namespace vexo
