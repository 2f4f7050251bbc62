// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CellPainter.h"

#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "widgets/CXListCtrl.h"
#include "widgets/CellLayout.h"
#include "widgets/ListModel.h"

namespace vexo {

CellPainter::CellPainter(CXListCtrl& list) : QAbstractItemDelegate(&list), list_(list) {}

// Unset cell colours are looked up in the palette at each paint, which is how they follow a change
// of look. A selected row ignores the cells' own colours.
CellPainter::Colours CellPainter::cellColours(const XLISTCTRLDATA& cell, bool selected) const {
    const QPalette& palette = list_.palette();
    if (!selected) {
        return {cell.textColor.value_or(palette.color(QPalette::Text)),
                cell.backgroundColor.value_or(palette.color(QPalette::Base))};
    }
    if (list_.hasFocus()) {
        return {palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)};
    }
    // The selection stays visible without the focus.
    return {palette.color(QPalette::Text), palette.color(QPalette::Button)};
}

// Each cell fills its own background before anything else is drawn, since no base class does it.
// The pen changes made by the helpers are undone by the save and restore around them.
void CellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const ListModel& model = list_.listModel();
    const XLISTCTRLDATA* cell = model.cell(index.row(), index.column());
    if (cell == nullptr) {
        return;
    }
    const QString text = model.text(index.row(), index.column());
    const Colours colours = cellColours(*cell, option.state & QStyle::State_Selected);
    QRect rect = option.rect;
    painter->save();
    // A check box takes precedence: in a cell holding both, the button is not drawn.
    if (cell->checkBox) {
        drawCheckBoxCell(*painter, rect, *cell, text, colours);
    } else {
        painter->fillRect(rect, colours.background);
        if (cell->button) {
            const xcell::ButtonPlacement placement =
                xcell::placeButton(rect, text.isEmpty(), cell->button->width());
            cell->button->Draw(*painter, placement.rect);
            // The room taken can exceed a narrow cell, so the width is held at 1 or more; drawText
            // then finds no room inside its margins and draws nothing. In a cell 100 wide with an
            // 80-pixel button, 18 pixels remain, 8 of them for text.
            rect.setWidth(std::max(1, rect.width() - placement.widthTaken));
        }
        drawText(*painter, rect, text, model.columnAlignment(index.column()), colours.text);
    }
    painter->restore();
}

void CellPainter::drawCheckBoxCell(QPainter& painter, const QRect& rect,
                                     const XLISTCTRLDATA& cell, const QString& text,
                                     const Colours& colours) const {
    painter.fillRect(rect, colours.background);
    const QRect box = xcell::checkBoxCellBox(rect, text.isEmpty());
    const int end = rect.left() + rect.width();
    // The control receives the strip from the box's left edge to the cell's right edge at full
    // cell height, not just the box.
    cell.checkBox->Draw(painter, QRect(box.left(), rect.top(), end - box.left(), rect.height()));
    if (text.isEmpty()) {
        return;
    }
    // The text starts 4 pixels after the box: with a 13-pixel box at 5 in a cell 100 wide, it
    // starts at 22 and has 78 pixels. It is left-aligned whatever the column's alignment.
    const int textLeft = box.left() + box.width() + 4;
    const QRect textRect(textLeft, rect.top(), end - textLeft, rect.height());
    if (textRect.width() <= 0) {
        return;
    }
    // Without the ellipsis the full text is passed on and drawText cuts it at the rectangle's
    // edge.
    const QString shown = list_.GetUseEllipsis() ? painter.fontMetrics().elidedText(
                                                       text, Qt::ElideRight, textRect.width())
                                                 : text;
    painter.setPen(colours.text);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CellPainter::drawText(QPainter& painter, const QRect& rect, const QString& text,
                             Qt::Alignment alignment, const QColor& colour) const {
    if (text.isEmpty()) {
        return;
    }
    // The margins apply on both sides whatever the alignment, so a cell of 10 pixels or less shows
    // no text.
    const QRect textRect = rect.adjusted(xcell::kTextMargin, 0, -xcell::kTextMargin, 0);
    if (textRect.width() <= 0) {
        return;
    }
    const QString shown = list_.GetUseEllipsis() ? painter.fontMetrics().elidedText(
                                                       text, Qt::ElideRight, textRect.width())
                                                 : text;
    painter.setPen(colour);
    painter.drawText(textRect, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// The width covers the text and its two margins but no room for a box or button. The height is the
// rows' default height, so it does not depend on the cell.
QSize CellPainter::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = list_.listModel().text(index.row(), index.column());
    return QSize(option.fontMetrics.horizontalAdvance(text) + 2 * xcell::kTextMargin,
                 list_.verticalHeader()->defaultSectionSize());
}

}  // namespace vexo
