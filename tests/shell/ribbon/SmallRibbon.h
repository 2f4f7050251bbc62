// SPDX-License-Identifier: GPL-3.0-or-later
// A small ribbon built from a definition table, shown in a window of its own on the
// offscreen platform: an application menu, a "Home" category with a panel of buttons and a
// panel of a check box and fields, a "Help" category, and a "Style" button on the tab row.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <vector>

#include "shell/ribbon/RibbonBar.h"

namespace vexo::ribbontest {

// Ids of the table.
enum Id {
    kOpen = 1,
    kRemove = 2,
    kRemoveAll = 3,
    kOpenResult = 10,
    kOutputPath = 11,
    kFolder = 12,
    kMode = 13,
    kEncoding = 14,
    kQuality = 15,
    kGray = 16,
    kOnlineHelp = 20,
    kStyle = 30,
    kExit = 40,
};

RibbonApplicationMenuDef SmallApplicationMenu();
std::vector<RibbonCategoryDef> SmallCategories();

class SmallRibbonTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Gives the window a width and lets the ribbon lay itself out.
    void setWidth(int width);
    RibbonCategoryPage& home() const;
    // The commands the ribbon reported, in order.
    std::vector<int> triggered;

    std::unique_ptr<QWidget> window;
    RibbonBar* ribbon = nullptr;
};

}  // namespace vexo::ribbontest
