// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CXButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "widgets/CXThemeHelper.h"
#include "widgets/ClassicDrawing.h"

namespace vexo {

// Measures and paints a push button with the owner window's font and style. Draw takes the hot and
// pressed marks from CXControl and hands the painting to the themed or the classic helper,
// depending on the window. A destroyed owner leaves the minimum width and no painting.
CXButton::CXButton(QWidget* owner) : CXControl(owner) {}

int CXButton::width() const {
    const QWidget* window = owner();
    if (window == nullptr) {
        return kMinWidth;
    }
    // What a push button with this caption needs: the caption's extent plus the style's
    // margins and frame.
    QStyleOptionButton option;
    option.initFrom(window);
    option.text = caption_;
    const QFontMetrics metrics(window->font());
    const QSize captionSize(metrics.horizontalAdvance(caption_), metrics.height());
    const QSize needed =
        window->style()->sizeFromContents(QStyle::CT_PushButton, &option, captionSize, window);
    // A caption needing 62 pixels still gives 80; one needing 95 gives 95.
    return std::max(kMinWidth, needed.width());
}

void CXButton::Draw(QPainter& painter, const QRect& rect) const {
    QWidget* window = owner();
    if (window == nullptr) {
        return;
    }
    // Restoring afterwards keeps the font change out of the caller's later painting.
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
