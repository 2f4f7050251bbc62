// SPDX-License-Identifier: GPL-3.0-or-later
// One panel of a ribbon category: its elements over its caption. The panel measures what its
// elements need and puts them where a computed layout says (RibbonLayout.h): large buttons
// each in a room of their own or, when the panel gives up room, small and three to a column;
// small elements three to a column; separators between.
#pragma once

#include <QIcon>
#include <QWidget>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"
#include "shell/ribbon/RibbonLayout.h"

class QLabel;

namespace vexo {

class RibbonSeparator;

// An element as built: its description and the widget that takes its input.
struct RibbonBuiltElement {
    RibbonElementDef def;
    QWidget* control = nullptr;  // the button, check box, combo box, edit or separator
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
    const std::vector<RibbonBuiltElement>& elements() const { return elements_; }

    // What the elements need in the panel's font; `foldWidth` is the folded panel's button's.
    RibbonPanelSize measure(int foldWidth) const;
    // Puts the elements where `place` says and takes its size.
    void apply(const RibbonPanelPlace& place);
    // Where the elements were last put.
    const RibbonPanelPlace& place() const { return place_; }

    void setColours(const RibbonColours& colours);
    QSize sizeHint() const override { return place_.rect.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void buildSmallElement(RibbonBuiltElement& element);
    int fieldWidth(const RibbonBuiltElement& element) const;

    QString caption_;
    int image_;
    std::vector<RibbonBuiltElement> elements_;
    RibbonColours colours_;
    QLabel* captionLabel_;
    RibbonPanelPlace place_;
};

// The thin upright line between groups of elements.
class RibbonSeparator : public QWidget {
    Q_OBJECT
  public:
    explicit RibbonSeparator(QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    QSize sizeHint() const override { return {7, 10}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor colour_;
};

}  // namespace vexo
