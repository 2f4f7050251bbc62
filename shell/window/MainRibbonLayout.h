// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's ribbon as tables: the application menu, the "Home" and "Help"
// categories, the "Style" button and the prompts of every id.
#pragma once

#include <QMap>
#include <QString>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"

namespace vexo {

struct MainRibbonLayout {
    RibbonApplicationMenuDef applicationMenu;
    std::vector<RibbonCategoryDef> categories;
    RibbonTabRowMenuDef styleMenu;
    QMap<int, QString> prompts;  // "description\ntitle"
};

const MainRibbonLayout& TheMainRibbonLayout();

// The idle text of the status bar's first pane.
QString ReadyText();

}  // namespace vexo
