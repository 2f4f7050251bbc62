// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CXHeaderCtrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/CXThemeHelper.h"

namespace vexo {

// Paints the sections of a horizontal header and turns mouse events into hot, pressed and clicked
// marks. The mouse handlers map the pointer to a column through checkBoxColumnAt, change the marks
// in the box records or in hotItem_ and pressedItem_, then call repaintSection, which leads back
// through paintSection to DrawItem. Records are indexed by logical column. A box click needs both
// halves: a press that marks the box and a release over the same box, which toggles it and emits
// checkBoxClicked before the base class sees the release.
CXHeaderCtrl::CXHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Columns may be made as narrow as the user likes, down to nothing.
    setMinimumSectionSize(0);
    viewport()->setMouseTracking(true);
    // QHeaderView emits sectionPressed only while sections are clickable, so this mark depends on
    // the setting above. mouseReleaseEvent puts it back to -1.
    connect(this, &QHeaderView::sectionPressed, this, [this](int column) {
        pressedItem_ = column;
        repaintSection(column);
    });
}

CXHeaderCtrl::~CXHeaderCtrl() = default;

void CXHeaderCtrl::AddCheckBox(int column, int state) {
    if (column < 0) {
        return;
    }
    // Grows the records up to the column asked for: with one record and column 3 the vector
    // becomes 4 long. A state of kNone adds no box and leaves an existing one in place.
    if (data_.size() <= static_cast<std::size_t>(column)) {
        data_.resize(column + 1);
    }
    if (state != CXCheckbox::kNone) {
        data_[column].checkBox = std::make_unique<CXCheckbox>(this, state);
    }
}

// Accepts any number, so callers may pass the -1 that stands for no column. The header keeps
// ownership, and a later AddCheckBox with a state for the same column replaces the box and ends
// the old pointer.
CXCheckbox* CXHeaderCtrl::checkBox(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= data_.size()) {
        return nullptr;
    }
    return data_[column].checkBox.get();
}

// Starts at the same kSpacing offset as DrawItem, so the two must change together. The result is
// empty when there is nothing to hit, and an empty QRect contains no point; checkBoxColumnAt
// relies on that for positions outside the sections.
QRect CXHeaderCtrl::checkBoxHitArea(int column) const {
    const CXCheckbox* box = checkBox(column);
    if (box == nullptr || box->state() == CXCheckbox::kNone || column >= count()) {
        return {};
    }
    const int left = sectionViewportPosition(column) + kSpacing;
    const QRect band(left, 0, CXCheckbox::kBoxSize, viewport()->height());
    return CXCheckbox::boxRect(band);
}

int CXHeaderCtrl::checkBoxColumnAt(const QPoint& pos) const {
    const int column = logicalIndexAt(pos);
    return checkBoxHitArea(column).contains(pos) ? column : -1;
}

QStyleOptionHeader::SectionPosition CXHeaderCtrl::sectionPosition(int column) const {
    const int visual = visualIndex(column);
    const int last = count() - 1;
    // Tested first because the only section has visual index 0 and is also the last. With three
    // sections, visual 0, 1 and 2 give Beginning, Middle and End.
    if (last == 0) {
        return QStyleOptionHeader::OnlyOneSection;
    }
    if (visual == 0) {
        return QStyleOptionHeader::Beginning;
    }
    return visual == last ? QStyleOptionHeader::End : QStyleOptionHeader::Middle;
}

void CXHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    DrawItem(*painter, logicalIndex, rect);
}

