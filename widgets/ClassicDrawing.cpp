// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ClassicDrawing.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QWidget>

namespace vexo {

namespace xclassic {

namespace {

// The tick: seven vertical strokes of 3 pixels, each given by its top pixel relative to the
// box's top-left corner.
struct TickStroke {
    int x;
    int y;
};
// Listed from right to left: the tick falls from its top at (9, 3) to its lowest stroke at x = 5,
// then rises to (3, 5). It covers 3 to 9 both ways, clear of the frame of a 13-pixel box.
constexpr TickStroke kTickStrokes[] = {{9, 3}, {8, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 6}, {3, 5}};
constexpr int kTickStrokeLength = 3;

}  // namespace

void DrawCheckBox(QPainter& painter, const QWidget& window, const QRect& box, bool checked) {
    painter.save();
    painter.fillRect(box, window.palette().color(QPalette::Base));
    painter.setPen(kCheckBoxFrame);
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one because the pen adds a pixel at the right and bottom.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        for (const TickStroke& stroke : kTickStrokes) {
            painter.fillRect(
                QRect(box.left() + stroke.x, box.top() + stroke.y, 1, kTickStrokeLength),
                kCheckTick);
        }
    }
    painter.restore();
}

void DrawPushButton(QPainter& painter, const QWidget& window, const QRect& rect,
                    const QString& caption, bool hot, bool pressed) {
    const QPalette& palette = window.palette();
    painter.save();
    painter.fillRect(rect, palette.color(QPalette::Button));
    painter.setBrush(Qt::NoBrush);
    if (pressed) {
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
        // The null fill leaves the face painted above untouched; only the raised edges are drawn.
        qDrawWinButton(&painter, rect, palette, false, nullptr);
        if (hot) {
            painter.setPen(palette.color(QPalette::Highlight));
            // With the pen's extra pixel the outline lies two pixels inside on every side: for a
            // width of 80 it runs from 2 to 77.
            painter.drawRect(rect.adjusted(2, 2, -3, -3));
        }
    }
    // Set again here because the frame branches may leave their own pen colour behind.
    painter.setPen(palette.color(QPalette::ButtonText));
    const QRect textRect = pressed ? rect.translated(1, 1) : rect;
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, caption);
    painter.restore();
}

}  // namespace xclassic

}  // namespace vexo
