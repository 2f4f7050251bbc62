// SPDX-License-Identifier: GPL-3.0-or-later
// The list's operations: answers for cells out of range, the header box kept in step with
// the row boxes, and cell tooltips.
#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <functional>

#include "ListWidgetFixture.h"
#include "widgets/CXHeaderCtrl.h"
#include "widgets/ListModel.h"

namespace vexo::widgettest {
namespace {

struct BadCellCase {
    const char* operation;
    std::function<QVariant(CXListCtrl&, int row, int column)> call;
    QVariant expected;
};

TEST_F(ListWidgetTest, OperationsOnCellsOutOfRangeChangeNothing) {
    addRows(2);
    const BadCellCase cases[] = {
        {"SetCellText", [](CXListCtrl& l, int r, int c) { return l.SetCellText(r, c, "x"); },
         false},
        {"SetCellToolTip", [](CXListCtrl& l, int r, int c) { return l.SetCellToolTip(r, c, "x"); },
         false},
        {"SetCellEditable", [](CXListCtrl& l, int r, int c) { return l.SetCellEditable(r, c); },
         false},
        {"AttachCheckBox", [](CXListCtrl& l, int r, int c) { return l.AttachCheckBox(r, c); },
         false},
        {"GetCellCheckState", [](CXListCtrl& l, int r, int c) { return l.GetCellCheckState(r, c); },
         0},
        {"AttachButton", [](CXListCtrl& l, int r, int c) { return l.AttachButton(r, c); }, false},
        {"SetButtonCaption",
         [](CXListCtrl& l, int r, int c) { return l.SetButtonCaption(r, c, "Open Result"); },
         false},
        {"GetButtonCaption", [](CXListCtrl& l, int r, int c) { return l.GetButtonCaption(r, c); },
         QString()},
        {"GetItemText", [](CXListCtrl& l, int r, int c) { return l.GetItemText(r, c); }, QString()},
        {"RedrawCell",
         [](CXListCtrl& l, int r, int c) {
             l.RedrawCell(r, c);
             return QVariant(true);
         },
         true},
    };
    const int rows = list->GetItemCount();
    const QPoint badCells[] = {{-1, kResult}, {rows, kResult}, {0, -1}, {0, kColumnCount}};
    for (const BadCellCase& test : cases) {
        for (const QPoint& cell : badCells) {
            SCOPED_TRACE(testing::Message()
                         << test.operation << " row " << cell.x() << " column " << cell.y());
            EXPECT_EQ(test.call(*list, cell.x(), cell.y()), test.expected);
        }
    }
    // The good rows are untouched.
    for (int row = 0; row < rows; ++row) {
        EXPECT_EQ(list->GetButtonCaption(row, kResult), "Convert");
        EXPECT_EQ(list->GetCellCheckState(row, kCheck), 2);
        EXPECT_EQ(list->GetItemText(row, kBegin), "1");
    }

    const int badColumns[] = {-1, kColumnCount};
    for (int column : badColumns) {
        SCOPED_TRACE(column);
        EXPECT_EQ(list->CountCheckedRows(column), 0);
        EXPECT_FALSE(list->AddHeaderCheckBox(column, 1));
        EXPECT_EQ(list->GetHeaderCheckState(column), 0);
        EXPECT_FALSE(list->SetHeaderCheckState(column, 2));
        EXPECT_EQ(list->GetColumnWidth(column), 0);
    }
    EXPECT_EQ(list->InsertRow(-1, "x", Qt::black, Qt::white), -1);
    EXPECT_FALSE(list->RemoveRow(-1));
    EXPECT_FALSE(list->RemoveRow(rows));
    EXPECT_EQ(list->GetItemCount(), rows);
}

TEST_F(ListWidgetTest, CellOperationsOnGoodCells) {
    addRows(2);
    EXPECT_EQ(list->GetItemText(1, kName), "file1.pdf");
    EXPECT_EQ(list->GetButtonCaption(1, kResult), "Convert");
    EXPECT_TRUE(list->SetButtonCaption(1, kResult, "Open Result"));
    EXPECT_EQ(list->GetButtonCaption(1, kResult), "Open Result");
    EXPECT_FALSE(list->SetButtonCaption(1, kName, "Open Result")) << "no button there";
    EXPECT_EQ(list->GetCellCheckState(1, kName), 0);
    EXPECT_EQ(list->GetSelectedRow(), -1);

    // Rows inserted in the middle carry their own records.
    EXPECT_EQ(list->InsertRow(1, "middle", Qt::red, Qt::yellow), 1);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetCellCheckState(1, kCheck), 0);
    EXPECT_EQ(list->GetButtonCaption(2, kResult), "Open Result");
    EXPECT_EQ(list->listModel().cell(1, 0)->textColor, QColor(Qt::red));
    EXPECT_EQ(list->listModel().cell(1, 0)->backgroundColor, QColor(Qt::yellow));
    EXPECT_FALSE(list->listModel().cell(1, 1)->backgroundColor.has_value())
        << "the other cells follow the list's colours";

    EXPECT_TRUE(list->RemoveRow(1));
    EXPECT_EQ(list->GetButtonCaption(1, kResult), "Open Result");

    // Checked boxes are counted once however they come and go.
    EXPECT_TRUE(list->AttachCheckBox(0, kCheck));
    EXPECT_TRUE(list->AttachCheckBox(0, kName));
    EXPECT_EQ(list->CountCheckedRows(kCheck), 2);
    EXPECT_EQ(list->CountCheckedRows(kName), 1);
    list->RemoveRow(0);
    EXPECT_EQ(list->CountCheckedRows(kCheck), 1);
    EXPECT_EQ(list->CountCheckedRows(kName), 0);
    list->RemoveAllRows();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->CountCheckedRows(kCheck), 0);
}

