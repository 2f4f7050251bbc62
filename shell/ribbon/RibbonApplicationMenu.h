// SPDX-License-Identifier: GPL-3.0-or-later
// The application button's menu: its items with large images on the left, the numbered
// recent-file list on the right, the bottom items along the foot. A popup window of its own
// that answers key tips (the items' letters, the recent files' numbers) while it is open.
#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"

class QLabel;
class QVBoxLayout;

namespace vexo {

class KeyTipOverlay;
struct KeyTipBadge;

// An entry of the menu: image, then its text left-aligned; lit while the pointer is on it.
class RibbonMenuButton : public QAbstractButton {
    Q_OBJECT
  public:
    RibbonMenuButton(const QString& text, const QIcon& icon, int iconSize, QWidget* parent);
    QSize sizeHint() const override;
    // A number left of the text, in a slot as wide as its key tip's badge, so the badge
    // covers the number it stands for and none of the text.
    void setNumber(const QString& number);
    const QString& number() const { return number_; }
    // The slot's centre, and where the text goes, in the button.
    QPoint numberCentre() const;
    QRect textRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    int leadingWidth() const;

    int iconSize_;
    QString number_;
    bool hot_ = false;
};

class RibbonApplicationMenu : public QFrame {
    Q_OBJECT
  public:
    // `describe` gives the status-bar description of an id.
    RibbonApplicationMenu(const RibbonApplicationMenuDef& def, const std::vector<QIcon>& images,
                          std::function<QString(int)> describe, QWidget* parent);
    ~RibbonApplicationMenu() override;

    // Opens the menu with its top-left corner at a global point; with key tips shown when
    // `withKeyTips` (opened from the keyboard).
    void popUp(const QPoint& globalTopLeft, bool withKeyTips);
    void setRecentFiles(const QStringList& paths);
    void setCommandEnabled(int id, bool enabled);
    bool isCommandEnabled(int id) const;
    // Every entry with an id, recent files included, in order (for the tests).
    std::vector<RibbonMenuButton*> entries() const;
    bool keyTipsShown() const;
    // The key tips on show (centres in the menu).
    const std::vector<KeyTipBadge>& shownBadges() const;

  signals:
    void commandTriggered(int id);
    // The description of the entry under the pointer; empty when it leaves.
    void promptChanged(const QString& description);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct Entry {
        RibbonMenuButton* button;
        int id;
        QString keyTip;
    };

    RibbonMenuButton* addEntry(QWidget* parent, const RibbonMenuItemDef& item,
                               const std::vector<QIcon>& images, int iconSize);
    void trigger(const Entry& entry);
    void showKeyTips();
    void moveFocus(int step);
    void watchHover(RibbonMenuButton* button, QString description);

    RibbonApplicationMenuDef def_;
    std::function<QString(int)> describe_;
    std::vector<Entry> entries_;
    std::vector<Entry> recentEntries_;
    QWidget* recentList_;
    QVBoxLayout* recentLayout_;
    KeyTipOverlay* overlay_;
};

}  // namespace vexo
