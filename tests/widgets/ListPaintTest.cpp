// SPDX-License-Identifier: GPL-3.0-or-later
// What the list paints, read back from grabbed images: the classic check box and tick, the
// button's place and width, the empty-list text, and colours across a change of look.
#include <QApplication>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <functional>

#include "ListWidgetFixture.h"
#include "widgets/CXCheckbox.h"

namespace vexo::widgettest {
namespace {

const QColor kBoxFrame(51, 102, 153);
const QColor kTick(51, 153, 51);

// Runs a test body under one Qt style, going back to Fusion afterwards.
class StyleScope {
  public:
    explicit StyleScope(const char* style) {
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(style)));
    }
    ~StyleScope() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
};

QColor pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

TEST_F(ListWidgetTest, ClassicCheckBoxIsAFramedBoxWithASevenStrokeTick) {
    StyleScope style("Windows");
    addRows(2);
    list->SetColumnWidth(kCheck, 60);
    list->RedrawCell(1, kCheck);
    // Row 1 unchecked, row 0 checked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, boxCentre(1));
    ASSERT_EQ(list->GetCellCheckState(1, kCheck), 1);
    list->clearSelection();
    const QImage image = grabRows();

    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QRect cell = list->GetCellRect(row, kCheck);
        const QRect box(cell.left() + 5, cell.top() + (cell.height() - 13) / 2, 13, 13);
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(pixel(image, box.left() + i, box.top()), kBoxFrame);
            EXPECT_EQ(pixel(image, box.left() + i, box.bottom()), kBoxFrame);
            EXPECT_EQ(pixel(image, box.left(), box.top() + i), kBoxFrame);
            EXPECT_EQ(pixel(image, box.right(), box.top() + i), kBoxFrame);
        }
        EXPECT_NE(pixel(image, box.left() - 1, box.center().y()), kBoxFrame);
        EXPECT_NE(pixel(image, box.right() + 1, box.center().y()), kBoxFrame);

        int tickPixels = 0;
        for (int y = box.top() + 1; y < box.bottom(); ++y) {
            for (int x = box.left() + 1; x < box.right(); ++x) {
                tickPixels += pixel(image, x, y) == kTick ? 1 : 0;
            }
        }
        const bool checked = row == 0;
        EXPECT_EQ(tickPixels, checked ? 21 : 0);
        if (checked) {
            const QPoint strokeTops[] = {{9, 3}, {8, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 6}, {3, 5}};
            for (const QPoint& top : strokeTops) {
                for (int dy = 0; dy < 3; ++dy) {
                    EXPECT_EQ(pixel(image, box.left() + top.x(), box.top() + top.y() + dy), kTick)
                        << "stroke at x " << top.x();
                }
            }
        }
    }
}

// How a look draws the button, for finding it on an image.
struct ButtonLook {
    const char* style;
    int tolerance;  // themed frames may be inset by a pixel
};

struct Extent {
    int left = -1;
    int right = -1;  // last pixel
};

// The horizontal extent of the button of a "Result" cell, found on one image row from
// `overhang` pixels left of the cell to as many right of it (negative: inside the cell):
// classic, the raised frame's dark bottom edge; themed, anything off the background across
// the middle of the row.
Extent buttonExtent(const CXListCtrl& list, const QImage& image, int row, bool classic,
                    int overhang) {
    const QRect cell = list.GetCellRect(row, kResult);
    const int y = classic ? cell.bottom() : cell.center().y();
    const QRgb background = list.palette().color(QPalette::Base).rgb();
    const QRgb frame = list.palette().color(QPalette::Shadow).rgb();
    Extent extent;
    for (int x = cell.left() - overhang; x <= cell.right() + overhang; ++x) {
        const QRgb colour = image.pixel(x, y);
        if (classic ? colour == frame : colour != background) {
            extent.left = extent.left < 0 ? x : extent.left;
            extent.right = x;
        }
    }
    return extent;
}

