// SPDX-License-Identifier: GPL-3.0-or-later
// A ribbon bar built from descriptions: the application button with its menu, the category
// tabs with their panels, and menu buttons on the tab row. It reports commands by id and
// lets its owner set each id's state (enabled, checked, list choice, text); an id may stand
// for several elements (a button in a panel and in the application menu), which then share
// the state. Key tips (Alt), tooltips and status-bar prompts come with it.
#pragma once

#include <QIcon>
#include <QMap>
#include <QWidget>
#include <memory>
#include <vector>

#include "shell/ribbon/RibbonDefs.h"

class QButtonGroup;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace vexo {

class RibbonApplicationMenu;
class RibbonCategoryPage;
class RibbonKeyTips;

// One element of a category as the ribbon holds it.
struct RibbonElementInfo {
    RibbonElementDef def;
    int category = -1;
    int panel = -1;
    int item = -1;  // its place among the panel's elements, separators counted
    QWidget* control = nullptr;
    QWidget* label = nullptr;  // left of a combo box or edit, if any
};

class RibbonBar : public QWidget {
    Q_OBJECT
  public:
    explicit RibbonBar(QWidget* parent = nullptr);
    ~RibbonBar() override;

    // Set before anything is added: the images by index, and for each id its prompt,
    // "description\ntitle" (the tooltip shows the title in bold over the description).
    void setImages(std::vector<QIcon> images);
    // The images a folded panel's button shows, by the panels' image index.
    void setPanelImages(std::vector<QIcon> images);
    void setPrompts(QMap<int, QString> prompts);

    void setApplicationMenu(const RibbonApplicationMenuDef& def);
    void addCategory(const RibbonCategoryDef& def);
    void addTabRowMenu(const RibbonTabRowMenuDef& def);
    void setColours(const RibbonColours& colours);

    // ---- State by id.
    void setCommandEnabled(int id, bool enabled);
    bool isCommandEnabled(int id) const;
    void setCommandChecked(int id, bool checked);
    bool isCommandChecked(int id) const;
    // The selected position of a combo box; -1 when there is none.
    int comboIndex(int id) const;
    void setComboIndex(int id, int index);
    QString editText(int id) const;
    void setEditText(int id, const QString& text);
    // Replaces an element's tooltip title and status-bar description.
    void setElementPrompt(int id, const QString& description, const QString& title);
    // The menu entries of a tab-row button that show a radio mark when checked.
    void setMenuEntryChecked(int id, bool checked);
    bool isMenuEntryChecked(int id) const;
    void setRecentFiles(const QStringList& paths);

    int currentCategory() const;
    void setCurrentCategory(int category);

    // ---- What was built, for the owner and the tests.
    const std::vector<RibbonElementInfo>& elements() const { return elements_; }
    QWidget* control(int id) const;
    QToolButton* applicationButton() const { return applicationButton_; }
    RibbonApplicationMenu* applicationMenu() const { return applicationMenu_; }
    QToolButton* tab(int category) const;
    QToolButton* tabRowButton(int id) const;
    QMenu* tabRowMenu(int id) const;
    RibbonCategoryPage* categoryPage(int category) const;
    RibbonKeyTips& keyTips() const { return *keyTips_; }

    // Opens the application menu below its button.
    void openApplicationMenu(bool withKeyTips);

  signals:
    void commandTriggered(int id);
    // Just before a menu or the key tips show: the owner brings states up to date.
    void aboutToShowCommands();
    // The description for the status bar while the pointer is over an element; empty
    // when it leaves.
    void promptChanged(const QString& description);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class RibbonKeyTips;

    struct TabRowMenu {
        RibbonTabRowMenuDef def;
        QToolButton* button;
        QMenu* menu;
    };

    void wireElement(RibbonElementInfo& element);
    void applyPrompt(QWidget* widget, int id);
    QString description(int id) const;
    std::vector<const RibbonElementInfo*> elementsWithId(int id) const;

    std::vector<QIcon> images_;
    std::vector<QIcon> panelImages_;
    QMap<int, QString> prompts_;
    RibbonColours colours_;
    QHBoxLayout* tabRow_;
    QStackedWidget* pages_;
    QButtonGroup* tabGroup_;
    QToolButton* applicationButton_ = nullptr;
    RibbonApplicationMenu* applicationMenu_ = nullptr;
    std::vector<QToolButton*> tabs_;
    std::vector<QString> tabKeyTips_;
    std::vector<RibbonCategoryPage*> categoryPages_;
    std::vector<RibbonElementInfo> elements_;
    std::vector<TabRowMenu> tabRowMenus_;
    QString applicationKeyTip_;
    std::unique_ptr<RibbonKeyTips> keyTips_;
};

}  // namespace vexo
