#include "shell/ribbon/RibbonPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "shell/ribbon/RibbonElements.h"

namespace vexo {

namespace {

constexpr int kSmallRowsPerColumn = 3;

}  // namespace

RibbonPanel::RibbonPanel(const RibbonPanelDef& def, const std::vector<QIcon>& images,
                         QWidget* parent)
    : QWidget(parent), caption_(def.caption), image_(def.image) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 1);
    outer->setSpacing(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    outer->addLayout(row, 1);
    captionLabel_ = new QLabel(caption_, this);
    captionLabel_->setAlignment(Qt::AlignCenter);
    outer->addWidget(captionLabel_);

    elements_.reserve(def.elements.size());
    QVBoxLayout* column = nullptr;
    int rowsInColumn = 0;
    auto closeColumn = [&] {
        if (column) column->addStretch(1);
        column = nullptr;
        rowsInColumn = 0;
    };
    for (const RibbonElementDef& elementDef : def.elements) {
        RibbonBuiltElement& element = elements_.emplace_back();
        element.def = elementDef;
        switch (elementDef.kind) {
            case RibbonElementKind::Separator: {
                closeColumn();
                row->addWidget(new RibbonSeparator(this));
                break;
            }
            case RibbonElementKind::LargeButton: {
                closeColumn();
                const QIcon icon =
                    elementDef.image >= 0 && elementDef.image < static_cast<int>(images.size())
                        ? images[static_cast<std::size_t>(elementDef.image)]
                        : QIcon();
                auto* button = new RibbonLargeButton(elementDef.label, icon, this);
                element.control = button;
                row->addWidget(button, 0, Qt::AlignTop);
                break;
            }
            default: {
                if (!column || rowsInColumn == kSmallRowsPerColumn) {
                    closeColumn();
                    column = new QVBoxLayout;
                    column->setSpacing(2);
                    row->addLayout(column);
                }
                column->addWidget(buildSmallElement(element), 0, Qt::AlignLeft);
                ++rowsInColumn;
                break;
            }
        }
    }
    closeColumn();
    setAutoFillBackground(false);
}

QWidget* RibbonPanel::buildSmallElement(RibbonBuiltElement& element) {
    const RibbonElementDef& def = element.def;
    if (def.kind == RibbonElementKind::CheckBox) {
        auto* box = new QCheckBox(def.label, this);
        element.control = box;
        return box;
    }
    // A field with its label on its left, the label only when there is one.
    auto* holder = new QWidget(this);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    if (!def.label.isEmpty()) {
        element.label = new QLabel(def.label.trimmed(), holder);
        layout->addWidget(element.label);
    }
    // The table's width is the text area's; the drop-down or spin buttons come beside it.
    QWidget* field = nullptr;
    const int textWidth = ScaledFieldWidth(*holder, def.width);
    int width = textWidth;
    if (def.kind == RibbonElementKind::ComboBox) {
        auto* combo = new RibbonComboBox(def.resizableDropDown, holder);
        combo->addItems(def.items);
        width = combo->widthForTextArea(textWidth);
        field = combo;
    } else if (def.kind == RibbonElementKind::SpinEdit) {
        auto* spin = new RibbonSpinEdit(def.spinMinimum, def.spinMaximum, holder);
        width = spin->widthForTextArea(textWidth);
        field = spin;
    } else {
        auto* edit = new QLineEdit(holder);
        edit->setReadOnly(def.readOnly);
        field = edit;
    }
    if (def.width > 0) field->setFixedWidth(width);
    if (element.label) element.label->setBuddy(field);
    layout->addWidget(field);
    element.control = field;
    return holder;
}

void RibbonPanel::setColours(const RibbonColours& colours) {
    colours_ = colours;
    QPalette captionPalette = captionLabel_->palette();
    captionPalette.setColor(QPalette::WindowText, colours.captionText);
    captionLabel_->setPalette(captionPalette);
    for (RibbonSeparator* separator : findChildren<RibbonSeparator*>())
        separator->setColour(colours.panelBorder);
    update();
}

void RibbonPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, colours_.panelArea.lighter(104));
    fill.setColorAt(1, colours_.panelAreaLow);
    painter.setPen(colours_.panelBorder);
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 3, 3);
    // The caption band along the bottom edge.
    QRectF band = frame;
    band.setTop(captionLabel_->geometry().top() - 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours_.captionBand);
    painter.drawRoundedRect(band.adjusted(1, 0, -1, -1), 2, 2);
}

RibbonSeparator::RibbonSeparator(QWidget* parent) : QWidget(parent), colour_(Qt::gray) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void RibbonSeparator::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void RibbonSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int x = width() / 2;
    painter.setPen(colour_);
    painter.drawLine(x, 2, x, height() - 3);
    QColor highlight = Qt::white;
    highlight.setAlpha(110);
    painter.setPen(highlight);
    painter.drawLine(x + 1, 2, x + 1, height() - 3);
}

}  // namespace vexo
