// SPDX-License-Identifier: GPL-3.0-or-later
// The panels of one ribbon category, side by side. When the page is too narrow for them,
// panels give up room as RibbonLayout.h describes; a folded panel shows one button with the
// panel's image and caption that opens the panel below it, on the screen.
#pragma once

#include <QFrame>
#include <QWidget>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"
#include "shell/ribbon/RibbonLayout.h"

namespace vexo {

class RibbonButton;
class RibbonPanel;

class RibbonCategoryPage : public QWidget {
    Q_OBJECT
  public:
    // `panelImages` holds the images of folded panels.
    RibbonCategoryPage(const RibbonCategoryDef& def, const std::vector<QIcon>& images,
                       const std::vector<QIcon>& panelImages, QWidget* parent = nullptr);
    ~RibbonCategoryPage() override;

    const std::vector<RibbonPanel*>& panels() const { return panels_; }
    RibbonPanelStage stage(int panel) const;
    bool isFolded(int panel) const { return stage(panel) == RibbonPanelStage::Folded; }
    // The button a folded panel shows in its place.
    RibbonButton* foldButton(int panel) const;
    // The measures the layout is computed from, in the page's font.
    RibbonMetrics metrics() const;
    std::vector<RibbonPanelSize> measure() const;

    void setColours(const RibbonColours& colours);
    // The width with every panel large.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    RibbonMetrics metricsFor(const std::vector<RibbonPanelSize>& sizes) const;
    void fitPanels();
    void openFolded(int panel);

    std::vector<RibbonPanel*> panels_;
    std::vector<RibbonButton*> foldButtons_;
    std::vector<RibbonPanelStage> stages_;
};

// The popup a folded panel opens in; says when it has closed.
class FoldedPanelPopup : public QFrame {
    Q_OBJECT
  public:
    explicit FoldedPanelPopup(QWidget* parent);

  signals:
    void closed();

  protected:
    void hideEvent(QHideEvent* event) override;
};

}  // namespace vexo
