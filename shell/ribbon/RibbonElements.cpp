// SPDX-License-Identifier: GPL-3.0-or-later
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


namespace vexo {

namespace {

// "Start Convert" becomes "Start\nConvert": the break at the space nearest the middle.
QString twoLineLabel(const QString& label) {
    // Stays -1 until a space is found; a label without one is returned whole. In "One Two Three"
    // the middle is 13 / 2 = 6 and the spaces are at 3 and 7, so the break falls at 7: "One Two"
    // over "Three". Of two equally near spaces the first wins.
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

// The average character width at which ScaledFieldWidth leaves a width as it is.
constexpr double kReferenceCharWidth = 7.0;

// The leading whole number of a text (an optional sign, then digits), 0 when there is none;
// long digit runs stop growing far beyond any range a spin edit steps through.
int leadingNumber(const QString& text) {
    // Blanks around the number do not count and whatever follows the digits is ignored: " -12 mm"
    // gives -12, while "abc" and a lone "-" give 0.
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-')))
        negative = trimmed[i++] == QLatin1Char('-');
    // Capping after each digit keeps the next step at about ten times the limit, well within long
    // long, and the result fits an int.
    constexpr long long kLimit = 1'000'000'000;
    long long value = 0;
    for (; i < trimmed.size() && trimmed[i] >= QLatin1Char('0') && trimmed[i] <= QLatin1Char('9');
         ++i)
        value = std::min(kLimit, value * 10 + (trimmed[i].unicode() - '0'));
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

// Fields grow with the font but never shrink below the given width. For a width of 100, an average
// character of 9 pixels gives 100 * 9 / 7 = 128.57, rounded to 129; one of 6 pixels leaves it at
// 100.
int ScaledFieldWidth(const QWidget& field, int width) {
    const double scale =
        std::max(1.0, field.fontMetrics().averageCharWidth() / kReferenceCharWidth);
    return static_cast<int>(width * scale + 0.5);
}

RibbonButton::RibbonButton(const QString& label, const QIcon& icon, QWidget* parent)
    : QToolButton(parent) {
    setText(label);
    setIcon(icon);
    setIconSize(QSize(kImageSize, kImageSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    // The Tab key reaches the button, but a click does not take the focus away from, say, an edit
    // being typed in.
    setFocusPolicy(Qt::TabFocus);
}

// Setting the same form again returns early, so repeated layout passes cause no new layout or
// repaint.
void RibbonButton::setForm(RibbonButtonForm form) {
    if (form == form_) return;
    form_ = form;
    const int image = form == RibbonButtonForm::Large ? kImageSize : kSmallImageSize;
    setIconSize(QSize(image, image));
    updateGeometry();
    update();
}

// The arrow is drawn in the large form only; the other forms return from paintEvent before
// reaching it.
void RibbonButton::setShowsArrow(bool shows) {
    showsArrow_ = shows;
    update();
}

int RibbonButton::largeHeight(const QFontMetrics& metrics) {
    // Two text lines always, so every large button of a row has the same height.
    return 4 + kImageSize + 2 + 2 * metrics.height() + kKeyTipRoom;
}

// Answers for any form without switching to it, so a layout can compare forms before choosing one.
// The margins here must match the offsets in paintEvent, or labels get cut off.
QSize RibbonButton::sizeFor(RibbonButtonForm form) const {
    const QFontMetrics metrics = fontMetrics();
    const int rowHeight = std::max(kSmallImageSize, metrics.height()) + 6;
    switch (form) {
        case RibbonButtonForm::Large: {
            int textWidth = 0;
            for (const QString& line : twoLineLabel(text()).split(QLatin1Char('\n')))
                textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
            return {std::max(textWidth + 12, kImageSize + 12), largeHeight(metrics)};
        }
        case RibbonButtonForm::Small:
            return {4 + kSmallImageSize + 4 + metrics.horizontalAdvance(text()) + 6, rowHeight};
        case RibbonButtonForm::Image:
            return {kSmallImageSize + 8, rowHeight};
    }
    return {};
}

// Draws the whole button itself, since each form places image and label differently. The style
// supplies only the background, and only while an enabled button is hovered, pressed, checked or
// focused.
void RibbonButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (isEnabled() && (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken |
                                        QStyle::State_On | QStyle::State_HasFocus)))
        painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    if (form_ == RibbonButtonForm::Image) {
        icon().paint(&painter, rect(), Qt::AlignCenter, mode);
        return;
    }
    if (form_ == RibbonButtonForm::Small) {
        const QRect image(4, (height() - kSmallImageSize) / 2, kSmallImageSize, kSmallImageSize);
        icon().paint(&painter, image, Qt::AlignCenter, mode);
        // QRect::right() is the last pixel inside, so + 5 leaves a gap of 4, the same gap sizeFor
        // counts between image and text.
        const QRect label(image.right() + 5, 0, width() - image.right() - 5, height());
        painter.drawItemText(label, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                             text(), QPalette::ButtonText);
        return;
    }
    const QRect image((width() - kImageSize) / 2, 4, kImageSize, kImageSize);
    icon().paint(&painter, image, Qt::AlignCenter, mode);
    const int lineHeight = fontMetrics().height();
    const QString lines = twoLineLabel(text());
    // Always two lines high, even for a one-line label. It starts 2 pixels below the image, as
    // largeHeight reckons, which leaves kKeyTipRoom free beneath it.
    const QRect label(2, image.bottom() + 3, width() - 4, 2 * lineHeight);
    painter.drawItemText(label, Qt::AlignHCenter | Qt::AlignTop, palette(), isEnabled(), lines,
                         QPalette::ButtonText);
    if (!showsArrow_) return;
    // The arrow on the label's second line, or under a label of two lines.
    const double arrowY = lines.contains(QLatin1Char('\n')) ? label.bottom() + 5.0
                                                              : label.top() + lineHeight * 1.5;
    // With the label's top at 40 and lines of 16 pixels, a one-line label has its arrow at 40 + 24
    // = 64, the middle of the empty second line; a two-line label ends at 71 and has it at 76.
    const QPointF centre(width() / 2.0, arrowY);
    const QPolygonF arrow({centre + QPointF(-3.5, -1.5), centre + QPointF(3.5, -1.5),
                           centre + QPointF(0, 2.5)});
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::ButtonText));
    painter.drawPolygon(arrow);
}

// The size policy with a minimum length of 1 keeps long list entries from widening the size hint.
RibbonComboBox::RibbonComboBox(bool resizableDropDown, QWidget* parent)
    : QComboBox(parent), resizable_(resizableDropDown) {
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(1);
}

// The base class opens the list first, because the grip and the remembered size apply to that
// window. The size the list had while open is kept by eventFilter and given back at the next
// opening.
void RibbonComboBox::showPopup() {
    QComboBox::showPopup();
    if (!resizable_) return;
    // The open list is a window of its own; a grip in its corner resizes that window.
    QWidget* popup = view()->window();
    auto* grip = popup->findChild<QSizeGrip*>(QString(), Qt::FindDirectChildrenOnly);
    // Grip and event filter are set up together, once; later openings find the grip and skip this.
    if (!grip) {
        grip = new QSizeGrip(popup);
        grip->setObjectName(QStringLiteral("ribbonDropDownGrip"));
        popup->installEventFilter(this);
    }
    if (chosenPopupSize_.isValid()) popup->resize(chosenPopupSize_);
    placeGrip(popup);
}

// The style adds its frame and arrow around the text area, so the result is the width of the whole
// control.
int RibbonComboBox::widthForTextArea(int textWidth) const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, fontMetrics().height()),
                           this)
        .width();
}

