// SPDX-License-Identifier: GPL-3.0-or-later
// Key tips: pressing and releasing Alt alone shows a badge on each tab, the application
// button and the tab-row buttons; typing a tab's tip opens it and shows the tips of its
// elements; typing an element's tip acts as a click on it. Escape goes back one level; a
// click anywhere, Alt again or leaving the window hides the badges.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace vexo {

class KeyTipOverlay;
class RibbonBar;
struct KeyTipBadge;

class RibbonKeyTips : public QObject {
    Q_OBJECT
  public:
    enum class Level { Off, Tabs, Category };

    explicit RibbonKeyTips(RibbonBar& bar);
    ~RibbonKeyTips() override;

    Level level() const { return level_; }
    // The tips on show, as drawn, and their badges (centres in the window).
    QStringList shownTips() const;
    std::vector<KeyTipBadge> shownBadges() const;

    void showTabs();
    void showCategory(int category);
    void hide();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Target {
        QString keys;
        QWidget* anchor;
        QPoint centre;  // in the window's coordinates
        bool enabled;
        std::function<void()> act;
    };

    void show(std::vector<Target> targets);
    void handleKey(QKeyEvent* event);
    bool belongsToRibbonWindow(QObject* object) const;
    KeyTipOverlay& overlay();

    RibbonBar& bar_;
    QPointer<KeyTipOverlay> overlay_;
    Level level_ = Level::Off;
    bool altAlone_ = false;
    QString typed_;
    std::vector<Target> targets_;
};

}  // namespace vexo
