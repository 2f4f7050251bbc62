// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ribbon/RibbonLayout.h"

#include <algorithm>

namespace vexo {

namespace {

using Kind = RibbonElementKind;
using Stage = RibbonPanelStage;

// The one kind with separate large, small and image sizes; controlSize gives any other kind its
// small size at every stage.
bool isButton(Kind kind) { return kind == Kind::LargeButton; }

bool isField(Kind kind) {
    return kind == Kind::ComboBox || kind == Kind::Edit || kind == Kind::SpinEdit;
}

// The nearest element before or after `index` that is not a separator; -1 when none.
int neighbour(const std::vector<RibbonItemSize>& items, int index, int step) {
    // step is 1 or -1, and the bounds check ends the walk at either end of the panel.
    for (int i = index + step; i >= 0 && i < static_cast<int>(items.size()); i += step)
        if (items[static_cast<std::size_t>(i)].kind != Kind::Separator) return i;
    return -1;
}

// Lays out one panel's elements left to right: large buttons each in a room of their own,
// small elements in columns of rows, separators between.
class PanelFlow {
  public:
    PanelFlow(const RibbonPanelSize& panel, Stage stage, const RibbonMetrics& metrics)
        : panel_(panel), stage_(stage), m_(metrics), x_(metrics.panelMargins.left()) {
        place_.stage = stage;
        // One place per item, at the same index, even for those that end up not shown;
        // RibbonKeyTipCentre relies on this when it is given an item's index.
        place_.items.resize(panel.items.size());
        for (std::size_t i = 0; i < panel.items.size(); ++i)
            place_.items[i].kind = panel.items[i].kind;
    }

    RibbonPanelPlace run() {
        for (std::size_t i = 0; i < panel_.items.size(); ++i) {
            const RibbonItemSize& item = panel_.items[i];
            if (item.kind == Kind::Separator)
                separator(static_cast<int>(i));
            else if (isButton(item.kind) && stage_ == Stage::Large)
                largeButton(i);
            else
                row(i);
        }
        // The last column is still open here, since row() closes one only when a further element
        // needs the room. The separator must go before the width is worked out, as it moves x_
        // back.
        closeColumn();
        dropTrailingSeparator();
        // x_ stands one columnSpacing past the last thing placed, which is taken off again. With
        // the default metrics, a lone large button 40 wide leaves x_ at 3 + 40 + 3 = 46, so the
        // content ends at 43 and the panel is 46 wide, unless its caption is wider than 40. The
        // outer max covers a panel with nothing in it.
        const int contentRight = std::max(x_ - m_.columnSpacing, m_.panelMargins.left());
        const int width = std::max(contentRight, m_.panelMargins.left() + panel_.caption) +
                          m_.panelMargins.right();
        place_.rect = QRect(0, 0, width, RibbonPanelHeight(m_));
        place_.caption = QRect(m_.panelMargins.left(),
                               m_.panelMargins.top() + m_.contentHeight + m_.captionGap,
                               width - m_.panelMargins.left() - m_.panelMargins.right(),
                               m_.captionHeight);
        return place_;
    }

  private:
    int top() const { return m_.panelMargins.top(); }

    void separator(int index) {
        // Between buttons that became small, a separator that falls inside a column goes, so
        // the buttons fill their columns three at a time.
        const int before = neighbour(panel_.items, index, -1);
        const int after = neighbour(panel_.items, index, 1);
        const bool betweenSmallButtons =
            stage_ != Stage::Large && before >= 0 && after >= 0 &&
            isButton(panel_.items[static_cast<std::size_t>(before)].kind) &&
            isButton(panel_.items[static_cast<std::size_t>(after)].kind);
        // With a separator after the second of five small buttons, rows_ is 2 and it is dropped,
        // giving columns of three and two. After the third, the column is full but not yet closed,
        // so rows_ is 3 and the separator stands.
        if (betweenSmallButtons && !column_.empty() && rows_ < m_.rowsPerColumn) return;
        closeColumn();
        // A separator at the start of the panel or straight after another is left unshown. The
        // column is closed first so that the separator lands to the right of it.
        if (!anythingPlaced_ || lastWasSeparator_) return;
        RibbonItemPlace& place = place_.items[static_cast<std::size_t>(index)];
        place.shown = true;
        place.control = QRect(x_, top(), m_.separatorWidth, m_.contentHeight);
        place.column = place.control;
        x_ += m_.separatorWidth + m_.columnSpacing;
        lastWasSeparator_ = true;
        lastSeparator_ = index;
    }

