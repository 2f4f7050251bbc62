// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CellLayout.h"

#include "widgets/CXCheckbox.h"

namespace vexo {

namespace xcell {

// With a 13-pixel box, an empty cell at 0 that is 100 wide and 20 high puts it at x = 43 - 1 = 42,
// y = 3; with text, x is 5.
QRect checkBoxCellBox(const QRect& cell, bool textEmpty) {
    constexpr int kBox = CXCheckbox::kBoxSize;
    const int left =
        textEmpty ? cell.left() + (cell.width() - kBox) / 2 - 1 : cell.left() + kCheckBoxIndent;
    const int top = cell.top() + (cell.height() - kBox) / 2;
    return QRect(left, top, kBox, kBox);
}

ButtonPlacement placeButton(const QRect& cell, bool textEmpty, int buttonWidth) {
    const int cellEnd = cell.left() + cell.width();  // first pixel right of the cell
    // For a cell at 0, 100 wide, and an 80-pixel button: without text it starts at 10 and takes
    // 92; with text it starts at 18 and takes 82.
    if (textEmpty) {
        const int left = cell.left() + (cell.width() - buttonWidth) / 2;
        return {QRect(left, cell.top(), buttonWidth, cell.height()), cellEnd - left + kButtonGap};
    }
    const int end = cellEnd - kButtonGap;
    return {QRect(end - buttonWidth, cell.top(), buttonWidth, cell.height()),
            buttonWidth + kButtonGap};
}

}  // namespace xcell

}  // namespace vexo
