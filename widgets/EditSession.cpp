// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/EditSession.h"

#include <QScopedValueRollback>
#include <QScrollBar>

#include "widgets/CXListCtrl.h"
#include "widgets/ListModel.h"

namespace vexo {

namespace {

// One commit at a time in the whole process: the hooks and signals of a commit may move
// the focus, which would ask for another.
bool commitInProgress = false;

}  // namespace

EditSession::EditSession(CXListCtrl& list) : list_(list) {}

EditSession::~EditSession() {
    // The list is going away and takes its editor with it; nothing may be asked meanwhile.
    if (editor_) {
        editor_->Retire();
    }
}

bool EditSession::Open(int row, int column) {
    const ListModel& model = list_.listModel();
    if (!model.isValidCell(row, column) || list_.columnWidth(column) < kMinColumnWidth) {
        return false;
    }
    if (editor_) {
        Commit();
    }
    if (!ensureRowVisible(row, column)) {
        return false;
    }
    scrollColumnIntoView(column);
    savedText_ = model.text(row, column);
    cancelled_ = false;
    row_ = row;
    column_ = column;
    // The viewport owns the editor; closeEditor hands it back with deleteLater.
    auto* editor = new CXEdit(savedText_, model.columnAlignment(column), list_.viewport());
    editor->setGeometry(editorRect(row, column));
    connect(editor, &CXEdit::commitRequested, this, &EditSession::Commit);
    connect(editor, &CXEdit::cancelRequested, this, &EditSession::Cancel);
    editor_ = editor;
    editor->Begin();
    if (beginHook_ && beginHook_(row, column, savedText_)) {
        closeEditor();
        return false;
    }
    return editor_ != nullptr;
}

bool EditSession::ensureRowVisible(int row, int column) {
    const auto rowShown = [this, row] {
        const int top = list_.rowViewportPosition(row);
        return top + list_.rowHeight(row) > 0 && top < list_.viewport()->height();
    };
    if (rowShown()) {
        return true;
    }
    // Only the vertical position changes here; the column is placed afterwards.
    QScrollBar* horizontal = list_.horizontalScrollBar();
    const int horizontalValue = horizontal->value();
    list_.scrollTo(list_.model()->index(row, column), QAbstractItemView::EnsureVisible);
    horizontal->setValue(horizontalValue);
    return rowShown();
}

void EditSession::scrollColumnIntoView(int column) {
    const int x = list_.columnViewportPosition(column);
    if (x < 0 || x > list_.viewport()->width()) {
        QScrollBar* horizontal = list_.horizontalScrollBar();
        horizontal->setValue(horizontal->value() + x);
    }
}

QRect EditSession::editorRect(int row, int column) const {
    const int left = list_.columnViewportPosition(column) + 2;
    const int top = list_.rowViewportPosition(row);
    const int bottom = top + list_.rowHeight(row) + 1;
    const int right = std::min(left + list_.columnWidth(column) - 4, list_.viewport()->width());
    return QRect(left, top, right - left, bottom - top);
}

void EditSession::Commit() {
    if (commitInProgress || cancelled_) {
        return;
    }
    QScopedValueRollback<bool> guard(commitInProgress, true);
    if (!editor_) {
        return;
    }
    const QString text = editor_->text();
    const bool accepted = endHook_ ? endHook_(row_, column_, text) : true;
    closeEditor();
    if (accepted) {
        list_.SetCellText(row_, column_, text);
    }
    list_.RedrawCell(row_, column_);
    emit editEnded(row_, column_);
}

void EditSession::Cancel() {
    if (!editor_) {
        return;
    }
    if (endHook_) {
        endHook_(row_, column_, std::nullopt);
    }
    closeEditor();
    list_.SetCellText(row_, column_, savedText_);
    list_.RedrawCell(row_, column_);
}

void EditSession::CancelEditLabel() {
    cancelled_ = true;
    Cancel();
}

void EditSession::closeEditor() {
    CXEdit* editor = editor_.data();
    editor_ = nullptr;
    if (editor == nullptr) {
        return;
    }
    editor->Retire();
    disconnect(editor, nullptr, this, nullptr);
    if (editor->hasFocus()) {
        list_.setFocus(Qt::OtherFocusReason);
    }
    editor->hide();
    // The editor may be the sender of the request being served.
    editor->deleteLater();
}

}  // namespace vexo
