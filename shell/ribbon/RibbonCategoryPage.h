// The panels of one ribbon category, side by side. When the window is too narrow for all of
// them, panels fold from the right into a large button with the panel's image and caption
// that opens the panel below it.
#pragma once

#include <QFrame>
#include <QWidget>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"

class QHBoxLayout;

namespace vexo {

class RibbonLargeButton;
class RibbonPanel;

class RibbonCategoryPage : public QWidget {
    Q_OBJECT
  public:
    RibbonCategoryPage(const RibbonCategoryDef& def, const std::vector<QIcon>& images,
                       QWidget* parent = nullptr);
    ~RibbonCategoryPage() override;

    const std::vector<RibbonPanel*>& panels() const { return panels_; }
    bool isFolded(int panel) const;
    // The button a folded panel shows in its place.
    RibbonLargeButton* foldButton(int panel) const;
    void setColours(const RibbonColours& colours);
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitPanels();
    void openFolded(int panel);

    std::vector<RibbonPanel*> panels_;
    std::vector<RibbonLargeButton*> foldButtons_;
    std::vector<bool> folded_;
    QHBoxLayout* row_;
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