// Narrows `content` as each part is placed. In a 100-pixel section without a box, 5 pixels go on
// the left and 5 on the right, leaving 90 for the heading; a box takes kWidthTaken more.
void CXHeaderCtrl::DrawItem(QPainter& painter, int column, const QRect& rect) const {
    QRect content = rect;
    if (CXThemeHelper::UsesVisualStyles(this)) {
        CXThemeHelper::DrawHeaderItem(painter, *this, rect, column, sectionPosition(column),
                                      hotItem_ == column, pressedItem_ == column);
        content.setBottom(content.bottom() - 3);
    } else {
        painter.fillRect(rect, palette().color(QPalette::Button));
    }
    content.setLeft(content.left() + kSpacing);
    const CXCheckbox* box = checkBox(column);
    if (box != nullptr && box->state() != CXCheckbox::kNone) {
        box->Draw(painter, content);
        content.setLeft(content.left() + CXCheckbox::kWidthTaken);
    }
    const QString text =
        model() ? model()->headerData(column, orientation()).toString() : QString();
    // Without a model the text is empty, so the model() calls below are reached only with one. A
    // width of kSpacing or less would leave nothing once the right margin is taken off.
    if (text.isEmpty() || content.width() <= kSpacing) {
        return;
    }
    content.setRight(content.right() - kSpacing);
    const QVariant alignment = model()->headerData(column, orientation(), Qt::TextAlignmentRole);
    const Qt::Alignment horizontal =
        alignment.isValid() ? alignment.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask
                            : Qt::AlignLeft;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(content, horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, content.width()));
}

void CXHeaderCtrl::pressCheckBoxAt(const QPoint& pos) {
    const int column = checkBoxColumnAt(pos);
    if (column >= 0) {
        checkBox(column)->setPressed(true);
        repaintSection(column);
    }
}

void CXHeaderCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressCheckBoxAt(event->position().toPoint());
    }
    QHeaderView::mousePressEvent(event);
}

// Qt reports the second press of a fast pair as a double click. Without this handler the second of
// two quick clicks would not toggle the box.
void CXHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressCheckBoxAt(event->position().toPoint());
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void CXHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int column = checkBoxColumnAt(event->position().toPoint());
        if (column >= 0) {
            CXCheckbox* box = checkBox(column);
            // Read before it is cleared: a release over a box that was not pressed, for instance
            // after a press on another column, toggles nothing.
            const bool wasPressed = box->pressed();
            box->setPressed(false);
            if (wasPressed) {
                box->setState(box->state() == CXCheckbox::kUnchecked ? CXCheckbox::kChecked
                                                                     : CXCheckbox::kUnchecked);
                emit checkBoxClicked(column);
            }
            repaintSection(column);
        }
        // A press released elsewhere clicks nothing, now or later.
        for (std::size_t other = 0; other < data_.size(); ++other) {
            if (data_[other].checkBox && data_[other].checkBox->pressed()) {
                data_[other].checkBox->setPressed(false);
                repaintSection(static_cast<int>(other));
            }
        }
        if (pressedItem_ >= 0) {
            // The member is reset before repainting, because DrawItem compares it with the column
            // and the repaint runs at once.
            const int released = pressedItem_;
            pressedItem_ = -1;
            repaintSection(released);
        }
    }
    QHeaderView::mouseReleaseEvent(event);
}

void CXHeaderCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    setHot(logicalIndexAt(pos), checkBoxColumnAt(pos));
    QHeaderView::mouseMoveEvent(event);
}

bool CXHeaderCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        setHot(-1, -1);
    }
    return QHeaderView::viewportEvent(event);
}

void CXHeaderCtrl::setHot(int item, int checkBoxColumn) {
    if (checkBoxColumn != hotCheckBox_) {
        const int previous = hotCheckBox_;
        hotCheckBox_ = checkBoxColumn;
        if (CXCheckbox* box = checkBox(previous)) {
            box->setHot(false);
            repaintSection(previous);
        }
        if (CXCheckbox* box = checkBox(checkBoxColumn)) {
            box->setHot(true);
            repaintSection(checkBoxColumn);
        }
    }
    if (item != hotItem_) {
        const int previous = hotItem_;
        hotItem_ = item;
        // Only the themed branch of DrawItem looks at hotItem_, so the classic look needs no
        // repaint here.
        if (CXThemeHelper::UsesVisualStyles(this)) {
            repaintSection(previous);
            repaintSection(item);
        }
    }
}

void CXHeaderCtrl::repaintSection(int column) {
    if (column < 0 || column >= count()) {
        return;
    }
    viewport()->repaint(
        QRect(sectionViewportPosition(column), 0, sectionSize(column), viewport()->height()));
}

}  // namespace vexo
