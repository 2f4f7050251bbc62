// SPDX-License-Identifier: GPL-3.0-or-later
// In-place editing of the "Begin Page" and "End Page" cells.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "ListWidgetFixture.h"
#include "widgets/CXEdit.h"
#include "widgets/CXHeaderCtrl.h"

namespace vexo::widgettest {
namespace {

// Records what the parent is asked, and answers as told.
struct EditParent {
    bool vetoBegin = false;
    bool acceptEnd = true;
    std::vector<QString> begun;
    std::vector<std::optional<QString>> ended;
};

class ListEditTest : public ListWidgetTest {
  protected:
    void SetUp() override {
        ListWidgetTest::SetUp();
        addRows(3);
        list->SetBeginLabelEditHook([this](int, int, const QString& text) {
            parent.begun.push_back(text);
            return parent.vetoBegin;
        });
        list->SetEndLabelEditHook([this](int, int, const std::optional<QString>& text) {
            parent.ended.push_back(text);
            return parent.acceptEnd;
        });
        edits = std::make_unique<QSignalSpy>(list.get(), &CXListCtrl::editEnded);
    }

    CXEdit* openEditor(int row, int column) {
        press(cellCentre(row, column));
        release(cellCentre(row, column));
        return list->GetEditControl();
    }

    static void type(CXEdit* editor, const QString& text) { QTest::keyClicks(editor, text); }

    EditParent parent;
    std::unique_ptr<QSignalSpy> edits;
};

TEST_F(ListEditTest, PressOpensAnEditorOverTheCellWithItsTextSelected) {
    CXEdit* editor = openEditor(1, kEnd);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "12");
    EXPECT_EQ(editor->selectedText(), "12");
    EXPECT_TRUE(editor->hasFocus());
    const QRect cell = list->GetCellRect(1, kEnd);
    const QRect rect = editor->geometry();
    EXPECT_EQ(rect.left(), cell.left() + 2);
    EXPECT_EQ(rect.top(), cell.top());
    EXPECT_EQ(rect.width(), list->columnWidth(kEnd) - 4);
    EXPECT_EQ(rect.height(), list->rowHeight(1) + 1);
    EXPECT_EQ(parent.begun, std::vector<QString>{"12"});
}

TEST_F(ListEditTest, EnterCommitsAndEscapeRestores) {
    CXEdit* editor = openEditor(0, kBegin);
    ASSERT_NE(editor, nullptr);
    type(editor, "7");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(list->GetEditControl(), nullptr);
    EXPECT_EQ(list->GetItemText(0, kBegin), "1");
    EXPECT_EQ(edits->count(), 0) << "a cancel never reports an edit end";
    ASSERT_EQ(parent.ended.size(), 1u);
    EXPECT_FALSE(parent.ended[0].has_value());

    editor = openEditor(0, kBegin);
    ASSERT_NE(editor, nullptr);
    type(editor, "5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(list->GetEditControl(), nullptr);
    EXPECT_EQ(list->GetItemText(0, kBegin), "5");
    ASSERT_EQ(edits->count(), 1);
    EXPECT_EQ(edits->at(0), (QVariantList{0, int(kBegin), kListControlId}));
    EXPECT_EQ(parent.ended.back(), std::optional<QString>("5"));
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(ListEditTest, PressOnAnotherEditableCellCommitsTheFirstAndOpensTheSecond) {
    CXEdit* first = openEditor(0, kBegin);
    ASSERT_NE(first, nullptr);
    type(first, "3");
    CXEdit* second = openEditor(2, kEnd);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(list->GetItemText(0, kBegin), "3");
    ASSERT_EQ(edits->count(), 1);
    EXPECT_EQ(edits->at(0), (QVariantList{0, int(kBegin), kListControlId}));
    EXPECT_EQ(second->text(), "12");
    const QList<CXEdit*> editors = list->findChildren<CXEdit*>();
    EXPECT_EQ(std::count_if(editors.begin(), editors.end(),
                            [](const CXEdit* editor) { return editor->isVisible(); }),
              1)
        << "one editor shows";
}

TEST_F(ListEditTest, OtherWaysOfLeavingTheEditorCommit) {
    struct Case {
        const char* how;
        std::function<void(CXEdit*)> leave;
    };
    const Case cases[] = {
        {"focus loss", [](CXEdit* editor) { editor->clearFocus(); }},
        {"wheel",
         [this](CXEdit*) {
             const QPointF at(50, 50);
             QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(list->viewport(), &wheel);
         }},
        {"press on a plain cell", [this](CXEdit*) { click(cellCentre(1, kName)); }},
        {"press on the header",
         [this](CXEdit*) {
             QTest::mouseClick(list->GetHeaderCtrl()->viewport(), Qt::LeftButton, Qt::NoModifier,
                               QPoint(100, 5));
         }},
    };
    int expectedEdits = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        CXEdit* editor = openEditor(1, kBegin);
        ASSERT_NE(editor, nullptr);
        type(editor, test.how);
        test.leave(editor);
        EXPECT_EQ(list->GetEditControl(), nullptr);
        EXPECT_EQ(list->GetItemText(1, kBegin), test.how);
        EXPECT_EQ(edits->count(), ++expectedEdits);
    }
}

TEST_F(ListEditTest, RefusedTextStillEndsTheEdit) {
    parent.acceptEnd = false;
    CXEdit* editor = openEditor(1, kBegin);
    ASSERT_NE(editor, nullptr);
    type(editor, "9");
    QTest::keyClick(editor, Qt::Key_Enter);
    EXPECT_EQ(list->GetItemText(1, kBegin), "1");
    EXPECT_EQ(edits->count(), 1);
    EXPECT_EQ(parent.ended.back(), std::optional<QString>("9"));
}

TEST_F(ListEditTest, VetoedBeginOpensNoEditor) {
    parent.vetoBegin = true;
    EXPECT_EQ(openEditor(1, kBegin), nullptr);
    EXPECT_EQ(parent.begun.size(), 1u);
    EXPECT_TRUE(parent.ended.empty());
    EXPECT_EQ(edits->count(), 0);
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(ListEditTest, CancelEditLabelRestoresAndBlocksCommit) {
    CXEdit* editor = openEditor(2, kEnd);
    ASSERT_NE(editor, nullptr);
    type(editor, "40");
    list->CancelEditLabel();
    EXPECT_EQ(list->GetEditControl(), nullptr);
    EXPECT_EQ(list->GetItemText(2, kEnd), "12");
    EXPECT_EQ(edits->count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(edits->count(), 0) << "the closed editor's focus loss commits nothing";
    EXPECT_EQ(list->GetEditControl(), nullptr);
}

TEST_F(ListEditTest, RemovingRowsCommitsAnOpenEditIntoItsOwnRow) {
    CXEdit* editor = openEditor(2, kEnd);
    ASSERT_NE(editor, nullptr);
    type(editor, "8");
    list->RemoveRow(0);
    EXPECT_EQ(list->GetEditControl(), nullptr);
    EXPECT_EQ(list->GetItemText(1, kEnd), "8");
    EXPECT_EQ(list->GetItemText(0, kEnd), "12");
    EXPECT_EQ(edits->count(), 1);
}

TEST_F(ListEditTest, NarrowColumnsAreNotEdited) {
    list->SetColumnWidth(kBegin, 4);
    EXPECT_EQ(openEditor(1, kBegin), nullptr);
    EXPECT_TRUE(parent.begun.empty());
}

}  // namespace
}  // namespace vexo::widgettest
