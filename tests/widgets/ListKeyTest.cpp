// SPDX-License-Identifier: GPL-3.0-or-later
// Keys in the list: Space works the focused row's check box as a click does, and the other
// keys keep the list's type-ahead search.
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "ListWidgetFixture.h"

namespace vexo::widgettest {
namespace {

class ListKeyTest : public ListWidgetTest {
  protected:
    void SetUp() override {
        ListWidgetTest::SetUp();
        for (const char* name : {"alpha.pdf", "beta.pdf", "gamma.pdf"}) {
            addRow(QString::fromLatin1(name));
        }
        checks = std::make_unique<QSignalSpy>(list.get(), &CXListCtrl::checkBoxClicked);
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list.get(), key, modifiers);
    }

    std::unique_ptr<QSignalSpy> checks;
};

TEST_F(ListKeyTest, SpaceTogglesTheFocusedRowsBoxAsAClickDoes) {
    click(cellCentre(1, kName));
    key(Qt::Key_Space);
    EXPECT_EQ(list->GetCellCheckState(1, kCheck), 1);
    ASSERT_EQ(checks->count(), 1);
    EXPECT_EQ(checks->at(0), (QVariantList{1, int(kCheck), kListControlId}));
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 1) << "the header box follows";
    EXPECT_EQ(list->GetSelectedRow(), 1) << "the selection stays";
    EXPECT_EQ(list->GetCellCheckState(0, kCheck), 2);
    EXPECT_EQ(list->GetCellCheckState(2, kCheck), 2);

    key(Qt::Key_Space);
    EXPECT_EQ(list->GetCellCheckState(1, kCheck), 2);
    EXPECT_EQ(list->GetHeaderCheckState(kCheck), 2);

    // A row focused by a click on its box, and by the arrow keys.
    click(boxCentre(0));
    ASSERT_EQ(list->GetCellCheckState(0, kCheck), 1);
    key(Qt::Key_Space);
    EXPECT_EQ(list->GetCellCheckState(0, kCheck), 2);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(list->GetCellCheckState(1, kCheck), 1);
    EXPECT_EQ(checks->count(), 5);
}

TEST_F(ListKeyTest, AHeldSpaceTogglesOnceAndCommandKeysLeaveTheBox) {
    click(cellCentre(2, kName));
    key(Qt::Key_Space);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(list.get(), &repeat);
    QApplication::sendEvent(list.get(), &repeat);
    EXPECT_EQ(list->GetCellCheckState(2, kCheck), 1);
    key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(list->GetCellCheckState(2, kCheck), 1);
    EXPECT_EQ(checks->count(), 1);
}

TEST_F(ListKeyTest, LettersStillSearchTheRowsByTheirText) {
    click(cellCentre(0, kName));
    key(Qt::Key_G);
    EXPECT_EQ(list->GetSelectedRow(), 2);
    key(Qt::Key_Space);
    EXPECT_EQ(list->GetCellCheckState(2, kCheck), 1) << "the row found is the focused row";
    EXPECT_EQ(list->GetSelectedRow(), 2);
    EXPECT_EQ(list->GetCellCheckState(0, kCheck), 2);
}

}  // namespace
}  // namespace vexo::widgettest
