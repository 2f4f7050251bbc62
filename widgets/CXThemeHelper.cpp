// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CXThemeHelper.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace vexo {

namespace {

// Rows darker than this are dark rows.
constexpr int kDarkLightness = 100;

// State flags of an enabled element; focus and hover come only from the caller.
QStyle::State baseState(const QStyleOption& option) {
    // initFrom copies the state of the whole window. If its focus and hover flags stayed, every
    // button and box in a focused or hovered list would be drawn focused or hot. Enabled is
    // forced, so a disabled window does not grey its elements.
    return (option.state & ~(QStyle::State_HasFocus | QStyle::State_MouseOver)) |
           QStyle::State_Enabled;
}

}  // namespace

// A null window counts as classic, so callers need not check for one first.
bool CXThemeHelper::UsesVisualStyles(const QWidget* window) {
    if (window == nullptr) {
        return false;
    }
    const QStyle* style = window->style();
    // The whole name is compared, so "windowsvista" does not match and counts as themed. The class
    // name is a second way to recognise the plain style, whatever name it reports.
    const bool plainWindows =
        style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0 ||
        qstrcmp(style->metaObject()->className(), "QWindowsStyle") == 0;
    return !plainWindows;
}

void CXThemeHelper::DrawPushButton(QPainter& painter, const QWidget& window, const QRect& rect,
                                   const QString& caption, bool hot, bool pressed) {
    QStyleOptionButton option;
    option.initFrom(&window);
    option.rect = rect;
    option.state = baseState(option) | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (hot) {
        option.state |= QStyle::State_MouseOver;
    }
    QStyle* style = window.style();
    // The bevel element draws no caption, so the text is drawn separately over the same rectangle.
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &window);
    style->drawItemText(&painter, rect, Qt::AlignCenter | Qt::TextSingleLine, option.palette, true,
                        caption, QPalette::ButtonText);
}

void CXThemeHelper::DrawCheckBox(QPainter& painter, const QWidget& window, const QRect& box,
                                 bool checked, bool hot, bool pressed) {
    QStyleOptionButton option;
    option.initFrom(&window);
    option.rect = box;
    option.state = baseState(option) | (checked ? QStyle::State_On : QStyle::State_Off);
    // Pressed wins over hot: a pressed box never carries the hover flag.
    if (pressed) {
        option.state |= QStyle::State_Sunken;
    } else if (hot) {
        option.state |= QStyle::State_MouseOver;
    }
    window.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &window);
    // Styles frame the box a shade darker than the window, which vanishes on dark rows: there
    // the box gets a frame of the text colour, softened toward the row's.
    const QColor base = option.palette.color(QPalette::Base);
    // The test uses the window's base colour, not the colour of the cell behind the box.
    if (base.lightness() < kDarkLightness) {
        const QColor text = option.palette.color(QPalette::Text);
        // Three parts text to two parts base for each channel: text 255 on base 30 gives (765 +
        // 60) / 5 = 165.
        const QColor frame((text.red() * 3 + base.red() * 2) / 5,
                           (text.green() * 3 + base.green() * 2) / 5,
                           (text.blue() * 3 + base.blue() * 2) / 5);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // A 1-pixel pen draws one pixel beyond the rectangle's width and height, so it is shrunk
        // by one to keep the frame inside the box.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

void CXThemeHelper::DrawHeaderItem(QPainter& painter, const QWidget& header, const QRect& rect,
                                   int section, QStyleOptionHeader::SectionPosition position,
                                   bool hot, bool pressed) {
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.rect = rect;
    option.section = section;
    option.orientation = Qt::Horizontal;
    option.position = position;
    option.state = baseState(option) | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (hot) {
        option.state |= QStyle::State_MouseOver;
    }
    // This element is the section's background only; neither heading text nor box is drawn here.
    header.style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, &header);
}

}  // namespace vexo
