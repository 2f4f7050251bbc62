// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every cell of the file-list widget: check-box cells, button cells and text cells in
// the cell's own colours, or in the selection colours when its row is selected. The list's
// platform drawing of cells is replaced entirely.
#pragma once

#include <QAbstractItemDelegate>
#include <QColor>

namespace vexo {

class CXListCtrl;
struct XLISTCTRLDATA;

class CellPainter : public QAbstractItemDelegate {
    Q_OBJECT

  public:
    // The list owns the painter.
    explicit CellPainter(CXListCtrl& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    struct Colours {
        QColor text;
        QColor background;
    };

    Colours cellColours(const XLISTCTRLDATA& cell, bool selected) const;
    void drawCheckBoxCell(QPainter& painter, const QRect& rect, const XLISTCTRLDATA& cell,
                          const QString& text, const Colours& colours) const;
    void drawText(QPainter& painter, const QRect& rect, const QString& text,
                  Qt::Alignment alignment, const QColor& colour) const;

    const CXListCtrl& list_;
};

}  // namespace vexo
