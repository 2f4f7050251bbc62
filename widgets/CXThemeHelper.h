// SPDX-License-Identifier: GPL-3.0-or-later
// Decides whether cell widgets and header items get the themed or the classic look, and
// draws the themed forms through the window's QStyle. The plain "Windows" style gives the
// classic look (the hand-drawn forms of ClassicDrawing); every other style is themed.
#pragma once

#include <QRect>
#include <QString>
#include <QStyleOptionHeader>

class QPainter;
class QWidget;

namespace vexo {

class CXThemeHelper {
  public:
    static bool UsesVisualStyles(const QWidget* window);

    // A push button filling `rect`: pressed, else hot, else normal; the caption centred on
    // one line in the normal text colour.
    static void DrawPushButton(QPainter& painter, const QWidget& window, const QRect& rect,
                               const QString& caption, bool hot, bool pressed);

    // A check box indicator in `box`: checked or not, pressed, else hot, else normal.
    static void DrawCheckBox(QPainter& painter, const QWidget& window, const QRect& box,
                             bool checked, bool hot, bool pressed);

    // The background of one header section: hot or normal, pressed while clicked.
    static void DrawHeaderItem(QPainter& painter, const QWidget& header, const QRect& rect,
                               int section, QStyleOptionHeader::SectionPosition position, bool hot,
                               bool pressed);
};

}  // namespace vexo
