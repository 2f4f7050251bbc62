// SPDX-License-Identifier: GPL-3.0-or-later
// Where the cell widgets sit inside a list cell. The painter draws them there and the list
// hit-tests the pointer against the same rectangles.
#pragma once

#include <QRect>

namespace vexo {

namespace xcell {

// Room left and right of a cell's text.
constexpr int kTextMargin = 5;
// Distance of a check box from the cell's left edge.
constexpr int kCheckBoxIndent = 5;
// Gap between a right-aligned button and the cell's right edge.
constexpr int kButtonGap = 2;

// The box of a check-box cell: 5 pixels in and vertically centred, or centred in the cell
// when the cell has no text.
QRect checkBoxCellBox(const QRect& cell, bool textEmpty);

struct ButtonPlacement {
    QRect rect;      // the button, spanning the cell's height
    int widthTaken;  // room taken from the cell's right edge
};

// The button of a button cell: centred when the cell has no text (it may then overhang a
// narrow cell on both sides), else at the right, 2 pixels in.
ButtonPlacement placeButton(const QRect& cell, bool textEmpty, int buttonWidth);

}  // namespace xcell

}  // namespace vexo
