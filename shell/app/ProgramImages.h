// SPDX-License-Identifier: GPL-3.0-or-later
// The program's images, drawn as one set (SVG sources in shell/resources/icons, built in):
// the ribbon's images by index, the folded panels', the application button's and the window
// icon.
#pragma once

#include <QIcon>
#include <vector>

namespace vexo {

// Indexes 0 to 8 as the ribbon tables use them; 9 is About's; 10 the application button's.
inline constexpr int kAboutImage = 9;
inline constexpr int kApplicationButtonImage = 10;

std::vector<QIcon> RibbonImages();
// The images of folded panels, by the panels' image index (1 "Home", 3 "Options", 8 "Help").
std::vector<QIcon> PanelImages();
QIcon ApplicationIcon();

}  // namespace vexo
