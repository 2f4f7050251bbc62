#include "shell/ribbon/RibbonElements.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QSizeGrip>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

#include "jobs/worker/PageRange.h"

namespace vexo {

namespace {

// "Start Convert" becomes "Start\nConvert": the break at the space nearest the middle.
QString twoLineLabel(const QString& label) {
    int best = -1;
    for (int i = 0; i < label.size(); ++i) {
        if (label[i] != QLatin1Char(' ')) continue;
        if (best < 0 || std::abs(i - label.size() / 2) < std::abs(best - label.size() / 2))
            best = i;
    }
    if (best < 0) return label;
    QString broken = label;
    broken[best] = QLatin1Char('\n');
    return broken;
}

constexpr double kReferenceCharWidth = 7.0;

}  // namespace

int ScaledFieldWidth(const QWidget& field, int width) {
    const double scale =
        std::max(1.0, field.fontMetrics().averageCharWidth() / kReferenceCharWidth);
    return static_cast<int>(width * scale + 0.5);
}

RibbonLargeButton::RibbonLargeButton(const QString& label, const QIcon& icon, QWidget* parent)
    : QToolButton(parent) {
    setText(twoLineLabel(label));
    setIcon(icon);
    setIconSize(QSize(kImageSize, kImageSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
}

QSize RibbonLargeButton::sizeHint() const {
    // Two text lines always, so every large button of a row has the same height.
    const QFontMetrics metrics = fontMetrics();
    int textWidth = 0;
    for (const QString& line : text().split(QLatin1Char('\n')))
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    return {std::max(textWidth + 12, kImageSize + 12),
            4 + kImageSize + 2 + 2 * metrics.height() + kKeyTipRoom};
}

void RibbonLargeButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (isEnabled() && (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken |
                                        QStyle::State_On | QStyle::State_HasFocus)))
        painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    const QRect image((width() - kImageSize) / 2, 4, kImageSize, kImageSize);
    icon().paint(&painter, image, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const QRect label(2, image.bottom() + 3, width() - 4, 2 * fontMetrics().height());
    painter.drawItemText(label, Qt::AlignHCenter | Qt::AlignTop, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
}

RibbonComboBox::RibbonComboBox(bool resizableDropDown, QWidget* parent)
    : QComboBox(parent), resizable_(resizableDropDown) {
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(1);
}

void RibbonComboBox::showPopup() {
    QComboBox::showPopup();
    if (!resizable_) return;
    // The open list is a window of its own; a grip in its corner resizes that window.
    QWidget* popup = view()->window();
    auto* grip = popup->findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly);
    if (!grip) {
        grip = new QSizeGrip(popup);
        grip->setObjectName(QStringLiteral("ribbonDropDownGrip"));
        popup->installEventFilter(this);
    }
    if (chosenPopupSize_.isValid()) popup->resize(chosenPopupSize_);
    placeGrip(popup);
}

int RibbonComboBox::widthForTextArea(int textWidth) const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, fontMetrics().height()),
                           this)
        .width();
}

void RibbonComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText =
        fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void RibbonComboBox::placeGrip(QWidget* popup) {
    auto* grip = popup->findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly);
    if (!grip) return;
    const QSize size = grip->sizeHint();
    grip->setGeometry(popup->width() - size.width(), popup->height() - size.height(), size.width(),
                      size.height());
    grip->raise();
    grip->show();
}

bool RibbonComboBox::eventFilter(QObject* watched, QEvent* event) {
    auto* popup = qobject_cast<QWidget*>(watched);
    if (popup && event->type() == QEvent::Resize && popup->isVisible()) {
        chosenPopupSize_ = popup->size();
        placeGrip(popup);
    }
    return QComboBox::eventFilter(watched, event);
}

RibbonSpinEdit::RibbonSpinEdit(int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, &RibbonSpinEdit::textChangedByUser);
}

QString RibbonSpinEdit::text() const { return lineEdit()->text(); }

void RibbonSpinEdit::setText(const QString& text) {
    lineEdit()->setText(text);
    update();
}

void RibbonSpinEdit::stepBy(int steps) {
    const int current = LeadingNumber(text().toStdString());
    const int stepped = std::clamp(current + steps, minimum_, maximum_);
    lineEdit()->setText(QString::number(stepped));
    update();
    emit textChangedByUser();
}

int RibbonSpinEdit::widthForTextArea(int textWidth) const {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()
        ->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(textWidth, fontMetrics().height()),
                           this)
        .width();
}

QValidator::State RibbonSpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled RibbonSpinEdit::stepEnabled() const {
    if (!isEnabled()) return StepNone;
    const int current = LeadingNumber(text().toStdString());
    StepEnabled enabled = StepNone;
    if (current < maximum_) enabled |= StepUpEnabled;
    if (current > minimum_) enabled |= StepDownEnabled;
    return enabled;
}

}  // namespace vexo
