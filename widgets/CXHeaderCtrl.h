// SPDX-License-Identifier: GPL-3.0-or-later
// The column header of the file-list widget. It draws every section itself (themed or
// classic), tracks the hot section, and carries per column an optional check box whose
// click toggles it and is reported with checkBoxClicked. The header check state of a
// column lives in the model's header data (ListModel::HeaderCheckStateRole); the box
// here mirrors it for drawing.
#pragma once

#include <QHeaderView>
#include <vector>

#include "widgets/XHeaderCtrlData.h"

namespace vexo {

class CXHeaderCtrl : public QHeaderView {
    Q_OBJECT

  public:
    // Room left and right of a section's content.
    static constexpr int kSpacing = 5;

    explicit CXHeaderCtrl(QWidget* parent = nullptr);
    ~CXHeaderCtrl() override;

    // Makes sure `column` has a record; gives it a new check box in `state` unless 0.
    void AddCheckBox(int column, int state);
    // The header box of `column`, or null.
    CXCheckbox* checkBox(int column) const;

    // Section under the pointer, -1 for none.
    int hotItem() const { return hotItem_; }
    // Column whose header box is under the pointer, -1 for none.
    int hotCheckBox() const { return hotCheckBox_; }
    // Where a press or release hits the header box of `column` (viewport coordinates):
    // the drawn box's horizontal extent and a 13-pixel band centred in the section.
    QRect checkBoxHitArea(int column) const;

  signals:
    // The header box of `column` was clicked; the box has already toggled.
    void checkBoxClicked(int column);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // Draws one section: background, header box, heading.
    virtual void DrawItem(QPainter& painter, int column, const QRect& rect) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    int checkBoxColumnAt(const QPoint& pos) const;
    void pressCheckBoxAt(const QPoint& pos);
    void setHot(int item, int checkBoxColumn);
    void repaintSection(int column);
    QStyleOptionHeader::SectionPosition sectionPosition(int column) const;

    std::vector<XHEADERCTRLDATA> data_;
    int hotItem_ = -1;
    int hotCheckBox_ = -1;
    int pressedItem_ = -1;
};

}  // namespace vexo
