// SPDX-License-Identifier: GPL-3.0-or-later
// The record of one list cell: its colours, tooltip, and the one extra it may carry
// (editable flag, button or check box). The list owns one per column of every row.
#pragma once

#include <QColor>
#include <QString>
#include <memory>
#include <optional>

#include "widgets/CXButton.h"
#include "widgets/CXCheckbox.h"

namespace vexo {

struct XLISTCTRLDATA {
    // Unset: the list's window-text and window colours of the moment, so the cell follows
    // a change of look. Set: that colour whatever the look.
    std::optional<QColor> textColor;
    std::optional<QColor> backgroundColor;
    QString toolTip;
    bool editable = false;
    std::unique_ptr<CXButton> button;
    std::unique_ptr<CXCheckbox> checkBox;
};

}  // namespace vexo
