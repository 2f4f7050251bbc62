#include "shell/ribbon/RibbonCategoryPage.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>

#include "shell/ribbon/RibbonElements.h"
#include "shell/ribbon/RibbonPanel.h"

namespace vexo {

RibbonCategoryPage::RibbonCategoryPage(const RibbonCategoryDef& def,
                                       const std::vector<QIcon>& images, QWidget* parent)
    : QWidget(parent) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(4, 3, 4, 3);
    row_->setSpacing(3);
    for (const RibbonPanelDef& panelDef : def.panels) {
        auto* panel = new RibbonPanel(panelDef, images, this);
        const QIcon icon = panelDef.image >= 0 && panelDef.image < static_cast<int>(images.size())
                               ? images[static_cast<std::size_t>(panelDef.image)]
                               : QIcon();
        auto* fold = new RibbonLargeButton(panelDef.caption, icon, this);
        fold->hide();
        const int index = static_cast<int>(panels_.size());
        connect(fold, &QAbstractButton::clicked, this, [this, index] { openFolded(index); });
        row_->addWidget(panel);
        row_->addWidget(fold, 0, Qt::AlignTop);
        panels_.push_back(panel);
        foldButtons_.push_back(fold);
        folded_.push_back(false);
    }
    row_->addStretch(1);
}

RibbonCategoryPage::~RibbonCategoryPage() {
    // An open popup goes with the page; its panel need not come back.
    for (FoldedPanelPopup* popup : findChildren<FoldedPanelPopup*>()) popup->disconnect(this);
}

bool RibbonCategoryPage::isFolded(int panel) const {
    return panel >= 0 && panel < static_cast<int>(folded_.size()) &&
           folded_[static_cast<std::size_t>(panel)];
}

RibbonLargeButton* RibbonCategoryPage::foldButton(int panel) const {
    return panel >= 0 && panel < static_cast<int>(foldButtons_.size())
               ? foldButtons_[static_cast<std::size_t>(panel)]
               : nullptr;
}

void RibbonCategoryPage::setColours(const RibbonColours& colours) {
    for (RibbonPanel* panel : panels_) panel->setColours(colours);
}

QSize RibbonCategoryPage::minimumSizeHint() const {
    // Every panel may fold, so only the height counts.
    int height = 0;
    for (RibbonPanel* panel : panels_) height = std::max(height, panel->sizeHint().height());
    const QMargins margins = row_->contentsMargins();
    return {0, height + margins.top() + margins.bottom()};
}

void RibbonCategoryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPanels();
}

void RibbonCategoryPage::fitPanels() {
    const QMargins margins = row_->contentsMargins();
    const int available = width() - margins.left() - margins.right();
    const int count = static_cast<int>(panels_.size());
    std::vector<int> open(panels_.size()), closed(panels_.size());
    int needed = 0;
    for (int i = 0; i < count; ++i) {
        open[static_cast<std::size_t>(i)] =
            panels_[static_cast<std::size_t>(i)]->sizeHint().width();
        closed[static_cast<std::size_t>(i)] =
            foldButtons_[static_cast<std::size_t>(i)]->sizeHint().width();
        needed += open[static_cast<std::size_t>(i)] + row_->spacing();
    }
    std::vector<bool> fold(panels_.size(), false);
    for (int i = count - 1; i >= 0 && needed > available; --i) {
        fold[static_cast<std::size_t>(i)] = true;
        needed -= open[static_cast<std::size_t>(i)] - closed[static_cast<std::size_t>(i)];
    }
    if (fold == folded_) return;
    folded_ = fold;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (panels_[at]->parentWidget() == this) panels_[at]->setVisible(!fold[at]);
        foldButtons_[at]->setVisible(fold[at]);
    }
}

void RibbonCategoryPage::openFolded(int index) {
    const auto at = static_cast<std::size_t>(index);
    RibbonPanel* panel = panels_[at];
    RibbonLargeButton* fold = foldButtons_[at];
    // The panel moves into a popup below its button and comes back when the popup closes.
    auto* popup = new FoldedPanelPopup(this);
    auto* layout = new QHBoxLayout(popup);
    layout->setContentsMargins(2, 2, 2, 2);
    const int position = row_->indexOf(panel);
    panel->setParent(popup);
    layout->addWidget(panel);
    panel->show();
    connect(popup, &FoldedPanelPopup::closed, this, [this, popup, panel, position, at] {
        panel->hide();
        panel->setParent(this);
        row_->insertWidget(position, panel);
        panel->setVisible(!folded_[at]);
        popup->deleteLater();
    });
    popup->adjustSize();
    popup->move(fold->mapToGlobal(QPoint(0, fold->height())));
    popup->show();
}

FoldedPanelPopup::FoldedPanelPopup(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setFrameShape(QFrame::StyledPanel);
}

void FoldedPanelPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    emit closed();
}

}  // namespace vexo
