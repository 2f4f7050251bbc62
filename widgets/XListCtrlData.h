// The record of one list cell: its colours, tooltip, and the one extra it may carry
// (editable flag, button or check box). The list owns one per column of every row.
#pragma once

#include <QColor>
#include <QString>
#include <memory>

#include "widgets/CXButton.h"
#include "widgets/CXCheckbox.h"

namespace vexo {

struct XLISTCTRLDATA {
    QColor textColor;
    QColor backgroundColor;
    QString toolTip;
    bool editable = false;
    std::unique_ptr<CXButton> button;
    std::unique_ptr<CXCheckbox> checkBox;
};

}  // namespace vexo
