// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ribbon/RibbonPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "shell/ribbon/KeyTipOverlay.h"
#include "shell/ribbon/RibbonElements.h"

namespace vexo {

namespace {

using Kind = RibbonElementKind;

// One stage sets the form of all the panel's buttons at once. Folded shares the large form with
// Large, and a stage not named here gets the image form.
RibbonButtonForm buttonForm(RibbonPanelStage stage) {
    switch (stage) {
        case RibbonPanelStage::Large:
        case RibbonPanelStage::Folded:
            return RibbonButtonForm::Large;
        case RibbonPanelStage::SmallButtons:
            return RibbonButtonForm::Small;
        default:
            return RibbonButtonForm::Image;
    }
}

}  // namespace

// Builds one entry per definition, in the definition's order. measure() and apply() rely on that
// order: item i of a size or a place belongs to element i. The widgets are children of the panel,
// so Qt deletes them and the entries hold plain pointers.
RibbonPanel::RibbonPanel(const RibbonPanelDef& def, const std::vector<QIcon>& images,
                         QWidget* parent)
    : QWidget(parent), caption_(def.caption), image_(def.image) {
    captionLabel_ = new QLabel(caption_, this);
    captionLabel_->setAlignment(Qt::AlignCenter);
    elements_.reserve(def.elements.size());
    for (const RibbonElementDef& elementDef : def.elements) {
        RibbonBuiltElement& element = elements_.emplace_back();
        // Set before the switch, because buildSmallElement() reads the kind, label and ranges from
        // the entry itself.
        element.def = elementDef;
        switch (elementDef.kind) {
            case Kind::Separator:
                element.control = new RibbonSeparator(this);
                break;
            case Kind::LargeButton: {
                // An index outside the list gives an empty icon: with 5 images, 0 to 4 pick one,
                // while -1 and 5 do not.
                const QIcon icon =
                    elementDef.image >= 0 && elementDef.image < static_cast<int>(images.size())
                        ? images[static_cast<std::size_t>(elementDef.image)]
                        : QIcon();
                element.control = new RibbonButton(elementDef.label, icon, this);
                break;
            }
            default:
                buildSmallElement(element);
                break;
        }
    }
    setAutoFillBackground(false);
}

// Needs element.def filled in. A check box carries its own text, so its label pointer stays null;
// a kind that is neither check box, combo box nor spin edit becomes a line edit.
void RibbonPanel::buildSmallElement(RibbonBuiltElement& element) {
    const RibbonElementDef& def = element.def;
    if (def.kind == Kind::CheckBox) {
        element.control = new QCheckBox(def.label, this);
        return;
    }
    // A field, with its label on its left when it has one.
    if (!def.label.isEmpty()) element.label = new QLabel(def.label.trimmed(), this);
    QWidget* field = nullptr;
    if (def.kind == Kind::ComboBox) {
        auto* combo = new RibbonComboBox(def.resizableDropDown, this);
        combo->addItems(def.items);
        field = combo;
    } else if (def.kind == Kind::SpinEdit) {
        field = new RibbonSpinEdit(def.spinMinimum, def.spinMaximum, this);
    } else {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(def.readOnly);
        field = edit;
    }
    // Done last because the field has to exist first; a mnemonic in the label then moves the focus
    // to the field.
    if (element.label) element.label->setBuddy(field);
    element.control = field;
}

int RibbonPanel::fieldWidth(const RibbonBuiltElement& element) const {
    // The table's width is the text area's; the drop-down or spin buttons come beside it.
    // A list is never narrower than its longest item.
    const int textWidth = ScaledFieldWidth(*element.control, element.def.width);
    // With a scaled width of 60 and a longest item of 80, the text area gets 80; with a longest
    // item of 40 it keeps 60.
    if (auto* combo = qobject_cast<RibbonComboBox*>(element.control))
        return combo->widthForTextArea(std::max(textWidth, combo->longestItemWidth()));
    if (auto* spin = qobject_cast<RibbonSpinEdit*>(element.control))
        return spin->widthForTextArea(textWidth);
    // Only plain edits get this far. Without a positive width in the table, they take their own
    // preferred width.
    return element.def.width > 0 ? textWidth : element.control->sizeHint().width();
}

// Changes no widget. Separators get an entry too, or the indexes would no longer match those of
// elements_.
RibbonPanelSize RibbonPanel::measure(int foldWidth) const {
    RibbonPanelSize size;
    size.caption = captionLabel_->sizeHint().width();
    size.foldWidth = foldWidth;
    for (const RibbonBuiltElement& element : elements_) {
        RibbonItemSize& item = size.items.emplace_back();
        item.kind = element.def.kind;
        if (!element.def.keyTip.isEmpty())
            item.keyTip = KeyTipOverlay::badgeSize(font(), element.def.keyTip.toUpper()).width();
        switch (element.def.kind) {
            case Kind::Separator:
                break;
            case Kind::LargeButton: {
                // The cast is unchecked: it holds because the constructor makes a RibbonButton for
                // this kind. All three forms are measured, whichever one is showing, so that
                // stages can be compared before one is applied.
                const auto* button = static_cast<const RibbonButton*>(element.control);
                item.large = button->sizeFor(RibbonButtonForm::Large);
                item.small = button->sizeFor(RibbonButtonForm::Small);
                item.image = button->sizeFor(RibbonButtonForm::Image);
                break;
            }
            case Kind::CheckBox:
                item.small = element.control->sizeHint();
                break;
            default:
                item.small = QSize(fieldWidth(element), element.control->sizeHint().height());
                if (element.label) item.label = element.label->sizeHint().width();
                break;
        }
    }
    return size;
}

void RibbonPanel::apply(const RibbonPanelPlace& place) {
    place_ = place;
    const RibbonButtonForm form = buttonForm(place.stage);
    // Stops at the shorter list; an element without a place keeps its former geometry and
    // visibility.
    for (std::size_t i = 0; i < elements_.size() && i < place.items.size(); ++i) {
        RibbonBuiltElement& element = elements_[i];
        const RibbonItemPlace& item = place.items[i];
        if (auto* button = qobject_cast<RibbonButton*>(element.control)) button->setForm(form);
        element.control->setGeometry(item.control);
        element.control->setVisible(item.shown);
        if (element.label) {
            element.label->setGeometry(item.label);
            // An empty label rectangle hides the label even while its field is shown.
            element.label->setVisible(item.shown && !item.label.isEmpty());
        }
    }
    captionLabel_->setGeometry(place.caption);
    // Only the size is taken from the rectangle; the panel's position is not changed here.
    resize(place.rect.size());
    // sizeHint() answers from place_, so a parent layout must be told that it changed.
    updateGeometry();
    update();
}

void RibbonPanel::setColours(const RibbonColours& colours) {
    colours_ = colours;
    QPalette captionPalette = captionLabel_->palette();
    captionPalette.setColor(QPalette::WindowText, colours.captionText);
    captionLabel_->setPalette(captionPalette);
    // Separators hold their own colour, while the panel's other colours are read from colours_
    // when it paints.
    for (RibbonSeparator* separator : findChildren<RibbonSeparator*>())
        separator->setColour(colours.panelBorder);
    update();
}

void RibbonPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one-pixel pen is centred on its path: in a panel 100 wide the frame runs from 0.5 to 99.5,
    // so the border fills the outermost pixels exactly.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, colours_.panelArea.lighter(104));
    fill.setColorAt(1, colours_.panelAreaLow);
    painter.setPen(colours_.panelBorder);
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 3, 3);
    // The caption band along the bottom edge.
    QRectF band = frame;
    // Follows the caption label, so the band is right only after apply() has placed it.
    band.setTop(captionLabel_->geometry().top() - 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours_.captionBand);
    // Inset at the sides and bottom to leave the border drawn above uncovered.
    painter.drawRoundedRect(band.adjusted(1, 0, -1, -1), 2, 2);
}

RibbonSeparator::RibbonSeparator(QWidget* parent) : QWidget(parent), colour_(Qt::gray) {}

void RibbonSeparator::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void RibbonSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int x = width() / 2;
    painter.setPen(colour_);
    // At the preferred size of 7 by 10, the line stands at x 3 from y 2 to 7, with two pixels free
    // at either end; the highlight follows at x 4.
    painter.drawLine(x, 2, x, height() - 3);
    QColor highlight = Qt::white;
    highlight.setAlpha(110);
    painter.setPen(highlight);
    painter.drawLine(x + 1, 2, x + 1, height() - 3);
}

}  // namespace vexo
