// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer behaviour over button and check-box cells.
#include <QSignalSpy>
#include <QTest>

#include "ListWidgetFixture.h"
#include "widgets/ListModel.h"

namespace vexo::widgettest {
namespace {

TEST_F(ListWidgetTest, ButtonPressReleasedElsewhereSendsNothing) {
    addRows(3);
    list->selectRow(0);
    QSignalSpy buttons(list.get(), &CXListCtrl::buttonClicked);

    press(buttonCentre(2));
    move(cellCentre(2, kName));
    move(buttonCentre(2));  // back over the button: the press is already forgotten
    release(buttonCentre(2));
    EXPECT_EQ(buttons.count(), 0);
    EXPECT_EQ(list->GetSelectedRow(), 0);

    press(buttonCentre(2));
    release(cellCentre(1, kName));  // released without moving first
    release(buttonCentre(2));
    EXPECT_EQ(buttons.count(), 0);
    EXPECT_EQ(list->GetSelectedRow(), 0) << "the selection stays as it was";
}

TEST_F(ListWidgetTest, ButtonClickSignalsOnceThenSelectsTheRow) {
    addRows(3);
    list->selectRow(0);
    QSignalSpy buttons(list.get(), &CXListCtrl::buttonClicked);
    int selectedWhenSignalled = -2;
    QObject::connect(list.get(), &CXListCtrl::buttonClicked, list.get(),
                     [&](int, int, int) { selectedWhenSignalled = list->GetSelectedRow(); });

    move(buttonCentre(2));
    click(buttonCentre(2));
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons[0], (QVariantList{2, int(kResult), kListControlId}));
    EXPECT_EQ(selectedWhenSignalled, 0) << "the parent is told before the row is selected";
    EXPECT_EQ(list->GetSelectedRow(), 2);
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(ListWidgetTest, ButtonCellOutsideTheButtonActsAsPlainCell) {
    addRows(2);
    list->SetColumnWidth(kResult, 200);
    QSignalSpy buttons(list.get(), &CXListCtrl::buttonClicked);
    QSignalSpy clicks(list.get(), &CXListCtrl::listClicked);
    const QRect cell = list->GetCellRect(1, kResult);
    click(QPoint(cell.left() + 3, cell.center().y()));
    EXPECT_EQ(buttons.count(), 0);
    EXPECT_EQ(list->GetSelectedRow(), 1);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0], (QVariantList{1, int(kResult)}));
}

TEST_F(ListWidgetTest, CheckBoxClickTogglesThenSignals) {
    addRows(2);
    QSignalSpy checks(list.get(), &CXListCtrl::checkBoxClicked);
    QSignalSpy clicks(list.get(), &CXListCtrl::listClicked);
    int stateWhenSignalled = -1;
    QObject::connect(list.get(), &CXListCtrl::checkBoxClicked, list.get(),
                     [&](int row, int column, int) {
                         stateWhenSignalled = list->GetCellCheckState(row, column);
                     });

    click(boxCentre(1));
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks[0], (QVariantList{1, int(kCheck), kListControlId}));
    EXPECT_EQ(stateWhenSignalled, 1);
    EXPECT_EQ(list->GetSelectedRow(), 1) << "the list's own press handling selects the row";
    EXPECT_EQ(clicks.count(), 1) << "the click is passed on";

    click(boxCentre(1));
    EXPECT_EQ(list->GetCellCheckState(1, kCheck), 2);

    // Beside the box, or a press that leaves it, toggles nothing.
    const QRect cell = list->GetCellRect(1, kCheck);
    click(QPoint(cell.right() - 1, cell.center().y()));
    press(boxCentre(1));
    release(cellCentre(1, kName));
    EXPECT_EQ(list->GetCellCheckState(1, kCheck), 2);
    EXPECT_EQ(checks.count(), 2);
}

TEST_F(ListWidgetTest, HoverMarksTheWidgetUnderThePointer) {
    addRows(2);
    const CXButton* button = list->listModel().cell(1, kResult)->button.get();
    const CXCheckbox* box = list->listModel().cell(1, kCheck)->checkBox.get();
    move(buttonCentre(1));
    EXPECT_TRUE(button->hot());
    move(boxCentre(1));
    EXPECT_FALSE(button->hot());
    EXPECT_TRUE(box->hot());
    move(cellCentre(0, kName));
    EXPECT_FALSE(box->hot());
}

}  // namespace
}  // namespace vexo::widgettest
