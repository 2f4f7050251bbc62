// SPDX-License-Identifier: GPL-3.0-or-later
// The looks: stored at once, applied before the window is shown at the next start, the
// radio marks of the Style menu, stored values outside the table, and each look its own.
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <cmath>

#include "shell/app/AppSettings.h"
#include "shell/app/Looks.h"
#include "tests/shell/ShellFixture.h"

namespace vexo::shelltest {
namespace {

// The text must match with its ampersand, as in "B&lack Style". Gives null when the menu has no
// such entry, so callers check before they trigger it.
QAction* styleEntry(RibbonBar& ribbon, const QString& text) {
    for (QAction* action : ribbon.tabRowMenu(105)->actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Gives a list, not a single entry, so a test can tell no mark or several marks from exactly one.
QStringList markedStyles(RibbonBar& ribbon) {
    QStringList marked;
    for (QAction* action : ribbon.tabRowMenu(105)->actions())
        if (action->isChecked()) marked << action->text();
    return marked;
}

// The value is a QVariant so that text can be stored as well as numbers. The settings object ends
// with this function and writes its file then, so call this before the window is started.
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
    // Read while the window is still open, which shows that storing does not wait for it to close.
    EXPECT_EQ(
        QSettings(home->appSettingsFile(), QSettings::IniFormat).value("ApplicationLook").toInt(),
        216);
    // Dark with light text, the list area included.
    const QPalette dark = QApplication::palette();
    EXPECT_NE(dark.color(QPalette::Window), blueWindow);
    // Lightness runs from 0 to 255, so below 80 is clearly dark and above 180 clearly light.
    EXPECT_LT(dark.color(QPalette::Base).lightness(), 80);
    EXPECT_GT(dark.color(QPalette::Text).lightness(), 180);
    EXPECT_GT(dark.color(QPalette::WindowText).lightness(), 180);
    EXPECT_EQ(view->palette().color(QPalette::Base), dark.color(QPalette::Base));

    closeWindow();
    // The palette belongs to the application and outlives the window. Putting the default back
    // means that only the next start can bring the dark colours again.
    QApplication::setPalette(QPalette());
    startWindow();
    EXPECT_EQ(window->lookId(), 216);
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), dark.color(QPalette::Base));
    EXPECT_EQ(markedStyles(ribbon()), QStringList({"B&lack Style"}));
}

TEST_F(ShellTest, EveryLookLooksItsOwn) {
    startWindow();
    std::vector<QRgb> windows;
    // All looks are taken in turn in one window, so this also covers changing from one look to
    // another without a restart.
    for (int id : {205, 206, 207, 208, 209, 210, 215, 216, 217, 218}) {
        SCOPED_TRACE(id);
        window->runCommand(id);
        EXPECT_EQ(window->lookId(), id);
        const QRgb colour = QApplication::palette().color(QPalette::Window).rgb();
        // Each colour is compared with those of all looks before it, which makes 45 comparisons
        // for the ten looks. Any difference is enough here; the Looks test below asks for a clear
        // one.
        for (QRgb seen : windows) EXPECT_NE(seen, colour);
        windows.push_back(colour);
        EXPECT_EQ(QApplication::style()->name(), id == 205 ? "windows" : "fusion");
    }
}

// The colours a look is known by: the ribbon's tab row, panel area, caption band and
// application button, the window and the selection.
std::vector<QColor> signatureOf(const Look& look) {
    // The order must be the same for every look, because distance() compares the colours position
    // by position.
    return {look.ribbon.tabRow,
            look.ribbon.panelArea,
            look.ribbon.captionBand,
            look.ribbon.applicationButton,
            look.palette.color(QPalette::Window),
            look.palette.color(QPalette::Highlight)};
}

// The mean distance of two signatures, colour by colour, in RGB.
double distance(const std::vector<QColor>& a, const std::vector<QColor>& b) {
    // Both signatures must have the same length and at least one colour. If all six colours differ
    // by 24 in each channel, each distance is 24 * 1.732 = 41.6 and so is the mean, which passes
    // the limit of 40 below; a difference of 23 gives 39.8 and fails.
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::hypot(a[i].red() - b[i].red(), a[i].green() - b[i].green(),
                          a[i].blue() - b[i].blue());
    return sum / static_cast<double>(a.size());
}

TEST(Looks, EachIsRecognisablyItsOwn) {
    const int ids[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218};
    LookTable table;
    std::vector<std::vector<QColor>> signatures;
    for (int id : ids) signatures.push_back(signatureOf(table.lookFor(id)));
    for (std::size_t i = 0; i < signatures.size(); ++i)
        for (std::size_t j = i + 1; j < signatures.size(); ++j)
            EXPECT_GE(distance(signatures[i], signatures[j]), 40.0) << ids[i] << " and " << ids[j];
}

// A stored number is kept as the look's id even when it is negative or has no menu entry, and then
// nothing is marked. Text that is no number falls back to 215, the same as when nothing is stored,
// and its entry is marked.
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
        // Stored before the start, because the look is taken from the settings then. The window of
        // the row before is closed but still exists until startWindow replaces it.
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
    // Taken under look 216, so the check after the next command shows that 213 changes the marks
    // but not the window colour.
    const QColor black = QApplication::palette().color(QPalette::Window);
    window->runCommand(213);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), black);
    EXPECT_TRUE(markedStyles(ribbon()).isEmpty());
}

}  // namespace
}  // namespace vexo::shelltest
