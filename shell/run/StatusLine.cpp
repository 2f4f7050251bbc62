// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/run/StatusLine.h"

#include <QPainter>
#include <QTextOption>

namespace vexo {

// Paints one text over the whole widget: setText stores it and schedules the repaint that draws
// it. The Ignored width policy makes the layout disregard the width hint.
StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusLine::setText(const QString& text) {
    // An unchanged text stops here, so repeated status calls cost no repaint.
    if (text == text_) return;
    text_ = text;
    setToolTip(text);
    update();
}

void StatusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setClipRect(rect());
    painter.drawText(QRectF(rect()), text_, option);
}

}  // namespace vexo
