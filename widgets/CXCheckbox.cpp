// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CXCheckbox.h"

#include "widgets/CXThemeHelper.h"
#include "widgets/ClassicDrawing.h"

namespace vexo {

// Places and paints a check box at the left of a rectangle, themed or classic depending on the
// owner window. Draw reports the width used so that the caller can shift what follows.
CXCheckbox::CXCheckbox(QWidget* owner, int state) : CXControl(owner), state_(state) {}

QRect CXCheckbox::boxRect(const QRect& rect) {
    // A height of 20 puts the box 3 pixels down, since 7 / 2 rounds to 3.
    const int top = rect.top() + (rect.height() - kBoxSize) / 2;
    return QRect(rect.left(), top, kBoxSize, kBoxSize);
}

int CXCheckbox::Draw(QPainter& painter, const QRect& rect) const {
    QWidget* window = owner();
    if (window == nullptr || state_ == kNone || rect.width() <= 0) {
        return 0;
    }
    const QRect box = boxRect(rect);
    const bool checked = state_ == kChecked;
    if (CXThemeHelper::UsesVisualStyles(window)) {
        CXThemeHelper::DrawCheckBox(painter, *window, box, checked, hot(), pressed());
    } else {
        xclassic::DrawCheckBox(painter, *window, box, checked);
    }
    return kWidthTaken;
}

}  // namespace vexo
