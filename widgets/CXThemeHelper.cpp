#include "widgets/CXThemeHelper.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace vexo {

namespace {

// State flags of an enabled element; focus and hover come only from the caller.
QStyle::State baseState(const QStyleOption& option) {
    return (option.state & ~(QStyle::State_HasFocus | QStyle::State_MouseOver)) |
           QStyle::State_Enabled;
}

}  // namespace

bool CXThemeHelper::UsesVisualStyles(const QWidget* window) {
    if (window == nullptr) {
        return false;
    }
    const QStyle* style = window->style();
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
    if (pressed) {
        option.state |= QStyle::State_Sunken;
    } else if (hot) {
        option.state |= QStyle::State_MouseOver;
    }
    window.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &window);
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
    header.style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, &header);
}

}  // namespace vexo