// The columns inside the button (frame left out) that hold dark caption pixels.
Extent captionInk(const CXListCtrl& list, const QImage& image, int row, const Extent& button) {
    const QRect cell = list.GetCellRect(row, kResult);
    Extent ink;
    for (int x = button.left + 3; x <= button.right - 3; ++x) {
        for (int y = cell.top() + 3; y <= cell.bottom() - 3; ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink.left = ink.left < 0 ? x : ink.left;
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

TEST_F(ListWidgetTest, ButtonStaysEightyPixelsAndCentredInANarrowColumn) {
    const ButtonLook looks[] = {{"Windows", 0}, {"Fusion", 1}};
    for (const ButtonLook& look : looks) {
        SCOPED_TRACE(look.style);
        StyleScope style(look.style);
        list->RemoveAllRows();
        list->SetColumnWidth(kResult, 50);
        addRows(1);
        const QRect cell = list->GetCellRect(0, kResult);
        const int expectedLeft = cell.left() + (cell.width() - 80) / 2;
        const int expectedRight = expectedLeft + 79;
        const Extent button = buttonExtent(*list, grabRows(), 0, look.tolerance == 0, 25);
        EXPECT_NEAR(button.left, expectedLeft, look.tolerance);
        EXPECT_NEAR(button.right, expectedRight, look.tolerance);
        EXPECT_LT(button.left, cell.left()) << "overhangs the cell on the left";
        EXPECT_GT(button.right, cell.right()) << "and on the right";
    }
}

TEST_F(ListWidgetTest, ButtonIsAsWideAsItsCaptionNeedsInTheListFont) {
    struct Case {
        const char* style;
        int pointSize;
        const char* caption;
        bool widerThanEighty;
    };
    const Case cases[] = {
        {"Windows", 8, "Convert", false},     {"Windows", 8, "Open Result", false},
        {"Windows", 11, "Open Result", true}, {"Fusion", 11, "Open Result", true},
        {"Fusion", 14, "Convert", true},
    };
    list->SetColumnWidth(kName, 60);  // room for a wide "Result" column in view
    list->SetColumnWidth(kResult, 180);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << test.style << " " << test.pointSize << " pt " << test.caption);
        StyleScope style(test.style);
        QFont font = list->font();
        font.setPointSize(test.pointSize);
        list->setFont(font);
        list->RemoveAllRows();
        addRows(2);
        list->SetButtonCaption(1, kResult, QString::fromLatin1(test.caption));
        const QImage image = grabRows();
        const bool classic = std::string(test.style) == "Windows";
        const Extent button = buttonExtent(*list, image, 1, classic, -1);
        const int width = button.right - button.left + 1;
        if (test.widerThanEighty) {
            EXPECT_GT(width, 81);
        } else {
            EXPECT_NEAR(width, 80, classic ? 0 : 2);
        }
        const QRect cell = list->GetCellRect(1, kResult);
        EXPECT_NEAR(button.left - cell.left(), cell.right() - button.right, 2) << "centred";

        // The whole caption shows: its ink is as wide as the text, with room to the frame.
        const Extent ink = captionInk(*list, image, 1, button);
        const QFontMetrics metrics(list->font());
        const int textWidth = metrics.tightBoundingRect(QString::fromLatin1(test.caption)).width();
        EXPECT_GE(ink.right - ink.left + 1, textWidth - 3);
        EXPECT_GT(ink.left, button.left + 3);
        EXPECT_LT(ink.right, button.right - 3);
        // A hit anywhere on the drawn button clicks it.
        QSignalSpy buttons(list.get(), &CXListCtrl::buttonClicked);
        click(QPoint(button.left + 1, cell.center().y()));
        click(QPoint(button.right - 1, cell.center().y()));
        EXPECT_EQ(buttons.count(), 2);
    }
    list->setFont(QFont());
}

TEST_F(ListWidgetTest, SelectedRowIsHighlightedWithFocusAndGreyWithout) {
    addRows(2);
    list->selectRow(1);
    struct Case {
        bool focus;
        QPalette::ColorRole background;
    };
    const Case cases[] = {{true, QPalette::Highlight}, {false, QPalette::Button}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.focus);
        if (test.focus) {
            list->setFocus();
        } else {
            list->clearFocus();
        }
        const QImage image = grabRows();
        for (int column : {int(kCheck), int(kName), int(kResult)}) {
            const QPoint inside = list->GetCellRect(1, column).topLeft() + QPoint(1, 1);
            EXPECT_EQ(image.pixel(inside), list->palette().color(test.background).rgb())
                << "column " << column;
        }
        const QPoint unselected = list->GetCellRect(0, kName).topLeft() + QPoint(1, 1);
        EXPECT_EQ(image.pixel(unselected), list->palette().color(QPalette::Base).rgb());
    }
}

struct EmptyTextCase {
    const char* name;
    QString text;
    QColor expectedColour;
};

