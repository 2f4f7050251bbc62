// SPDX-License-Identifier: GPL-3.0-or-later
// The classic, hand-drawn forms of the cell widgets and header items, used when visual
// styles are off.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace vexo {

namespace xclassic {

// Frame colour of a classic check box and colour of its tick.
inline const QColor kCheckBoxFrame{51, 102, 153};
inline const QColor kCheckTick{51, 153, 51};

// A 13 x 13 box: window colour, 1-pixel frame, and the seven-stroke tick when checked.
void DrawCheckBox(QPainter& painter, const QWidget& window, const QRect& box, bool checked);

// A push button on the button face: a 1-pixel shadow frame when pressed (caption moved one
// pixel right and down), else the raised frame, outlined inside when hot.
void DrawPushButton(QPainter& painter, const QWidget& window, const QRect& rect,
                    const QString& caption, bool hot, bool pressed);

}  // namespace xclassic

}  // namespace vexo
