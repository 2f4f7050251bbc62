// SPDX-License-Identifier: GPL-3.0-or-later
// Key tips: Alt shows the top level, a tab's tip opens it and shows its elements' tips, an
// element's tip acts as a click; Escape goes back one level; a click hides them.
#include <QTest>
#include <QToolButton>

#include "jobs/setup/ConversionOptions.h"
#include "shell/ribbon/RibbonApplicationMenu.h"
#include "shell/ribbon/RibbonCategoryPage.h"
#include "shell/ribbon/RibbonKeyTips.h"
#include "tests/shell/ShellFixture.h"

namespace vexo::shelltest {
namespace {

using Level = RibbonKeyTips::Level;

TEST_F(ShellTest, AltThenHomeThenRemoveRunsRemove) {
    startWindow();
    view->setCommandEnabled(32771, true);
    RibbonKeyTips& tips = ribbon().keyTips();
    ribbon().setCurrentCategory(1);

    QTest::keyClick(window.get(), Qt::Key_Alt);
    EXPECT_EQ(tips.level(), Level::Tabs);
    EXPECT_EQ(tips.shownTips(), QStringList({"F", "H", "E", "S"}));

    QTest::keyClick(window.get(), Qt::Key_H);
    EXPECT_EQ(tips.level(), Level::Category);
    EXPECT_EQ(ribbon().currentCategory(), 0);
    EXPECT_EQ(tips.shownTips(),
              QStringList({"O", "R", "A", "S", "E", "P", "M", "T", "Z", "F", "Q", "G", "L"}));

    // A letter that matches nothing is forgotten: the next right one still works.
    QTest::keyClick(window.get(), Qt::Key_X);
    EXPECT_EQ(tips.level(), Level::Category);
    EXPECT_TRUE(view->commandsRun().empty());

    QTest::keyClick(window.get(), Qt::Key_R);
    EXPECT_EQ(tips.level(), Level::Off);
    EXPECT_EQ(view->commandsRun(), std::vector<int>{32771});
}

// The controls of a folded panel are hidden, and so are their tips: the panel's button has
// the tip instead.
TEST_F(ShellTest, AFoldedPanelShowsTheTipOfItsButtonNotOfItsControls) {
    startWindow();
    // Every panel shows whole at the least width in the usual fonts: a font twice the size
    // makes "Options" fold there, as a large system font does.
    QFont large = window->font();
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 2);
    else
        large.setPixelSize(large.pixelSize() * 2);
    window->setFont(large);
    window->resize(800, 600);
    QCoreApplication::processEvents();
    RibbonCategoryPage* home = ribbon().categoryPage(0);
    ASSERT_TRUE(home->isFolded(1));
    RibbonKeyTips& tips = ribbon().keyTips();
    QTest::keyClick(window.get(), Qt::Key_Alt);
    QTest::keyClick(window.get(), Qt::Key_H);
    const QStringList shown = tips.shownTips();
    EXPECT_TRUE(shown.contains("YO")) << shown.join(' ').toStdString();
    for (const char* hidden : {"E", "P", "M", "T", "Z", "F", "Q", "G", "L"})
        EXPECT_FALSE(shown.contains(hidden)) << hidden;

    // Open Result's letter does not reach the hidden check box.
    const int openResult = session->options().openResult;
    QTest::keyClick(window.get(), Qt::Key_E);
    EXPECT_EQ(session->options().openResult, openResult);
    EXPECT_EQ(tips.level(), Level::Category);
}

TEST_F(ShellTest, KeyTipsGoBackWithEscapeAndHideOnAClick) {
    startWindow();
    RibbonKeyTips& tips = ribbon().keyTips();
    QTest::keyClick(window.get(), Qt::Key_Alt);
    QTest::keyClick(window.get(), Qt::Key_E);  // the Help tab
    EXPECT_EQ(ribbon().currentCategory(), 1);
    EXPECT_EQ(tips.shownTips(), QStringList({"O", "E", "C", "H", "A"}));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(tips.level(), Level::Tabs);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(tips.level(), Level::Off);

    // A disabled element's tip does nothing; a click elsewhere hides the tips.
    QTest::keyClick(window.get(), Qt::Key_Alt);
    QTest::keyClick(window.get(), Qt::Key_H);
    QTest::keyClick(window.get(), Qt::Key_A);  // Remove All, disabled with no rows
    EXPECT_TRUE(view->commandsRun().empty());
    EXPECT_EQ(tips.level(), Level::Category);
    QTest::mouseClick(window->centralWidget(), Qt::LeftButton);
    EXPECT_EQ(tips.level(), Level::Off);

    // Alt and a letter together is no key-tip press.
    QTest::keyClick(window.get(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(tips.level(), Level::Off);
}

TEST_F(ShellTest, ApplicationMenuOpensFromItsKeyTipAndActsOnItsOwn) {
    startWindow();
    QTest::keyClick(window.get(), Qt::Key_Alt);
    QTest::keyClick(window.get(), Qt::Key_F);
    RibbonApplicationMenu* menu = ribbon().applicationMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->keyTipsShown());
    // "S" is Start Convert, disabled without checked rows: nothing happens.
    QTest::keyClick(menu, Qt::Key_S);
    EXPECT_TRUE(menu->isVisible());
    view->setCommandEnabled(32773, true);
    window->updateCommandStates();
    QTest::keyClick(menu, Qt::Key_S);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(view->commandsRun(), std::vector<int>{32773});
}

}  // namespace
}  // namespace vexo::shelltest