TEST_F(ListWidgetTest, EmptyListShowsItsTextCentredTenPixelsBelowTheHeader) {
    const QColor windowText(0, 0, 200);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, windowText);
    list->setPalette(palette);
    const EmptyTextCase cases[] = {
        {"set text", QStringLiteral("Please Add PDF Files to Convert."), Qt::black},
        {"stock text", QString(), windowText},
    };
    for (const EmptyTextCase& test : cases) {
        SCOPED_TRACE(test.name);
        list->SetEmptyText(test.text);
        list->SetEmptyTextColor(Qt::black);
        const QImage image = grabRows();
        QRect ink;
        bool expectedColourSeen = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = pixel(image, x, y);
                if (colour != Qt::white) {
                    ink |= QRect(x, y, 1, 1);
                    expectedColourSeen |= colour == test.expectedColour;
                }
            }
        }
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(expectedColourSeen);
        EXPECT_GE(ink.top(), 10);
        EXPECT_LE(ink.top(), 10 + 6);
        EXPECT_NEAR(ink.center().x(), image.width() / 2, 3);
        EXPECT_LT(ink.height(), 3 * list->fontMetrics().height()) << "one line";
    }
    addRows(1);
    list->RemoveAllRows();
    EXPECT_NE(grabRows().pixel(grabRows().width() / 2, 14), QColor(Qt::white).rgb())
        << "shown again once the rows are gone";
}

// Sets the application's palette, as a change of look does, for one scope.
class PaletteScope {
  public:
    explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();  // widgets hear of it through posted events
    }
    ~PaletteScope() {
        QApplication::setPalette(saved_);
        QCoreApplication::processEvents();
    }

  private:
    QPalette saved_;
};

// Whether any pixel of `area` is the colour asked for by `test`.
bool anyPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(pixel(image, x, y))) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ListWidgetTest, CheckBoxFramesShowOnDarkRows) {
    addRows(2);
    click(boxCentre(1));
    list->clearSelection();
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(232, 232, 232));
    const PaletteScope scope(dark);
    const QImage image = grabRows();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        QRect box(0, 0, CXCheckbox::kBoxSize, CXCheckbox::kBoxSize);
        box.moveCenter(boxCentre(row));
        // Every pixel along the frame stands out from the row around it.
        const int background = pixel(image, box.left() - 3, box.center().y()).lightness();
        for (int i = 1; i < box.width() - 1; ++i) {
            for (const QPoint& edge : {QPoint(box.left() + i, box.top()),
                                       QPoint(box.left() + i, box.bottom()),
                                       QPoint(box.left(), box.top() + i),
                                       QPoint(box.right(), box.top() + i)})
                EXPECT_GE(pixel(image, edge.x(), edge.y()).lightness(), background + 60)
                    << edge.x() << "," << edge.y();
        }
    }
}

TEST_F(ListWidgetTest, DefaultColoursFollowAChangeOfLookAndSetOnesStay) {
    // Empty list first, its text in the default black as the file list sets it.
    list->SetEmptyText(QStringLiteral("Please Add PDF Files to Convert."));
    list->SetEmptyTextColor(QColor(0, 0, 0));
    addRows(2);  // in the list's colours, passed as the file list passes them
    ASSERT_EQ(list->InsertRow(2, QStringLiteral("Set"), Qt::red, Qt::yellow), 2);
    list->clearSelection();

    const QColor darkBase(30, 30, 30);
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Base, darkBase);
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    const PaletteScope scope(dark);
    const auto light = [](QColor colour) { return qGray(colour.rgb()) > 180; };
    const auto red = [](QColor colour) {
        return colour.red() > 180 && colour.green() < 80 && colour.blue() < 80;
    };

    QImage image = grabRows();
    for (int column : {int(kCheck), int(kName), int(kResult)}) {
        const QPoint inside = list->GetCellRect(0, column).topLeft() + QPoint(1, 1);
        EXPECT_EQ(pixel(image, inside.x(), inside.y()), darkBase) << "column " << column;
    }
    const QRect name = list->GetCellRect(1, kName);
    EXPECT_TRUE(anyPixel(image, name, light)) << "the name in the new text colour";
    const QRect set = list->GetCellRect(2, kCheck);
    EXPECT_EQ(pixel(image, set.left() + 1, set.top() + 1), QColor(Qt::yellow));
    EXPECT_TRUE(anyPixel(image, set, red)) << "a set text colour stays";
    EXPECT_EQ(pixel(image, list->GetCellRect(2, kName).left() + 1, set.top() + 1), darkBase);
    EXPECT_EQ(pixel(image, 2, image.height() - 2), darkBase) << "below the rows";

    list->RemoveAllRows();
    image = grabRows();
    EXPECT_EQ(pixel(image, 2, image.height() - 2), darkBase) << "the empty list";
    const QRect textBand(0, 10, image.width(), 3 * list->fontMetrics().height());
    EXPECT_TRUE(anyPixel(image, textBand, light)) << "its text in the new text colour";

    list->SetEmptyTextColor(Qt::red);
    EXPECT_TRUE(anyPixel(grabRows(), textBand, red)) << "a set empty-text colour stays";
}

}  // namespace
}  // namespace vexo::widgettest
