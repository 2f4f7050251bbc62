// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmallRibbon.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>

#include "shell/ribbon/RibbonCategoryPage.h"

namespace vexo::ribbontest {

namespace {

// One application object for the whole test program, ended before the program ends.
class QtApplicationEnvironment : public ::testing::Environment {
  public:
    // The application is made here and not in the constructor, because the environment object is
    // created during static initialisation, before main has begun.
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    // QApplication keeps references to the argument count and array, so they are members that live
    // as long as the application. Members are destroyed in reverse order, so app_ must stay the
    // last one.
    int argc_ = 1;
    char name_[16] = "ribbon_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest owns registered environments.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

using Kind = RibbonElementKind;

// QPixmap needs a running QGuiApplication, so this may be called from a test or its SetUp but not
// from a static initialiser.
QIcon square(const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

RibbonElementDef element(Kind kind, int id, const char* label, const char* keyTip) {
    RibbonElementDef def;
    def.kind = kind;
    def.id = id;
    def.label = QString::fromUtf8(label);
    def.keyTip = QString::fromUtf8(keyTip);
    return def;
}

RibbonElementDef button(int id, const char* label, int image, const char* keyTip) {
    RibbonElementDef def = element(Kind::LargeButton, id, label, keyTip);
    def.image = image;
    return def;
}

RibbonElementDef combo(int id, const char* label, int width, const char* keyTip,
                       QStringList items, bool resizable = false) {
    RibbonElementDef def = element(Kind::ComboBox, id, label, keyTip);
    def.width = width;
    def.items = std::move(items);
    def.resizableDropDown = resizable;
    return def;
}

}  // namespace

RibbonApplicationMenuDef SmallApplicationMenu() {
    RibbonApplicationMenuDef menu;
    menu.image = 0;
    menu.keyTip = QStringLiteral("f");
    menu.toolTip = QStringLiteral("Small Ribbon");
    // Uses the same id as the "Open File" button of the "Files" panel, so the id alone does not
    // tell the two apart.
    menu.items = {{kOpen, QStringLiteral("Open File"), 0, QStringLiteral("O")}};
    menu.recentFilesCaption = QStringLiteral("Recent Files");
    menu.recentFilesWidth = 100;
    // Ten ids from 100 cover 100 to 109, clear of the Id values up to 40 and of the style choices
    // 201 and 202.
    menu.firstRecentFileId = 100;
    menu.recentFileIdCount = 10;
    menu.bottomItems = {{kExit, QStringLiteral("Exit"), 2, QString()}};
    return menu;
}

std::vector<RibbonCategoryDef> SmallCategories() {
    RibbonElementDef folder = element(Kind::Edit, kFolder, "", "");
    folder.width = 207;
    folder.readOnly = true;
    RibbonElementDef quality = element(Kind::SpinEdit, kQuality, "Quality(%):", "Q");
    quality.width = 40;
    quality.spinMinimum = 1;
    quality.spinMaximum = 100;

    RibbonCategoryDef home{QStringLiteral("Home"), QStringLiteral("H"), {}};
    // The empty braces add a default-constructed element that takes up an index of its own:
    // "Remove" is element 2 of this panel, not 1.
    home.panels.push_back({QStringLiteral("Files"),
                           0,
                           {button(kOpen, "Open File", 0, "O"), {},
                            button(kRemove, "Remove", 1, "R"),
                            button(kRemoveAll, "Remove All", 2, "A")}});
    home.panels.push_back(
        {QStringLiteral("Settings"),
         1,
         {element(Kind::CheckBox, kOpenResult, "Open Result", "E"),
          combo(kOutputPath, "Output Path: ", 120, "P", {"Save to Source Folder", "Specific Path"}),
          folder, {},
          combo(kMode, "Mode: ", 60, "M", {"Frame", "No Frame - Single Document"}),
          combo(kEncoding, "Encoding: ", 100, "T",
                {"Latin1", "ISO-2022-CN (Simplified Chinese)", "UTF-8"}, true),
          quality, element(Kind::CheckBox, kGray, "Gray Scale", "G")}});
    // Key tips repeat between levels: E is this category and also "Open Result", H is "Home" and
    // also "Online Help".
    RibbonCategoryDef help{QStringLiteral("Help"), QStringLiteral("E"), {}};
    help.panels.push_back(
        {QStringLiteral("Help"), 2, {button(kOnlineHelp, "Online Help", 2, "H")}});
    // "Home" must stay first, since home() fetches page 0.
    return {home, help};
}

// Builds the ribbon in full before the window is shown, so a test starts with a ribbon that is
// already filled and on screen.
void SmallRibbonTest::SetUp() {
    window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    // Without margins the ribbon is as wide as the window, so the number given to setWidth is the
    // ribbon's own width.
    column->setContentsMargins(0, 0, 0, 0);
    // The window owns the ribbon as its parent; the fixture's pointer only refers to it.
    ribbon = new RibbonBar(window.get());
    ribbon->setImages({square(Qt::red), square(Qt::green), square(Qt::blue)});
    ribbon->setPanelImages({square(Qt::yellow), square(Qt::cyan), square(Qt::magenta)});
    ribbon->setPrompts({{kRemove, QStringLiteral("Remove the File\nRemove")},
                        {kFolder, QStringLiteral("Show the Folder\nFolder")},
                        {kMode, QStringLiteral("Set the Mode\nMode")}});
    ribbon->setApplicationMenu(SmallApplicationMenu());
    for (const RibbonCategoryDef& category : SmallCategories()) ribbon->addCategory(category);
    ribbon->addTabRowMenu({kStyle,
                           QStringLiteral("Style"),
                           QStringLiteral("S"),
                           {{201, QStringLiteral("&Blue")}, {202, QStringLiteral("B&lack")}}});
    // With the window as context the connection ends when the window is destroyed, so the captured
    // fixture is not used after that.
    QObject::connect(ribbon, &RibbonBar::commandTriggered, window.get(),
                     [this](int id) { triggered.push_back(id); });
    column->addWidget(ribbon);
    // The stretch takes up the spare height below the ribbon.
    column->addStretch(1);
    window->move(0, 0);
    window->show();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test measures a window
    // that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

// Destroys the ribbon along with the window while the application still exists. The ribbon pointer
// is dangling from here on.
void SmallRibbonTest::TearDown() { window.reset(); }

void SmallRibbonTest::setWidth(int width) {
    window->resize(width, 300);
    // Layout requests are posted events. Handling them here lets a test read positions right after
    // the call.
    QCoreApplication::processEvents();
}

RibbonCategoryPage& SmallRibbonTest::home() const { return *ribbon->categoryPage(0); }

}  // namespace vexo::ribbontest
