// SPDX-License-Identifier: GPL-3.0-or-later
// In-place editing of one list cell at a time: opens a CXEdit over the cell, asks the
// parent's hooks, and commits or cancels the edit. At most one editor is open.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include "widgets/CXEdit.h"
#include "widgets/LabelEditHooks.h"

namespace vexo {

class CXListCtrl;

class EditSession : public QObject {
    Q_OBJECT

  public:
    // Columns narrower than this cannot be edited.
    static constexpr int kMinColumnWidth = 5;

    explicit EditSession(CXListCtrl& list);
    ~EditSession() override;

    void setBeginHook(BeginLabelEditHook hook) { beginHook_ = std::move(hook); }
    void setEndHook(EndLabelEditHook hook) { endHook_ = std::move(hook); }

    // Opens an editor on the cell; false when the cell cannot be edited or the begin hook
    // refused. An editor already open is committed first.
    bool Open(int row, int column);
    // Ends the edit, storing the text when the end hook accepts it, and reports editEnded.
    // Ignored while any commit is under way in the process, or after CancelEditLabel.
    void Commit();
    // Ends the edit and puts back the text from before it; no editEnded.
    void Cancel();
    // Cancels, and ignores any commit until the next edit opens.
    void CancelEditLabel();

    CXEdit* editControl() const { return editor_.data(); }
    int row() const { return row_; }
    int column() const { return column_; }

  signals:
    void editEnded(int row, int column);

  private:
    bool ensureRowVisible(int row, int column);
    void scrollColumnIntoView(int column);
    QRect editorRect(int row, int column) const;
    void closeEditor();

    CXListCtrl& list_;
    QPointer<CXEdit> editor_;
    int row_ = -1;
    int column_ = -1;
    QString savedText_;
    bool cancelled_ = false;
    BeginLabelEditHook beginHook_;
    EndLabelEditHook endHook_;
};

}  // namespace vexo
