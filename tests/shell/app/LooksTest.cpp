// The looks: stored at once, applied before the window is shown at the next start, the
// radio marks of the Style menu, and stored values outside the table.
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QStyle>

#include "shell/app/AppSettings.h"
#include "tests/shell/ShellFixture.h"

namespace vexo::shelltest {
namespace {

QAction* styleEntry(RibbonBar& ribbon, const QString& text) {
    for (QAction* action : ribbon.tabRowMenu(105)->actions())
        if (action->text() == text) return action;
    return nullptr;
}

QStringList markedStyles(RibbonBar& ribbon) {
    QStringList marked;
    for (QAction* action : ribbon.tabRowMenu(105)->actions())
        if (action->isChecked()) marked << action->text();
    return marked;
}

void storeLook(const TemporaryHome& home, const QVariant& value) {
    QSettings settings(home.appSettingsFile(), QSettings::IniFormat);
    settings.setValue("ApplicationLook", value);
}

TEST_F(ShellTest, NoStoredLookGivesBlueStyleMarked) {
    startWindow();
    EXPECT_EQ(window->lookId(), 215);
    EXPECT_EQ(markedStyles(ribbon()), QStringList({"&Blue Style"}));
    EXPECT_EQ(QApplication::style()->name(), "fusion");
}

TEST_F(ShellTest, BlackStyleIsStoredAtOnceAndUsedAtTheNextStart) {
    startWindow();
    const QColor blueWindow = QApplication::palette().color(QPalette::Window);
    QAction* black = styleEntry(ribbon(), "B&lack Style");
    ASSERT_NE(black, nullptr);
    black->trigger();
    EXPECT_EQ(window->lookId(), 216);
    EXPECT_EQ(markedStyles(ribbon()), QStringList({"B&lack Style"}));
    EXPECT_EQ(
        QSettings(home->appSettingsFile(), QSettings::IniFormat).value("ApplicationLook").toInt(),
        216);
    // Dark with light text, the list area included.
    const QPalette dark = QApplication::palette();
    EXPECT_NE(dark.color(QPalette::Window), blueWindow);
    EXPECT_LT(dark.color(QPalette::Base).lightness(), 80);
    EXPECT_GT(dark.color(QPalette::Text).lightness(), 180);
    EXPECT_GT(dark.color(QPalette::WindowText).lightness(), 180);
    EXPECT_EQ(view->palette().color(QPalette::Base), dark.color(QPalette::Base));

    closeWindow();
    QApplication::setPalette(QPalette());
    startWindow();
    EXPECT_EQ(window->lookId(), 216);
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), dark.color(QPalette::Base));
    EXPECT_EQ(markedStyles(ribbon()), QStringList({"B&lack Style"}));
}

TEST_F(ShellTest, EveryLookLooksItsOwn) {
    startWindow();
    std::vector<QRgb> windows;
    for (int id : {205, 206, 207, 208, 209, 210, 215, 216, 217, 218}) {
        SCOPED_TRACE(id);
        window->runCommand(id);
        EXPECT_EQ(window->lookId(), id);
        const QRgb colour = QApplication::palette().color(QPalette::Window).rgb();
        for (QRgb seen : windows) EXPECT_NE(seen, colour);
        windows.push_back(colour);
        EXPECT_EQ(QApplication::style()->name(), id == 205 ? "windows" : "fusion");
    }
}

TEST_F(ShellTest, StoredLooksOutsideTheMenu) {
    const struct {
        QVariant stored;
        int lookId;
        const char* style;
        QStringList marked;
    } cases[] = {
        {207, 207, "fusion", {}},
        {212, 212, "fusion", {}},
        {300, 300, "fusion", {}},
        {-4, -4, "fusion", {}},
        {"abc", 215, "fusion", {"&Blue Style"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        storeLook(*home, c.stored);
        startWindow();
        EXPECT_EQ(window->lookId(), c.lookId);
        EXPECT_EQ(QApplication::style()->name(), c.style);
        EXPECT_EQ(markedStyles(ribbon()), c.marked);
        closeWindow();
    }
    // An id outside the menu keeps the Office 2007 colour style last chosen.
    storeLook(*home, 216);
    startWindow();
    const QColor black = QApplication::palette().color(QPalette::Window);
    window->runCommand(213);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), black);
    EXPECT_TRUE(markedStyles(ribbon()).isEmpty());
}

}  // namespace
}  // namespace vexo::shelltest
