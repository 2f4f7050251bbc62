// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ribbon/KeyTipOverlay.h"

#include <QEvent>
#include <QPainter>

namespace vexo {

// Keeps a child widget stretched over its host and paints the current badges on it. showBadges()
// replaces the whole set and lifts the layer above its siblings; hideBadges() empties it. The
// event filter on the host follows its resizing while the layer is visible.
KeyTipOverlay::KeyTipOverlay(QWidget* host)
    : QWidget(host), face_(QColor(255, 255, 225)), text_(Qt::black) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    host->installEventFilter(this);
    hide();
}

void KeyTipOverlay::showBadges(std::vector<KeyTipBadge> badges) {
    badges_ = std::move(badges);
    // With the layer's origin at the host's, badge centres in host coordinates can be painted
    // without conversion.
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void KeyTipOverlay::hideBadges() {
    badges_.clear();
    hide();
}

void KeyTipOverlay::setColours(const QColor& face, const QColor& text) {
    face_ = face;
    text_ = text;
    update();
}

QSize KeyTipOverlay::badgeSize(const QFont& font, const QString& text) {
    QFont badgeFont = font;
    badgeFont.setBold(true);
    const QFontMetrics metrics(badgeFont);
    // The minimum width keeps a narrow letter from giving a sliver: a text 6 wide and 15 high gets
    // max(14, 15) by 17.
    return {std::max(metrics.horizontalAdvance(text) + 8, metrics.height()), metrics.height() + 2};
}

bool KeyTipOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void KeyTipOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont badgeFont = font();
    badgeFont.setBold(true);
    painter.setFont(badgeFont);
    for (const KeyTipBadge& badge : badges_) {
        const QSize size = badgeSize(font(), badge.text);
        const int width = size.width();
        const int height = size.height();
        QRect box(0, 0, width, height);
        box.moveCenter(badge.centre);
        // Keep the badge inside the host.
        box.moveLeft(std::clamp(box.left(), 0, std::max(0, this->width() - width)));
        // A badge 17 high in a host 200 high has its top between 0 and 183. The inner max keeps
        // the upper bound from going below the lower one, which clamp() requires, so a badge too
        // large starts at 0.
        box.moveTop(std::clamp(box.top(), 0, std::max(0, this->height() - height)));
        const QColor text =
            badge.enabled ? text_ : QColor(text_.red(), text_.green(), text_.blue(), 110);
        painter.setPen(QColor(90, 90, 90));
        painter.setBrush(face_);
        // The half-pixel inset puts the one-pixel outline on pixel centres, inside the box.
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter.setPen(text);
        painter.drawText(box, Qt::AlignCenter, badge.text);
    }
}

}  // namespace vexo