    void largeButton(std::size_t index) {
        closeColumn();
        const QSize size = panel_.items[index].large;
        RibbonItemPlace& place = place_.items[index];
        place.shown = true;
        // Only the width comes from the measured size; the height is the full content height, so
        // large buttons line up.
        place.control = QRect(x_, top(), size.width(), m_.contentHeight);
        place.column = place.control;
        x_ += size.width() + m_.columnSpacing;
        placed();
    }

    void row(std::size_t index) {
        // A full column is closed when the next element arrives, not when it fills, so separator()
        // can still see that it is full.
        if (rows_ == m_.rowsPerColumn) closeColumn();
        column_.push_back(index);
        ++rows_;
        placed();
    }

    void placed() {
        anythingPlaced_ = true;
        lastWasSeparator_ = false;
    }

    QSize controlSize(const RibbonItemSize& item) const {
        if (!isButton(item.kind)) return item.small;
        // The stages are compared by order, so a later stage keeps this reduction. Reordering
        // RibbonPanelStage would break these tests.
        return stage_ >= Stage::ImageButtons ? item.image : item.small;
    }

    int shownLabel(const RibbonItemSize& item) const {
        return isField(item.kind) && stage_ < Stage::NoFieldLabels ? item.label : 0;
    }

    // The room an element takes in its column: a button shown as its image alone keeps room
    // beside it for its key tip.
    int roomOf(const RibbonItemSize& item) const {
        const bool imageAlone = isButton(item.kind) && stage_ >= Stage::ImageButtons;
        // The extra 2 is the gap that RibbonKeyTipCentre leaves between a control and the badge on
        // its right. An image 22 wide with a tip 14 wide takes 38.
        return controlSize(item).width() + (imageAlone && item.keyTip > 0 ? item.keyTip + 2 : 0);
    }

    // Without labels, an edit (free text, no list to hold) narrows to the widest other
    // element of its column.
    int editLimit() const {
        // 0 stands for no limit. It is also the result for a column that holds nothing but edits,
        // which then keep their own widths.
        if (stage_ < Stage::NoFieldLabels) return 0;
        int widest = 0;
        for (std::size_t index : column_) {
            const RibbonItemSize& item = panel_.items[index];
            if (item.kind != Kind::Edit) widest = std::max(widest, roomOf(item));
        }
        return widest;
    }

    QSize placedSize(const RibbonItemSize& item, int limit) const {
        QSize size = controlSize(item);
        // The limit can narrow an edit but never widen it.
        if (item.kind == Kind::Edit && limit > 0) size.setWidth(std::min(size.width(), limit));
        return size;
    }

    // The fields of a column start at one x, after the widest label of the column.
    void closeColumn() {
        if (column_.empty()) return;
        int labels = 0;
        for (std::size_t index : column_)
            labels = std::max(labels, shownLabel(panel_.items[index]));
        // With labels 30 and 42 wide and a gap of 3, both fields start 45 from the column's left
        // edge. An element without a label starts at the edge itself, even in such a column.
        const int fieldLeft = labels > 0 ? labels + m_.labelGap : 0;
        const int limit = editLimit();
        int width = 0;
        for (std::size_t index : column_) {
            const RibbonItemSize& item = panel_.items[index];
            const int left = shownLabel(item) > 0 ? fieldLeft : 0;
            // The width must use the narrowed size of an edit, or the column would keep the room
            // the edit has just given up.
            const int room = item.kind == Kind::Edit ? placedSize(item, limit).width() : roomOf(item);
            width = std::max(width, left + room);
        }
        // Rows have a fixed pitch, 78 / 3 = 26 by default, even when the column is not full. A
        // control 22 high is centred in its row, 2 below the row's top.
        const int pitch = m_.contentHeight / m_.rowsPerColumn;
        for (std::size_t row = 0; row < column_.size(); ++row) {
            const RibbonItemSize& item = panel_.items[column_[row]];
            RibbonItemPlace& place = place_.items[column_[row]];
            const QSize size = placedSize(item, limit);
            const int rowTop = top() + static_cast<int>(row) * pitch;
            const int left = shownLabel(item) > 0 ? fieldLeft : 0;
            place.shown = true;
            place.control =
                QRect(x_ + left, rowTop + (pitch - size.height()) / 2, size.width(), size.height());
            if (shownLabel(item) > 0)
                place.label = QRect(x_, place.control.top(), shownLabel(item), size.height());
            // Every element of the column gets the same rectangle, covering its full width and
            // height.
            place.column = QRect(x_, top(), width, m_.contentHeight);
        }
        x_ += width + m_.columnSpacing;
        column_.clear();
        rows_ = 0;
    }

