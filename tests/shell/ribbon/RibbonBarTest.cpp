// SPDX-License-Identifier: GPL-3.0-or-later
// A small ribbon built from its definition table, without the main window: how its panels
// shrink and fold at three widths, where key tips go, enabling by id, combo boxes that hold
// their longest items, a folded panel's popup, and what screen readers are told.
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSizeGrip>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include "SmallRibbon.h"
#include "shell/ribbon/KeyTipOverlay.h"
#include "shell/ribbon/RibbonApplicationMenu.h"
#include "shell/ribbon/RibbonCategoryPage.h"
#include "shell/ribbon/RibbonElements.h"
#include "shell/ribbon/RibbonKeyTips.h"
#include "shell/ribbon/RibbonPanel.h"

namespace vexo::ribbontest {
namespace {

using Stage = RibbonPanelStage;

// The page's width with its two panels at the stages given.
int widthAt(const RibbonCategoryPage& page, Stage files, Stage settings) {
    // Panel 0 is the files panel and panel 1 the settings panel, each taken at its own stage. The
    // sum adds both page margins and one spacing, as there is one gap between two panels. The
    // result is the least width at which that pair of stages still fits, so the tests below
    // subtract 1 from it to force the next stage.
    const std::vector<RibbonPanelSize> sizes = page.measure();
    const RibbonMetrics metrics = page.metrics();
    return metrics.pageMargins.left() + metrics.pageMargins.right() + metrics.panelSpacing +
           LayOutRibbonPanel(sizes[0], files, metrics).rect.width() +
           LayOutRibbonPanel(sizes[1], settings, metrics).rect.width();
}

// Gives the label of the first element with this id. An unknown id, or an element without a label,
// gives null, and the callers use the result unchecked, so they must pass ids of elements that
// have a label.
QLabel* labelOf(const RibbonBar& ribbon, int id) {
    for (const RibbonElementInfo& element : ribbon.elements())
        if (element.def.id == id) return qobject_cast<QLabel*>(element.label);
    return nullptr;
}

// What shows of an element, in the window's coordinates.
QRect inWindow(const QWidget* widget) {
    // The widgets compared have different parents, so their own geometry() values can't be set
    // against each other. Mapping the top left corner to the window gives them one origin.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Every element shown lies inside its panel, every panel inside the page, and none covers
// another.
void expectEverythingShownFits(RibbonCategoryPage& page) {
    // Filled across all panels, not panel by panel, so an element that spills over into the
    // neighbouring panel is found too. Fold buttons are checked against the page's edge but are
    // not entered here.
    std::vector<QRect> taken;
    for (int p = 0; p < static_cast<int>(page.panels().size()); ++p) {
        // A folded panel is represented on the page by its fold button, so that button is what
        // must be visible and inside.
        const QWidget* shown = page.isFolded(p) ? static_cast<QWidget*>(page.foldButton(p))
                                                : page.panels()[static_cast<std::size_t>(p)];
        EXPECT_TRUE(shown->isVisible()) << p;
        // QRect::right() is the last pixel column inside the rectangle, not the one after it: on a
        // page 500 wide, a panel may reach 499.
        EXPECT_LE(shown->geometry().right(), page.width() - 1) << p;
        if (page.isFolded(p)) continue;
        RibbonPanel* panel = page.panels()[static_cast<std::size_t>(p)];
        for (const RibbonBuiltElement& element : panel->elements()) {
            // The cast gives both list entries one type, which the braces need. Either pointer can
            // be null, and a label can be hidden by the stage while its control shows, so each is
            // tested by itself.
            for (const QWidget* widget : {element.control, static_cast<QWidget*>(element.label)}) {
                if (!widget || !widget->isVisible()) continue;
                // geometry() is relative to the widget's parent, so this comparison holds only
                // while controls and labels are direct children of the panel.
                EXPECT_TRUE(panel->rect().contains(widget->geometry())) << element.def.id;
                const QRect rect = inWindow(widget);
                for (const QRect& other : taken) EXPECT_FALSE(rect.intersects(other)) << element.def.id;
                taken.push_back(rect);
            }
        }
    }
}

TEST_F(SmallRibbonTest, PanelsShrinkThenFoldFromTheRightAtThreeWidths) {
    RibbonCategoryPage& page = home();
    // "middle" is exactly as wide as its two stages need, and "narrow" is one pixel less. That
    // single pixel folds the settings panel on the right, while the files panel keeps the stage it
    // had.
    const struct {
        const char* name;
        int width;
        Stage files;
        Stage settings;
    } cases[] = {
        {"wide", page.sizeHint().width(), Stage::Large, Stage::Large},
        {"middle", widthAt(page, Stage::ImageButtons, Stage::NoFieldLabels), Stage::ImageButtons,
         Stage::NoFieldLabels},
        {"narrow", widthAt(page, Stage::ImageButtons, Stage::NoFieldLabels) - 1,
         Stage::ImageButtons, Stage::Folded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setWidth(c.width);
        // If the window system or a minimum size kept the page from taking this width, the stages
        // below would be judged for the wrong width, so the test stops here.
        ASSERT_EQ(page.width(), c.width);
        EXPECT_EQ(page.stage(0), c.files);
        EXPECT_EQ(page.stage(1), c.settings);
        expectEverythingShownFits(page);
        // The widgets follow the stages: the buttons' form, the fields' labels.
        auto* remove = qobject_cast<RibbonButton*>(ribbon->control(kRemove));
        EXPECT_EQ(remove->form(), c.files == Stage::Large ? RibbonButtonForm::Large
                                                          : RibbonButtonForm::Image);
        // The settings panel has three looks here: field and label at Large, the field alone at
        // NoFieldLabels, and just the fold button at Folded. The next three checks tell them
        // apart.
        QWidget* mode = ribbon->control(kMode);
        EXPECT_EQ(mode->isVisible(), c.settings != Stage::Folded);
        EXPECT_EQ(labelOf(*ribbon, kMode)->isVisible(), c.settings == Stage::Large);
        EXPECT_EQ(page.foldButton(1)->isVisible(), c.settings == Stage::Folded);
    }
}

TEST_F(SmallRibbonTest, KeyTipsSitBesideWhatTheyNameAndFoldedPanelsHaveTheirOwn) {
    RibbonCategoryPage& page = home();
    // None of these widths folds a panel, so the same nine tips are expected each time. Only the
    // room around the elements changes, and with it where the badges can go.
    for (int width : {page.sizeHint().width(), widthAt(page, Stage::SmallButtons, Stage::Large),
                      widthAt(page, Stage::ImageButtons, Stage::NoFieldLabels)}) {
        SCOPED_TRACE(width);
        setWidth(width);
        QTest::keyClick(window.get(), Qt::Key_Alt);
        QTest::keyClick(window.get(), Qt::Key_H);
        EXPECT_EQ(ribbon->keyTips().shownTips(),
                  QStringList({"O", "R", "A", "E", "P", "M", "T", "Q", "G"}));
        for (const KeyTipBadge& badge : ribbon->keyTips().shownBadges()) {
            SCOPED_TRACE(badge.text.toStdString());
            // A badge carries its text but not its element, so the element is looked up by key
            // tip. The search keeps to category 0, as another category may use the same letters.
            const RibbonElementInfo* named = nullptr;
            for (const RibbonElementInfo& element : ribbon->elements())
                if (element.category == 0 && element.def.keyTip == badge.text) named = &element;
            ASSERT_NE(named, nullptr);
            // A badge reports only its centre. Its box is rebuilt from the size the overlay gives
            // for this font and text, then moved so that the centres match.
            QRect box(QPoint(), KeyTipOverlay::badgeSize(window->font(), badge.text));
            box.moveCenter(badge.centre);
            // Off every other element of the page.
            for (const RibbonElementInfo& other : ribbon->elements()) {
                // Elements are told apart by address, which needs elements() to hand out the same
                // objects in this loop as in the search above.
                if (&other == named || other.category != 0) continue;
                for (const QWidget* shown : {other.control, other.label}) {
                    if (shown && shown->isVisible()) {
                        EXPECT_FALSE(box.intersects(inWindow(shown))) << other.def.id;
                    }
                }
            }
            if (named->label && named->label->isVisible()) {
                EXPECT_FALSE(box.intersects(inWindow(named->label)));
            }
            QWidget* control = named->control;
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                // A field's value stays readable: at most its arrow is covered.
                QStyleOptionComboBox option;
                option.initFrom(combo);
                QRect value = combo->style()->subControlRect(
                    QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                // The style gives the edit field's rectangle relative to the combo box, while the
                // badge's box is in window coordinates, so it is shifted by the combo box's place
                // in the window.
                value.translate(inWindow(combo).topLeft());
                EXPECT_FALSE(box.intersects(value));
            } else if (named->def.kind == RibbonElementKind::CheckBox ||
                       (named->def.kind == RibbonElementKind::LargeButton &&
                        page.stage(0) == Stage::ImageButtons)) {
                // A check box, or a large button reduced to its image, must be left wholly
                // uncovered. For the remaining kinds nothing is demanded here, so a badge may
                // overlap the control it names.
                EXPECT_FALSE(box.intersects(inWindow(control)));
            }
        }
        // One Escape for each of the two keys pressed above: the first leaves the page's tips, the
        // second the tabs' tips. The next width then starts with no tips open.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTest::keyClick(window.get(), Qt::Key_Escape);
    }

    // Folded, the panel's controls offer no tips; its button offers "Y" and its initial.
    setWidth(widthAt(page, Stage::ImageButtons, Stage::NoFieldLabels) - 1);
    // With the panel still unfolded its six own tips would be offered instead of the button's
    // single one, and the keys below would name nothing.
    ASSERT_TRUE(page.isFolded(1));
    QTest::keyClick(window.get(), Qt::Key_Alt);
    QTest::keyClick(window.get(), Qt::Key_H);
    // The six tips of the settings panel are replaced by one of two letters, so Y alone does not
    // open the panel and S must follow.
    EXPECT_EQ(ribbon->keyTips().shownTips(), QStringList({"O", "R", "A", "YS"}));
    // A letter that names nothing is forgotten: the next right ones still work.
    QTest::keyClick(window.get(), Qt::Key_X);
    QTest::keyClick(window.get(), Qt::Key_Y);
    QTest::keyClick(window.get(), Qt::Key_S);
    QCoreApplication::processEvents();  // the button is clicked once the key has been handled
    EXPECT_NE(page.panels()[1]->window(), window.get()) << "open in its popup";
    // The panel lives in the popup while it is open. Closing it and handling the events lets the
    // page take the panel back before the fixture is torn down.
    page.panels()[1]->window()->close();
    QCoreApplication::processEvents();
}

TEST_F(SmallRibbonTest, EnablingAnIdReachesEachOfItsElementsAndItsKeyTip) {
    setWidth(home().sizeHint().width());
    // One id can stand for several elements, so the panel's button, the command's state and the
    // menu's entry are each checked after this single call.
    ribbon->setCommandEnabled(kOpen, false);  // a button in a panel and in the menu
    ribbon->setCommandEnabled(kQuality, false);
    EXPECT_FALSE(ribbon->control(kOpen)->isEnabled());
    EXPECT_FALSE(ribbon->isCommandEnabled(kOpen));
    EXPECT_FALSE(ribbon->applicationMenu()->isCommandEnabled(kOpen));
    EXPECT_FALSE(labelOf(*ribbon, kQuality)->isEnabled()) << "the label goes grey with its field";

    QTest::keyClick(window.get(), Qt::Key_Alt);
    QTest::keyClick(window.get(), Qt::Key_H);
    // Disabled commands keep their badge and only its enabled flag changes. Every other tip must
    // stay enabled, so the comparison runs over all badges shown.
    for (const KeyTipBadge& badge : ribbon->keyTips().shownBadges())
        EXPECT_EQ(badge.enabled, badge.text != "O" && badge.text != "Q") << badge.text.toStdString();
    QTest::keyClick(window.get(), Qt::Key_O);  // disabled: nothing happens
    EXPECT_TRUE(triggered.empty());
    // The refused key must not close the tips: R on the next line works without pressing Alt and H
    // again.
    EXPECT_EQ(ribbon->keyTips().level(), RibbonKeyTips::Level::Category);
    QTest::keyClick(window.get(), Qt::Key_R);
    EXPECT_EQ(triggered, std::vector<int>{kRemove});

    ribbon->setCommandEnabled(kOpen, true);
    EXPECT_TRUE(ribbon->control(kOpen)->isEnabled());
    EXPECT_TRUE(ribbon->applicationMenu()->isCommandEnabled(kOpen));
}

TEST_F(SmallRibbonTest, CombosHoldTheirLongestItemsInTwoFonts) {
    for (const QFont& font :
         {QFont(QStringLiteral("DejaVu Sans"), 9), QFont(QStringLiteral("DejaVu Serif"), 14)}) {
        SCOPED_TRACE(font.family().toStdString());
        ribbon->setFont(font);
        // The size hint is read again after the font change, as a larger font needs a wider page.
        // With the first font's width, the second round could leave the settings panel below
        // Large.
        setWidth(home().sizeHint().width());
        ASSERT_EQ(home().stage(1), Stage::Large);
        for (int id : {kOutputPath, kMode, kEncoding}) {
            SCOPED_TRACE(id);
            auto* combo = qobject_cast<QComboBox*>(ribbon->control(id));
            QStyleOptionComboBox option;
            option.initFrom(combo);
            // The edit field's rectangle leaves out the arrow and the frame, so it is the room the
            // text really has. Comparing with the combo box's whole width would let clipped text
            // pass.
            const QRect value = combo->style()->subControlRect(
                QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            // Every item is measured, not just the current one, so that choosing another never
            // cuts its text.
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_GE(value.width(), combo->fontMetrics().horizontalAdvance(combo->itemText(i)))
                    << combo->itemText(i).toStdString();
        }
    }
    // Only the list marked so can be resized by the user.
    for (int id : {kOutputPath, kEncoding}) {
        auto* combo = qobject_cast<QComboBox*>(ribbon->control(id));
        combo->showPopup();
        // The list view sits inside a popup window of its own, and the size grip, where there is
        // one, is a child of that window rather than of the combo box.
        QWidget* popup = combo->view()->window();
        EXPECT_EQ(popup->findChild<QSizeGrip*>() != nullptr, id == kEncoding) << id;
        combo->hidePopup();
    }
}

TEST_F(SmallRibbonTest, FoldedPanelOpensWholeBelowItsButtonAndOnTheScreen) {
    // right() is the last column on the screen, hence the + 1 in the move below: on a screen 1280
    // wide starting at 0, a window 500 wide goes to x = 780 and ends at column 1279.
    const QRect screen = window->screen()->availableGeometry();
    setWidth(widthAt(home(), Stage::ImageButtons, Stage::NoFieldLabels) - 1);
    // The window's right edge on the screen's: the popup, wider than the button, must turn
    // back to the left.
    window->move(screen.right() + 1 - window->width(), screen.top());
    QCoreApplication::processEvents();
    ASSERT_TRUE(home().isFolded(1));
    RibbonButton* fold = home().foldButton(1);
    fold->click();
    RibbonPanel* settings = home().panels()[1];
    // Must be asked after the click. Until then the panel belongs to the page and window() would
    // give the main window.
    QWidget* popup = settings->window();
    ASSERT_NE(popup, window.get());
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(screen.contains(popup->frameGeometry()))
        << "the popup stays on the screen: " << popup->frameGeometry().x() << ","
        << popup->frameGeometry().y() << " " << popup->frameGeometry().width() << "x"
        << popup->frameGeometry().height();
    EXPECT_GE(popup->y(), fold->mapToGlobal(QPoint(0, fold->height())).y());
    // The stage belongs to where the panel is shown: in the popup it has all the room it wants,
    // even though the page is too narrow for it.
    EXPECT_EQ(settings->place().stage, Stage::Large) << "whole, labels and all";
    EXPECT_TRUE(labelOf(*ribbon, kOutputPath)->isVisible());
    EXPECT_FALSE(fold->icon().isNull()) << "the panel's own image";

    popup->close();
    QCoreApplication::processEvents();
    // Closing gives the panel back to the page, where it stays hidden because the page is still
    // folded. Widening the page below shows it again without another click.
    EXPECT_EQ(settings->parentWidget(), &home());
    EXPECT_FALSE(settings->isVisible());
    setWidth(home().sizeHint().width());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(home().stage(1), Stage::Large);
}

TEST_F(SmallRibbonTest, RecentFilesShowWholeOnTheFirstOpeningWithTipsOnTheirNumbersAlone) {
    RibbonApplicationMenu* menu = ribbon->applicationMenu();
    // The second font is about the first at 150 %.
    for (int pointSize : {9, 14}) {
        SCOPED_TRACE(pointSize);
        QFont font = menu->font();
        font.setPointSize(pointSize);
        menu->setFont(font);
        // Files come in while the menu is closed, after it has been open once.
        ribbon->openApplicationMenu(false);
        menu->hide();
        // One name is long, to strain the menu's width, and one holds an ampersand, which Qt's
        // button texts otherwise take as the mark of a shortcut letter.
        ribbon->setRecentFiles({"/docs/a.pdf", "/docs/true-to-scale-printed.pdf",
                                "/docs/R&D notes.pdf"});
        ribbon->openApplicationMenu(true);
        ASSERT_TRUE(menu->isVisible());
        int recent = 0;
        for (RibbonMenuButton* entry : menu->entries()) {
            // Only recent files carry a number; the menu's other entries are passed over.
            if (entry->number().isEmpty()) continue;
            ++recent;
            SCOPED_TRACE(entry->text().toStdString());
            EXPECT_GE(entry->textRect().width(),
                      entry->fontMetrics().horizontalAdvance(entry->text()))
                << "the name whole";
            // The text's rectangle is relative to its entry, but the badges' centres are relative
            // to the menu, so it is mapped there before the two are compared.
            const QRect text(entry->mapTo(menu, entry->textRect().topLeft()),
                             entry->textRect().size());
            int badges = 0;
            for (const KeyTipBadge& badge : menu->shownBadges()) {
                if (badge.text != entry->number()) continue;
                ++badges;
                QRect box(QPoint(), KeyTipOverlay::badgeSize(menu->font(), badge.text));
                box.moveCenter(badge.centre);
                EXPECT_FALSE(box.intersects(text)) << "the name left readable";
            }
            // Without a badge the overlap check above would never run and the test would pass for
            // nothing; two would mean the number is shown twice.
            EXPECT_EQ(badges, 1);
        }
        // Guards against an empty loop, and on the second pass against the same three files being
        // added again instead of replacing the earlier ones.
        EXPECT_EQ(recent, 3);
        menu->hide();
    }
}

// Qt keeps the interface in its own cache, so callers must not delete it. Null comes back for an
// object that has none.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Every descendant of `root` that takes input, named.
void expectEveryControlNamed(QAccessibleInterface* root) {
    const QAccessible::Role controls[] = {
        QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::ComboBox,
        QAccessible::SpinBox,    QAccessible::EditableText, QAccessible::PageTab,
        QAccessible::ButtonMenu};
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // An invisible child is skipped with everything below it, so this walk covers only what is
        // showing when it is called.
        if (!child || child->state().invisible) continue;
        if (std::find(std::begin(controls), std::end(controls), child->role()) !=
            std::end(controls)) {
            const QString name = child->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty()) << child->object()->metaObject()->className();
            EXPECT_FALSE(name.contains('\n')) << name.toStdString();
        }
        // Done for every visible child, whatever its role, as controls sit inside groupings and
        // plain containers that are not in the list themselves.
        expectEveryControlNamed(child);
    }
}

TEST_F(SmallRibbonTest, ScreenReadersGetEachControlsNameAndRole) {
    setWidth(home().sizeHint().width());
    const struct {
        QObject* object;
        QAccessible::Role role;
        QString name;
        QString value;
    } cases[] = {
        {ribbon->applicationButton(), QAccessible::ButtonMenu, "Small Ribbon", ""},
        {ribbon->tab(0), QAccessible::PageTab, "Home", ""},
        {ribbon->tab(1), QAccessible::PageTab, "Help", ""},
        {ribbon->tabRowButton(kStyle), QAccessible::ButtonMenu, "Style", ""},
        {ribbon->control(kRemoveAll), QAccessible::PushButton, "Remove All", ""},
        {ribbon->control(kOpenResult), QAccessible::CheckBox, "Open Result", ""},
        // Fields by their labels (or their prompt's title), with their values.
        {ribbon->control(kOutputPath), QAccessible::ComboBox, "Output Path",
         "Save to Source Folder"},
        {ribbon->control(kMode), QAccessible::ComboBox, "Mode", "Frame"},
        {ribbon->control(kFolder), QAccessible::EditableText, "Folder", ""},
        {ribbon->control(kQuality), QAccessible::SpinBox, "Quality(%)", ""},
        {home().panels()[1], QAccessible::Grouping, "Settings", ""},
        {home().foldButton(1), QAccessible::ButtonMenu, "Settings", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* iface = accessible(c.object);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        // An empty value in the table means "not compared", not "expected empty": the spin box has
        // a row without one although it may well report a number.
        if (!c.value.isEmpty()) {
            EXPECT_EQ(iface->text(QAccessible::Value), c.value);
        }
    }
    EXPECT_EQ(accessible(ribbon->control(kMode))->text(QAccessible::Description), "Set the Mode");
    // The current tab is the selected one; pressing the other makes it current.
    EXPECT_TRUE(accessible(ribbon->tab(0))->state().selected);
    EXPECT_FALSE(accessible(ribbon->tab(1))->state().selected);
    // Pressed through the accessibility interface, as a screen reader would do it, not by a mouse
    // click on the tab.
    accessible(ribbon->tab(1))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(ribbon->currentCategory(), 1);
    ribbon->setCurrentCategory(0);
    // A label tells which field it labels.
    QAccessibleInterface* mode = accessible(ribbon->control(kMode));
    // Each relation is a pair of an interface and its kind. Exactly one is expected, so a field
    // tied to two labels, or to none, fails.
    const auto labels = mode->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->object(), labelOf(*ribbon, kMode));

    // This needs category 0 to be current again, as restored above: the walk skips invisible
    // controls, and most of those named in the table are on the Home page.
    expectEveryControlNamed(accessible(ribbon));
}

}  // namespace
}  // namespace vexo::ribbontest