TEST_F(ListWidgetTest, HeaderBoxFollowsTheRowBoxes) {
    QSignalSpy checks(list.get(), &CXListCtrl::checkBoxClicked);
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1);

    addRows(3);
    EXPECT_EQ(list->GetCellCheckState(2, kCheck), 2) << "a new row's box is checked";
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 2) << "every row checked";

    click(boxCentre(1));
    EXPECT_EQ(list->GetCellCheckState(1, kCheck), 1);
    EXPECT_EQ(list->CountCheckedRows(kCheck), 2);
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1);

    addRow("fourth.pdf");
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1) << "another row is still unchecked";

    // Removing the unchecked row leaves the header as it was until the next change.
    list->RemoveRow(1);
    EXPECT_EQ(list->CountCheckedRows(kCheck), 3);
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1);
    addRow("fifth.pdf");
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 2);
    EXPECT_EQ(checks.count(), 1);
}

TEST_F(ListWidgetTest, EmptiedListHasItsHeaderBoxUnticked) {
    // By removing every row at once, and by removing the last row.
    for (bool allAtOnce : {true, false}) {
        SCOPED_TRACE(allAtOnce);
        addRows(2);
        ASSERT_EQ(list->GetHeaderCheckState(kCheck), 2);
        if (allAtOnce) {
            list->RemoveAllRows();
        } else {
            list->RemoveRow(1);
            EXPECT_EQ(list->GetHeaderCheckState(kCheck), 2) << "a checked row is left";
            list->RemoveRow(0);
        }
        EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1);
        EXPECT_EQ(list->GetHeaderCtrl()->checkBox(kCheck)->state(), 1);
        EXPECT_EQ(list->GetHeaderCheckState(kName), 0) << "a column without a box keeps none";
    }
}

TEST_F(ListWidgetTest, HeaderBoxSetsAndClearsAllRows) {
    addRows(3);
    click(boxCentre(0));
    ASSERT_EQ(list->CountCheckedRows(kCheck), 2);
    ASSERT_EQ(list->GetHeaderCheckState(kCheck), 1);

    QSignalSpy checks(list.get(), &CXListCtrl::checkBoxClicked);
    int checkedWhenSignalled = -1;
    QObject::connect(list.get(), &CXListCtrl::checkBoxClicked, list.get(),
                     [&](int, int, int) { checkedWhenSignalled = list->CountCheckedRows(kCheck); });

    clickHeaderBox();
    EXPECT_EQ(list->CountCheckedRows(kCheck), 3);
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 2);
    EXPECT_EQ(list->GetHeaderCtrl()->checkBox(kCheck)->state(), 2);
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks[0], (QVariantList{-1, int(kCheck), kListControlId}));
    EXPECT_EQ(checkedWhenSignalled, 2) << "the parent hears of it before the rows change";

    clickHeaderBox();
    EXPECT_EQ(list->CountCheckedRows(kCheck), 0);
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1);
    EXPECT_EQ(list->GetHeaderCtrl()->checkBox(kCheck)->state(), 1);
}

TEST_F(ListWidgetTest, HeaderBoxWithoutRowsOnlyTogglesItself) {
    QSignalSpy checks(list.get(), &CXListCtrl::checkBoxClicked);
    clickHeaderBox();
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 2);
    clickHeaderBox();
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1);
    EXPECT_EQ(checks.count(), 2);
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(ListWidgetTest, HeaderPressReleasedOffTheBoxTogglesNothing) {
    QWidget* header = list->GetHeaderCtrl()->viewport();
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, headerBoxCentre());
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    // A later release over the box without a press of its own does nothing either.
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, headerBoxCentre());
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1);
}

// The tooltip on show now as plain text, without the line breaks it was laid out in; empty
// when none shows.
QString shownToolTip() {
    if (!QToolTip::isVisible()) {
        return {};
    }
    QTextDocument document;
    document.setHtml(QToolTip::text());
    return document.toPlainText().remove(QLatin1Char('\n'));
}

QWidget* toolTipWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

TEST_F(ListWidgetTest, TooltipsShowTheWholeTextAndNothingForSpaces) {
    addRows(2);
    const QPoint at = cellCentre(1, kName);
    const int toolId = list->OnToolHitTest(at);
    EXPECT_EQ(toolId, 1 * 1000 + kName + 1);
    EXPECT_EQ(
        list->OnToolHitTest(QPoint(list->viewport()->width() - 2, list->viewport()->height() - 2)),
        -1)
        << "below the rows";

    struct Case {
        const char* name;
        QString text;
        bool shown;
    };
    const Case cases[] = {
        {"empty", QString(), false},
        {"one space", QStringLiteral(" "), false},
        {"spaces and a tab", QStringLiteral("   \t "), false},
        {"100 characters", QString(100, QLatin1Char('n')), true},
        {"a name wider than the screen", QString(296, QLatin1Char('w')) + ".pdf", true},
        {"markup and double spaces", QStringLiteral("<b>bold</b>  &amp; <i>x.pdf"), true},
        {"words over several lines",
         QStringLiteral("a long file name with many words in it ").repeated(8) + ".pdf", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        list->SetCellToolTip(1, kName, test.text);
        EXPECT_EQ(list->GetToolTipText(toolId), test.shown ? test.text : QString());
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible(), test.shown);
        if (!test.shown) {
            continue;
        }
        EXPECT_EQ(shownToolTip(), test.text);
        const QWidget* tip = toolTipWindow();
        ASSERT_NE(tip, nullptr);
        const QRect screen = list->screen()->availableGeometry();
        EXPECT_LE(tip->width(), screen.width()) << "every line fits on the screen";
    }
}

}  // namespace
}  // namespace vexo::widgettest
