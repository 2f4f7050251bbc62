// SPDX-License-Identifier: GPL-3.0-or-later
// A check box drawn inside a list cell or a header item.
#pragma once

#include <QRect>

#include "widgets/CXControl.h"

class QPainter;

namespace vexo {

class CXCheckbox : public CXControl {
  public:
    // States: no box (nothing drawn or hit), unchecked, checked.
    static constexpr int kNone = 0;
    static constexpr int kUnchecked = 1;
    static constexpr int kChecked = 2;
    static constexpr int kBoxSize = 13;
    // Horizontal room a drawn box takes, with its gap to the text.
    static constexpr int kWidthTaken = kBoxSize + 4;

    explicit CXCheckbox(QWidget* owner, int state = kUnchecked);

    int state() const { return state_; }
    void setState(int state) { state_ = state; }

    // The 13 x 13 box at the left edge of `rect`, vertically centred.
    static QRect boxRect(const QRect& rect);

    // Draws the box at the left of `rect`; returns the width taken, 0 when nothing was
    // drawn (owner gone, no box, empty rectangle).
    int Draw(QPainter& painter, const QRect& rect) const;

  private:
    int state_;
};

}  // namespace vexo
