// SPDX-License-Identifier: GPL-3.0-or-later
// The badges that show key tips: a transparent layer over a window (or a menu) that draws a
// small labelled box at each tip's place and lets the mouse through.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

namespace vexo {

struct KeyTipBadge {
    QString text;
    QPoint centre;  // in the host's coordinates
    bool enabled = true;
};

class KeyTipOverlay : public QWidget {
    Q_OBJECT
  public:
    explicit KeyTipOverlay(QWidget* host);

    void showBadges(std::vector<KeyTipBadge> badges);
    void hideBadges();
    const std::vector<KeyTipBadge>& badges() const { return badges_; }
    void setColours(const QColor& face, const QColor& text);
    // The size of a badge for `text` drawn over a widget in `font`.
    static QSize badgeSize(const QFont& font, const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<KeyTipBadge> badges_;
    QColor face_;
    QColor text_;
};

}  // namespace vexo