int RibbonComboBox::longestItemWidth() const {
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    return widest;
}

// Painted here so that a text too long for the field ends in an ellipsis. Only the style option's
// copy is shortened; the selected item keeps its full text.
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
    // The list view would otherwise cover the grip, and a child added to a window already on
    // screen stays hidden until shown.
    grip->raise();
    grip->show();
}

// Only a resize while the list is open is remembered; sizes set while it is hidden are ignored.
// The event is still passed on to the base class.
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
    // textEdited fires for the user's typing but not for setText, so texts set by the owner are
    // not reported back as changes.
    connect(lineEdit(), &QLineEdit::textEdited, this, &RibbonSpinEdit::textChangedByUser);
}

QString RibbonSpinEdit::text() const { return lineEdit()->text(); }

void RibbonSpinEdit::setText(const QString& text) {
    lineEdit()->setText(text);
    update();
}

// Steps from the leading number and drops the rest: in a range of 1 to 99, "12 mm" stepped up
// becomes "13". An empty text counts as 0 and is then clamped into the range. The signal is
// emitted by hand because setting the line edit's text does not raise textEdited.
void RibbonSpinEdit::stepBy(int steps) {
    const int current = leadingNumber(text());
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

// Any text may be typed, even outside the range; only stepping clamps, which is why the number is
// read leniently by leadingNumber.
QValidator::State RibbonSpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

// A typed number outside the range can only step back towards it: 150 in a range of 0 to 100
// offers just the down button, and one step lands on 100.
QAbstractSpinBox::StepEnabled RibbonSpinEdit::stepEnabled() const {
    if (!isEnabled()) return StepNone;
    const int current = leadingNumber(text());
    StepEnabled enabled = StepNone;
    if (current < maximum_) enabled |= StepUpEnabled;
    if (current > minimum_) enabled |= StepDownEnabled;
    return enabled;
}

}  // namespace vexo
