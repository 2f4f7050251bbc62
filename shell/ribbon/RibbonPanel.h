// One panel of a ribbon category: its elements laid out left to right (large buttons each
// in a column of their own, small elements three to a column, separators between) over
// its caption.
#pragma once

#include <QIcon>
#include <QWidget>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"

class QLabel;

namespace vexo {

// An element as built: its description and the widget that takes its input.
struct RibbonBuiltElement {
    RibbonElementDef def;
    QWidget* control = nullptr;  // the button, check box, combo box or edit
    QLabel* label = nullptr;     // the label left of a combo box or edit, if any
};

class RibbonPanel : public QWidget {
    Q_OBJECT
  public:
    RibbonPanel(const RibbonPanelDef& def, const std::vector<QIcon>& images,
                QWidget* parent = nullptr);

    const QString& caption() const { return caption_; }
    int image() const { return image_; }
    std::vector<RibbonBuiltElement>& elements() { return elements_; }
    void setColours(const RibbonColours& colours);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* buildSmallElement(RibbonBuiltElement& element);

    QString caption_;
    int image_;
    std::vector<RibbonBuiltElement> elements_;
    RibbonColours colours_;
    QLabel* captionLabel_;
};

// The thin upright line between groups of elements.
class RibbonSeparator : public QWidget {
    Q_OBJECT
  public:
    explicit RibbonSeparator(QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    QSize sizeHint() const override { return {9, 10}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor colour_;
};

}  // namespace vexo
