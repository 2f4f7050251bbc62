#include "widgets/CXButton.h"

#include <QPainter>

#include "widgets/CXThemeHelper.h"
#include "widgets/XClassicDrawing.h"

namespace vexo {

CXButton::CXButton(QWidget* owner) : CXControl(owner) {}

void CXButton::Draw(QPainter& painter, const QRect& rect) const {
    QWidget* window = owner();
    if (window == nullptr) {
        return;
    }
    painter.save();
    painter.setFont(window->font());
    if (CXThemeHelper::UsesVisualStyles(window)) {
        CXThemeHelper::DrawPushButton(painter, *window, rect, caption_, hot(), pressed());
    } else {
        xclassic::DrawPushButton(painter, *window, rect, caption_, hot(), pressed());
    }
    painter.restore();
}

}  // namespace vexo
