// SPDX-License-Identifier: GPL-3.0-or-later
// The application looks 205 to 219: each a Qt style, a palette and the ribbon's colours,
// chosen to recall the look it is named after. 215 to 218 are the four colour styles of
// the "Office 2007" look; any other id gives that look in its current colour style.
#pragma once

#include <QPalette>
#include <QString>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"

namespace vexo {

inline constexpr int kDefaultLook = 215;

struct Look {
    QString styleName;  // a key of QStyleFactory
    QPalette palette;
    RibbonColours ribbon;
};

// The looks the "Style" menu offers, in order, and their menu texts.
std::vector<int> StyleMenuLooks();
QString LookMenuText(int lookId);

// The look of an id, keeping track of the Office 2007 colour style: 215 to 218 set it,
// the other Office 2007 ids (211 to 214, 219 and any id outside 205 to 219) reuse it.
class LookTable {
  public:
    Look lookFor(int lookId);

  private:
    int office2007Colour_ = kDefaultLook;
};

}  // namespace vexo
