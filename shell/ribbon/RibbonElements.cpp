#include "shell/ribbon/RibbonElements.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QSizeGrip>
#include <algorithm>

#include "jobs/PageRange.h"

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

}  // namespace

RibbonLargeButton::RibbonLargeButton(const QString& label, const QIcon& icon, QWidget* parent)
    : QToolButton(parent) {
    setText(twoLineLabel(label));
    setIcon(icon);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
}

QSize RibbonLargeButton::sizeHint() const {
    // Two text lines always, so every large button of a row has the same height.
    const QSize base = QToolButton::sizeHint();
    const int twoLines = 32 + 2 * fontMetrics().height() + 10;
    return {std::max(base.width(), 44), std::max(base.height(), twoLines)};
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

void RibbonComboBox::placeGrip(QWidget* popup) {
    auto* grip = popup->findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly);
    if (!grip) return;
    const QSize size = grip->sizeHint();
    grip->setGeometry(popup->width() - size.width(), popup->height() - size.height(),
                      size.width(), size.height());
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

QValidator::State RibbonSpinEdit::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled RibbonSpinEdit::stepEnabled() const {
    if (!isEnabled()) return StepNone;
    const int current = LeadingNumber(text().toStdString());
    StepEnabled enabled = StepNone;
    if (current < maximum_) enabled |= StepUpEnabled;
    if (current > minimum_) enabled |= StepDownEnabled;
    return enabled;
}

}  // namespace vexo
