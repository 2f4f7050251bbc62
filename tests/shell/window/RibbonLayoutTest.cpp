// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's ribbon as built: every element in order with its id, kind, label, key
// tip and list, the application menu, the tabs and the "Style" menu.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "shell/app/ProgramImages.h"
#include "shell/window/MainRibbonLayout.h"
#include "shell/ribbon/RibbonApplicationMenu.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/ribbon/RibbonElements.h"
#include "shell/ribbon/RibbonPanel.h"
#include "tests/shell/ShellFixture.h"

namespace vexo::shelltest {
namespace {

using Kind = RibbonElementKind;

// Builds the real window and compares its ribbon with tables of expected elements, lists, menus
// and prompts, then checks how the panels behave when space is short. Each row of the table below
// stands for one element and is matched by position, so order is tested along with content. The
// layout tests resize or restyle first and let pending events run before measuring, because sizes
// and folding are settled by then. A shared helper applies the same check to the window's own bar
// and to a second bar with one more element.
struct ExpectedElement {
    int category;
    int panel;
    Kind kind;
    int id;
    const char* label;
    const char* keyTip;
    int image;
    int width;
};

// Adding, removing or moving an element in the layout needs the same change here. The image number
// is an index into RibbonImages(), as with 3 for "Start Convert"; elements without an image have
// -1.
const ExpectedElement kElements[] = {
    {0, 0, Kind::LargeButton, 57601, "Open PDF", "O", 0, 0},
    {0, 0, Kind::LargeButton, 32771, "Remove", "R", 1, 0},
    {0, 0, Kind::LargeButton, 32772, "Remove All", "A", 2, 0},
    {0, 0, Kind::LargeButton, 32773, "Start Convert", "S", 3, 0},
    {0, 1, Kind::CheckBox, 32780, "Open Result", "E", -1, 0},
    {0, 1, Kind::ComboBox, 32779, "Output Path: ", "P", -1, 120},
    {0, 1, Kind::Edit, 32776, "", "", -1, 207},
    {0, 1, Kind::ComboBox, 32784, "Output Mode: ", "M", -1, 101},
    {0, 1, Kind::ComboBox, 32785, "Text Encoding: ", "T", -1, 100},
    {0, 1, Kind::ComboBox, 32786, "Page Zoom: ", "Z", -1, 115},
    {0, 1, Kind::ComboBox, 32781, "Image Format: ", "F", -1, 27},
    {0, 1, Kind::SpinEdit, 32782, "JPG Quality(%):", "Q", -1, 40},
    {0, 1, Kind::CheckBox, 32783, "JPG Gray Scale", "G", -1, 0},
    {0, 1, Kind::CheckBox, 32787, "Exact Look", "L", -1, 0},
    {1, 0, Kind::LargeButton, 32860, "Online Help", "O", 5, 0},
    {1, 0, Kind::LargeButton, 32861, "Support Email", "E", 6, 0},
    {1, 0, Kind::LargeButton, 32862, "Check Update", "C", 7, 0},
    {1, 0, Kind::LargeButton, 32863, "Homepage", "H", 8, 0},
    {1, 0, Kind::LargeButton, 57664, "About", "A", 9, 0},
};

// Texts are taken exactly as stored, so trailing spaces count.
QStringList itemsOf(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

TEST_F(ShellTest, RibbonHoldsTheElementsInOrder) {
    startWindow();
    const std::vector<RibbonElementInfo>& built = ribbon().elements();
    // Must stop the test on a mismatch: the loop runs over the built elements and would read past
    // the end of the table if there were more of them.
    ASSERT_EQ(built.size(), std::size(kElements));
    for (std::size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(i);
        const ExpectedElement& expected = kElements[i];
        EXPECT_EQ(built[i].category, expected.category);
        EXPECT_EQ(built[i].panel, expected.panel);
        EXPECT_EQ(built[i].def.kind, expected.kind);
        EXPECT_EQ(built[i].def.id, expected.id);
        EXPECT_EQ(built[i].def.label, QString::fromUtf8(expected.label));
        EXPECT_EQ(built[i].def.keyTip, QString::fromUtf8(expected.keyTip));
        EXPECT_EQ(built[i].def.image, expected.image);
        EXPECT_EQ(built[i].def.width, expected.width);
    }

    EXPECT_EQ(ribbon().tab(0)->text(), "Home");
    EXPECT_EQ(ribbon().tab(1)->text(), "Help");
    EXPECT_EQ(ribbon().categoryPage(0)->panels().size(), 2u);

    // The options store the chosen index, not the text, so the order of these lists is part of the
    // settings. If "png" moved away from index 2, a stored ImageFormat of 2 would mean another
    // format.
    EXPECT_EQ(itemsOf(control<QComboBox>(32779)),
              QStringList({"Save to Source Folder", "Specific Path"}));
    EXPECT_EQ(itemsOf(control<QComboBox>(32784)),
              QStringList({"Frame", "No Frame - Html by Page", "No Frame - Single Document"}));
    EXPECT_EQ(itemsOf(control<QComboBox>(32786)),
              QStringList({"200%", "150%", "100%", "90%", "80%", "70%", "60%", "50%"}));
    EXPECT_EQ(itemsOf(control<QComboBox>(32781)), QStringList({"bmp", "jpg", "png", "gif"}));
    const QStringList encodings = itemsOf(control<QComboBox>(32785));
    // Asserted, as index 17 is read below.
    ASSERT_EQ(encodings.size(), 18);
    EXPECT_EQ(encodings[0], "Latin1");
    // The space at the end belongs to the text.
    EXPECT_EQ(encodings[10], "ISO-8859-9 (Turkish) ");
    EXPECT_EQ(encodings[17], "Windows-1255 (Hebrew)");
    for (int id : {32779, 32781, 32784, 32785, 32786})
        EXPECT_FALSE(control<QComboBox>(id)->isEditable()) << id;
    // The user can't type a folder here; the text follows the output path choice and the picker.
    EXPECT_TRUE(control<QLineEdit>(32776)->isReadOnly());

    // The application menu: its items, then Exit at the bottom.
    std::vector<QString> entries;
    for (QAbstractButton* entry : ribbon().applicationMenu()->entries())
        entries.push_back(entry->text());
    EXPECT_EQ(entries, (std::vector<QString>{"Open PDF", "Start Convert", "About", "Exit"}));

    // The "Style" menu: 215 to 218, in order.
    QMenu* style = ribbon().tabRowMenu(105);
    ASSERT_NE(style, nullptr);
    QStringList styles;
    for (QAction* action : style->actions()) styles << action->text();
    // The "&" marks the access key and stays in text(). "Black" uses its L, since "Blue" has the
    // B.
    EXPECT_EQ(styles, QStringList({"&Blue Style", "B&lack Style", "&Silver Style", "&Aqua Style"}));
}

TEST_F(ShellTest, TooltipsAndStatusBarShowThePrompts) {
    startWindow();
    QWidget* remove = ribbon().control(32771);
    EXPECT_EQ(remove->toolTip(), "<b>Remove</b><br>Remove PDF File from List");
    // The bold title is "Zoom Rate" while the label is "Page Zoom: ", so the title can't be
    // derived from the label.
    EXPECT_EQ(ribbon().control(32786)->toolTip(),
              "<b>Zoom Rate</b><br>Set the Output File Zoom Rate");
    EXPECT_EQ(window->statusPanes().messageText(), "Ready");

    // Sent by hand, so the test doesn't depend on where the mouse pointer is. sendEvent handles
    // the event before it returns and doesn't take ownership, so an event on the stack will do.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(ribbon().control(32782), &enter);
    EXPECT_EQ(window->statusPanes().messageText(), "Set the Output JPG File Quality(1% - 100%)");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ribbon().control(32782), &leave);
    // Leaving has to bring the idle text back, or the last prompt would stay in the status bar.
    EXPECT_EQ(window->statusPanes().messageText(), "Ready");
    EXPECT_EQ(ribbon().control(32787)->toolTip(),
              "<b>Exact Look</b><br>Output Pages That Look like the PDF, Their Text Still "
              "Selectable");

    // The Style button's tooltip and description.
    QToolButton* style = ribbon().tabRowButton(105);
    EXPECT_EQ(style->toolTip(), "<b>Modify Visual Style</b><br>Choose one of themes");
}

TEST_F(ShellTest, WindowHasItsTitleMinimumSizeAndIcon) {
    startWindow();
    EXPECT_EQ(window->windowTitle(), "Vexo PDF to Html");
    EXPECT_EQ(window->minimumSize(), QSize(800, 600));
    EXPECT_FALSE(window->windowIcon().isNull());
    // Qt raises the request to the minimum size. The checks allow more, as a window system may
    // give a larger window.
    window->resize(300, 200);
    EXPECT_GE(window->width(), 800);
    EXPECT_GE(window->height(), 600);
    EXPECT_TRUE(window->acceptDrops());
}

// Both panels of "Home" whole, every control of theirs shown inside the page.
void expectBothHomePanelsWhole(RibbonBar& bar) {
    // The bar must be shown already: isVisible() is false for a widget while one of its parents is
    // hidden.
    RibbonCategoryPage* home = bar.categoryPage(0);
    for (int panel = 0; panel < 2; ++panel) {
        SCOPED_TRACE(panel);
        EXPECT_FALSE(home->isFolded(panel));
        QWidget* shown = home->panels()[static_cast<std::size_t>(panel)];
        EXPECT_TRUE(shown->isVisible());
        // right() is the last column inside the panel, left + width - 1. In a page 800 wide the
        // columns run from 0 to 799, so a panel ending at 799 just fits.
        EXPECT_LE(shown->geometry().right(), home->width() - 1);
    }
    // Both categories are in this list, but the controls of "Help" are hidden while "Home" is
    // open, so they are left out.
    for (const RibbonElementInfo& element : bar.elements()) {
        if (element.category == 0) {
            EXPECT_TRUE(element.control->isVisible()) << element.def.id;
        }
    }
}

// At the least width both panels of "Home" show whole in every look; and so they do with
// one more check box at the end of "Options" (in the column of "Exact Look", the last one
// added).
TEST_F(ShellTest, AtTheLeastWidthBothPanelsShowWholeInEveryLook) {
    startWindow();
    const MainRibbonLayout& layout = TheMainRibbonLayout();
    RibbonElementDef extra;
    extra.kind = RibbonElementKind::CheckBox;
    extra.id = 39999;
    extra.label = QStringLiteral("One More Option");
    // A copy, so the extra check box doesn't get into the layout that the window uses.
    std::vector<RibbonCategoryDef> atTheEnd = layout.categories;
    atTheEnd[0].panels[1].elements.push_back(extra);

    // Run in one window, one after the other, so each look is also measured after a change from
    // the one before.
    for (int look : {205, 206, 207, 208, 209, 210, 215, 216, 217, 218}) {
        SCOPED_TRACE(look);
        window->runCommand(look);
        window->resize(800, 600);
        QCoreApplication::processEvents();
        // In a wider window the panels would fit more easily and the check would prove nothing
        // about the least width.
        ASSERT_EQ(window->width(), 800);
        expectBothHomePanelsWhole(ribbon());
        for (const auto* categories : {&atTheEnd}) {
            // The window's bar is already built without the extra element, so a second one is
            // filled from the changed categories. It has no parent and goes away at the end of
            // each turn.
            RibbonBar longer;
            longer.setImages(RibbonImages());
            longer.setPanelImages(PanelImages());
            longer.setPrompts(layout.prompts);
            longer.setApplicationMenu(layout.applicationMenu);
            for (const RibbonCategoryDef& category : *categories) longer.addCategory(category);
            longer.addTabRowMenu(layout.styleMenu);
            // Takes the real ribbon's width, so the longer panel has to fit the same space. The
            // height comes from its own hint, asked for once everything has been added.
            longer.resize(ribbon().width(), longer.sizeHint().height());
            longer.show();
            QCoreApplication::processEvents();
            expectBothHomePanelsWhole(longer);
        }
    }
}

TEST_F(ShellTest, FoldedPanelsShowImagesOfTheirOwn) {
    startWindow();
    RibbonCategoryPage* home = ribbon().categoryPage(0);
    // Icons can't be compared directly, so both are drawn at the same size and compared as images.
    const QImage options = home->foldButton(1)->icon().pixmap(32).toImage();
    const QImage startConvert = RibbonImages()[3].pixmap(32).toImage();
    // An empty image would differ from the other one too, and the next check would then pass for
    // the wrong reason.
    EXPECT_FALSE(options.isNull());
    EXPECT_NE(options, startConvert);
    // The first panel's button is held against the image of "Open PDF", its first element.
    EXPECT_NE(home->foldButton(0)->icon().pixmap(32).toImage(),
              RibbonImages()[0].pixmap(32).toImage());
}

}  // namespace
}  // namespace vexo::shelltest