    // A separator with nothing after it stands for nothing.
    void dropTrailingSeparator() {
        if (!lastWasSeparator_) return;
        RibbonItemPlace& dropped = place_.items[static_cast<std::size_t>(lastSeparator_)];
        dropped = RibbonItemPlace{};
        dropped.kind = Kind::Separator;
        // Takes back exactly what separator() added, so the panel's width no longer counts it.
        x_ -= m_.separatorWidth + m_.columnSpacing;
    }

    const RibbonPanelSize& panel_;
    Stage stage_;
    const RibbonMetrics& m_;
    RibbonPanelPlace place_;
    int x_;
    std::vector<std::size_t> column_;
    int rows_ = 0;
    bool anythingPlaced_ = false;
    bool lastWasSeparator_ = false;
    int lastSeparator_ = -1;
};

RibbonPanelPlace foldedPanel(const RibbonPanelSize& panel, const RibbonMetrics& metrics) {
    RibbonPanelPlace place;
    // The items keep their kinds but none is shown, and the caption stays empty. The height
    // matches that of an open panel, so folding changes only the width.
    place.stage = Stage::Folded;
    place.items.resize(panel.items.size());
    for (std::size_t i = 0; i < panel.items.size(); ++i) place.items[i].kind = panel.items[i].kind;
    place.rect = QRect(0, 0, panel.foldWidth, RibbonPanelHeight(metrics));
    return place;
}

// In the order of the enum, without Large, which is where each panel starts.
constexpr Stage kReductions[] = {Stage::SmallButtons, Stage::ImageButtons, Stage::NoFieldLabels,
                                 Stage::Folded};

}  // namespace

int RibbonPanelHeight(const RibbonMetrics& metrics) {
    // With the default metrics, 3 + 78 + 1 + 16 + 1 = 99. It does not depend on the panel or its
    // stage, so all panels of a page are equally high.
    return metrics.panelMargins.top() + metrics.contentHeight + metrics.captionGap +
           metrics.captionHeight + metrics.panelMargins.bottom();
}

int RibbonPageHeight(const RibbonMetrics& metrics) {
    return metrics.pageMargins.top() + RibbonPanelHeight(metrics) + metrics.pageMargins.bottom();
}

RibbonPanelPlace LayOutRibbonPanel(const RibbonPanelSize& panel, RibbonPanelStage stage,
                                   const RibbonMetrics& metrics) {
    // Folding is handled apart because PanelFlow would place the elements.
    if (stage == Stage::Folded) return foldedPanel(panel, metrics);
    return PanelFlow(panel, stage, metrics).run();
}

std::vector<RibbonPanelPlace> LayOutRibbonPage(const std::vector<RibbonPanelSize>& panels,
                                               const RibbonMetrics& metrics, int width) {
    std::vector<RibbonPanelPlace> places;
    for (const RibbonPanelSize& panel : panels)
        places.push_back(LayOutRibbonPanel(panel, Stage::Large, metrics));
    // Reads places by reference, so each call counts the reductions made so far.
    auto needed = [&] {
        int total = metrics.pageMargins.left() + metrics.pageMargins.right();
        for (const RibbonPanelPlace& place : places) total += place.rect.width();
        return total + metrics.panelSpacing * std::max(0, static_cast<int>(places.size()) - 1);
    };
    // Each stage in turn, the rightmost panel first; a stage that gains nothing is passed by.
    for (Stage stage : kReductions) {
        // Reducing stops as soon as the page fits, which can leave panels further left at an
        // earlier stage. If folding is not enough either, the result stays wider than width.
        for (std::size_t i = places.size(); i-- > 0 && needed() > width;) {
            if (places[i].stage >= stage) continue;
            RibbonPanelPlace reduced = LayOutRibbonPanel(panels[i], stage, metrics);
            // Each stage is laid out afresh from the measured sizes, so a panel that skips one can
            // still take the next. A panel of fields alone gains nothing from SmallButtons but may
            // narrow at NoFieldLabels.
            if (reduced.rect.width() < places[i].rect.width()) places[i] = std::move(reduced);
        }
    }
    int x = metrics.pageMargins.left();
    for (RibbonPanelPlace& place : places) {
        // Only the panel's rectangle moves into the page; its items and caption stay in the
        // panel's own coordinates.
        place.rect.moveTopLeft(QPoint(x, metrics.pageMargins.top()));
        x += place.rect.width() + metrics.panelSpacing;
    }
    return places;
}

int RibbonPageWidth(const std::vector<RibbonPanelSize>& panels, const RibbonMetrics& metrics) {
    int total = metrics.pageMargins.left() + metrics.pageMargins.right();
    // The same sum that LayOutRibbonPage starts from, so a page at least this wide keeps every
    // panel large.
    for (const RibbonPanelSize& panel : panels)
        total += LayOutRibbonPanel(panel, Stage::Large, metrics).rect.width();
    return total + metrics.panelSpacing * std::max(0, static_cast<int>(panels.size()) - 1);
}

QPoint PlaceRibbonPopup(const QRect& anchor, const QSize& size, const QRect& screen) {
    int x = anchor.left();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting at 0,
    // a popup 200 wide at x = 1800 would end at 2000, so it moves to 1720.
    if (x + size.width() > screen.right() + 1) x = screen.right() + 1 - size.width();
    // Applied last, so a popup wider than the screen keeps its left edge in view. The same goes
    // for the top edge below.
    x = std::max(x, screen.left());
    int y = anchor.bottom() + 1;
    if (y + size.height() > screen.bottom() + 1) {
        const int above = anchor.top() - size.height();
        // With room neither below nor above, the popup rests on the bottom of the screen and may
        // cover its anchor.
        y = above >= screen.top() ? above : screen.bottom() + 1 - size.height();
    }
    y = std::max(y, screen.top());
    return {x, y};
}

QPoint RibbonKeyTipCentre(const RibbonPanelPlace& panel, std::size_t item, const QSize& badge) {
    const RibbonItemPlace& named = panel.items[item];
    const QRect& control = named.control;
    // The result is in the panel's coordinates. At bottom() - 4 the badge sits as high as
    // footCentre puts it on a folded panel's button.
    if (isButton(named.kind) && panel.stage == Stage::Large)
        return {control.center().x(), control.bottom() - 4};
    constexpr int kGap = 2;
    const int middle = control.center().y();
    // The candidates are listed by preference, as the first that fits is taken.
    std::vector<QPoint> centres{{control.right() + kGap + 1 + badge.width() / 2, middle}};
    if (isField(named.kind)) centres.emplace_back(control.right() - badge.width() / 2 - 1, middle);
    // Half the height serves as the distance to the image's middle, since the image stands at the
    // button's left end.
    if (isButton(named.kind)) centres.emplace_back(control.left() + control.height() / 2, middle);
    centres.emplace_back(control.left() - kGap - badge.width() / 2, middle);
    centres.emplace_back(control.center().x(), control.bottom() + kGap + badge.height() / 2);
    // The panel's own room, and what must stay readable: every other element.
    const QRect room(QPoint(0, 0), panel.rect.size());
    auto fits = [&](const QPoint& centre) {
        QRect box(QPoint(), badge);
        box.moveCenter(centre);
        if (!room.contains(box)) return false;
        for (std::size_t i = 0; i < panel.items.size(); ++i) {
            const RibbonItemPlace& other = panel.items[i];
            // The badge may cover a separator, and the named element itself is not tested, or the
            // places over its own field or image could never fit.
            if (i == item || !other.shown || other.kind == Kind::Separator) continue;
            if (box.intersects(other.control) || box.intersects(other.label)) return false;
        }
        return true;
    };
    for (const QPoint& centre : centres)
        if (fits(centre)) return centre;
    // When no place is free, the badge goes to the right of the element, whatever it covers there.
    return centres.front();
}

}  // namespace vexo
