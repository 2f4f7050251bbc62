// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ribbon/RibbonCategoryPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScreen>

#include "shell/ribbon/RibbonAccessibility.h"
#include "shell/ribbon/RibbonElements.h"
#include "shell/ribbon/RibbonPanel.h"

namespace vexo {

namespace {

// An index outside the list, such as the default -1 of a panel description, gives a null icon, so
// callers pass a description's image without checking it first.
QIcon imageAt(const std::vector<QIcon>& images, int index) {
    return index >= 0 && index < static_cast<int>(images.size())
               ? images[static_cast<std::size_t>(index)]
               : QIcon();
}

constexpr int kPopupMargin = 2;

}  // namespace

// Panels, fold buttons and stages lie in three parallel vectors: one index means the same panel in
// each, so they have to grow together. Each panel gets its fold button at once, hidden, and
// fitPanels later decides which of the two shows.
RibbonCategoryPage::RibbonCategoryPage(const RibbonCategoryDef& def,
                                       const std::vector<QIcon>& images,
                                       const std::vector<QIcon>& panelImages, QWidget* parent)
    : QWidget(parent) {
    for (const RibbonPanelDef& panelDef : def.panels) {
        auto* panel = new RibbonPanel(panelDef, images, this);
        panel->setAccessibleName(panelDef.caption);
        SetRibbonAccessibleRole(panel, QAccessible::Grouping);
        auto* fold = new RibbonButton(panelDef.caption, imageAt(panelImages, panelDef.image), this);
        fold->setShowsArrow(true);
        SetRibbonAccessibleRole(fold, QAccessible::ButtonMenu);
        fold->hide();
        // Taken before the push_back below, so it is the position this panel is about to get; the
        // click handler keeps its own copy.
        const int index = static_cast<int>(panels_.size());
        connect(fold, &QAbstractButton::clicked, this, [this, index] { openFolded(index); });
        panels_.push_back(panel);
        foldButtons_.push_back(fold);
        stages_.push_back(RibbonPanelStage::Large);
    }
    fitPanels();
}

// The child widgets are deleted by the base destructor, when the vectors here are already gone. A
// popup reporting its closing then would run the handler from openFolded, which calls fitPanels on
// those vectors.
RibbonCategoryPage::~RibbonCategoryPage() {
    // An open popup goes with the page; its panel need not come back.
    for (FoldedPanelPopup* popup : findChildren<FoldedPanelPopup*>()) popup->disconnect(this);
}

// A position out of range counts as Large, so isFolded answers false for it.
RibbonPanelStage RibbonCategoryPage::stage(int panel) const {
    return panel >= 0 && panel < static_cast<int>(stages_.size())
               ? stages_[static_cast<std::size_t>(panel)]
               : RibbonPanelStage::Large;
}

RibbonButton* RibbonCategoryPage::foldButton(int panel) const {
    return panel >= 0 && panel < static_cast<int>(foldButtons_.size())
               ? foldButtons_[static_cast<std::size_t>(panel)]
               : nullptr;
}

// Nothing is cached: each call asks the panels again, so a changed font shows at once. The width
// passed in is what the panel takes when folded, that of its button in the large form.
std::vector<RibbonPanelSize> RibbonCategoryPage::measure() const {
    std::vector<RibbonPanelSize> sizes;
    for (std::size_t i = 0; i < panels_.size(); ++i)
        sizes.push_back(
            panels_[i]->measure(foldButtons_[i]->sizeFor(RibbonButtonForm::Large).width()));
    return sizes;
}

RibbonMetrics RibbonCategoryPage::metrics() const { return metricsFor(measure()); }

// Takes sizes already measured, so a caller that needs both measures only once. With three rows
// and a tallest small element of 22 pixels, the rows need 3 * (22 + 2) = 72; a large button's
// height wins if it is greater, and also when there are no elements.
RibbonMetrics RibbonCategoryPage::metricsFor(const std::vector<RibbonPanelSize>& sizes) const {
    RibbonMetrics metrics;
    // Tall enough for a large button and for three rows of the tallest small element.
    int row = 0;
    // Both compact forms count, whatever stage the panels are in now, so the page keeps its height
    // while panels shrink or fold.
    for (const RibbonPanelSize& panel : sizes)
        for (const RibbonItemSize& item : panel.items)
            row = std::max({row, item.small.height(), item.image.height()});
    const QFontMetrics font = fontMetrics();
    metrics.contentHeight = std::max(RibbonButton::largeHeight(font),
                                     metrics.rowsPerColumn * (row + 2));
    metrics.captionHeight = font.height() + 2;
    return metrics;
}

// The fold buttons are left out because they paint from the widget palette.
void RibbonCategoryPage::setColours(const RibbonColours& colours) {
    for (RibbonPanel* panel : panels_) panel->setColours(colours);
}

QSize RibbonCategoryPage::sizeHint() const {
    const std::vector<RibbonPanelSize> sizes = measure();
    const RibbonMetrics page = metricsFor(sizes);
    return {RibbonPageWidth(sizes, page), RibbonPageHeight(page)};
}

QSize RibbonCategoryPage::minimumSizeHint() const {
    // Every panel may fold, so only the height counts.
    return {0, RibbonPageHeight(metrics())};
}

void RibbonCategoryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPanels();
}

void RibbonCategoryPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Another font or style: the elements need other room.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The hints have changed, so the parent's layout must ask again. The panels are fitted
        // here as well, since no resize event comes if the page keeps its size.
        updateGeometry();
        fitPanels();
    }
}

void RibbonCategoryPage::fitPanels() {
    const std::vector<RibbonPanelSize> sizes = measure();
    const std::vector<RibbonPanelPlace> places = LayOutRibbonPage(sizes, metricsFor(sizes), width());
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const RibbonPanelPlace& place = places[i];
        stages_[i] = place.stage;
        const bool folded = place.stage == RibbonPanelStage::Folded;
        foldButtons_[i]->setGeometry(place.rect);
        foldButtons_[i]->setVisible(folded);
        RibbonPanel* panel = panels_[i];
        // Its stage and fold button are already up to date; the panel itself must stay as the
        // popup arranged it. The popup's close handler calls fitPanels again once the panel is
        // back.
        if (panel->parentWidget() != this) continue;  // open in its popup
        if (!folded) {
            panel->apply(place);
            panel->move(place.rect.topLeft());
        }
        panel->setVisible(!folded);
    }
}

void RibbonCategoryPage::openFolded(int index) {
    const auto at = static_cast<std::size_t>(index);
    RibbonPanel* panel = panels_[at];
    RibbonButton* fold = foldButtons_[at];
    // The panel, large, moves into a popup below its button and comes back when it closes.
    auto* popup = new FoldedPanelPopup(this);
    auto* layout = new QHBoxLayout(popup);
    layout->setContentsMargins(kPopupMargin, kPopupMargin, kPopupMargin, kPopupMargin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The whole page is measured, not just this panel, so the popup uses the same row and caption
    // heights as the page.
    const std::vector<RibbonPanelSize> sizes = measure();
    const RibbonPanelPlace large =
        LayOutRibbonPanel(sizes[at], RibbonPanelStage::Large, metricsFor(sizes));
    // Changing the parent hides the panel, hence the show() below, and it is also how fitPanels
    // recognises a panel that is out in its popup.
    panel->setParent(popup);
    panel->apply(large);
    panel->setFixedSize(large.rect.size());
    layout->addWidget(panel);
    panel->show();
    // The order matters: the panel leaves the popup first, or it would be deleted with it. The
    // fixed size is lifted next so that the panel can take another size, and fitPanels comes last
    // because it skips panels whose parent is not the page.
    connect(popup, &FoldedPanelPopup::closed, this, [this, popup, panel] {
        panel->hide();
        panel->setParent(this);
        panel->setMinimumSize(0, 0);
        panel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Deferred because this runs inside the popup's own hideEvent.
        popup->deleteLater();
        fitPanels();
    });
    // Polished first: the style's frame counts in the size.
    popup->ensurePolished();
    popup->adjustSize();
    const QRect anchor(fold->mapToGlobal(QPoint(0, 0)), fold->size());
    const QScreen* screen = fold->screen();
    // Without a screen the rectangle stays invalid and the popup is not moved.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    auto place = [&](const QSize& size) {
        if (available.isValid()) popup->move(PlaceRibbonPopup(anchor, size, available));
    };
    const QSize sizeBefore = popup->size();
    place(sizeBefore);
    popup->show();
    // Placed again if showing it changed its size (a window frame, a late layout).
    if (popup->frameGeometry().size() != popup->size() || popup->size() != sizeBefore)
        place(popup->frameGeometry().size());
}

// A popup has no window frame; saying so keeps every platform from adding one.
FoldedPanelPopup::FoldedPanelPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setFrameShape(QFrame::StyledPanel);
}

// Hiding is the one place to catch every way of closing, be it a click outside, Escape or a call
// from code.
void FoldedPanelPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    emit closed();
}

}  // namespace vexo
