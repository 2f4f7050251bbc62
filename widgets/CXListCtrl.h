// SPDX-License-Identifier: GPL-3.0-or-later
// The file-list widget: a report list with full-row single selection and grid lines whose
// cells can carry a check box, a push button, or be edited in place, each cell in its own
// colours, with per-cell tooltips, a message while the list is empty, and a header box per
// column that sets or clears all row boxes of the column. Space toggles the focused row's
// box as a click on it does; other keys search the rows by their text (type-ahead).
//
// Rows, columns and cells are addressed by zero-based indexes; every operation checks them
// and, for one out of range, does nothing and answers 0, false, -1 or an empty text.
// Clicks and edits are reported with the signals below; the parent answers the edit
// questions through the label-edit hooks.
#pragma once

#include <QColor>
#include <QTableView>
#include <memory>
#include <optional>

#include "widgets/LabelEditHooks.h"

namespace vexo {

class CXEdit;
class CXHeaderCtrl;
class CXControl;
class EditSession;
class ListModel;

class CXListCtrl : public QTableView {
    Q_OBJECT

  public:
    // Tooltip ids are row x kToolIdRowFactor + column + 1.
    static constexpr int kToolIdRowFactor = 1000;
    // Gap between the header and the empty-list text.
    static constexpr int kEmptyTextGap = 10;

    explicit CXListCtrl(QWidget* parent = nullptr);
    ~CXListCtrl() override;

    // ---- The list's own operations: columns, texts, sizes.

    // Inserts a column before the first row is added. `headerCheckState` 1 prepares the
    // column for a header box (AddHeaderCheckBox). Returns the column's index or -1.
    int InsertColumn(int column, const QString& heading, Qt::Alignment format = Qt::AlignLeft,
                     int width = -1, int headerCheckState = 0);
    int GetColumnCount() const;
    // What screen readers call a column's header (its heading when not set), for a header
    // that shows a box and no text.
    bool SetColumnAccessibleName(int column, const QString& name);
    int GetItemCount() const;
    QString GetItemText(int row, int column) const;
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    // Scrolls vertically until the row is in view (a partly shown row will do when
    // `partialOk`); false for a bad row or when it cannot be shown.
    bool EnsureVisible(int row, bool partialOk);
    // The cell's rectangle in viewport coordinates; empty for a bad cell.
    QRect GetCellRect(int row, int column) const;
    CXHeaderCtrl* GetHeaderCtrl() const { return header_; }
    int GetDlgCtrlID() const { return controlId_; }
    void SetDlgCtrlID(int id) { controlId_ = id; }

    // ---- Rows and cells.

    // Inserts a row with the text of column 0 and column 0's colours. A colour left out
    // (invalid) or equal to the list's window-text or window colour of the moment is the
    // default: such cells, and all other cells of the row, are painted in the list's colours
    // of the time, so they follow a change of look. Returns the row's index, -1 when `row`
    // is negative or there are no columns.
    int InsertRow(int row, const QString& text, const QColor& textColor = QColor(),
                  const QColor& backgroundColor = QColor());
    bool SetCellText(int row, int column, const QString& text);
    bool SetCellToolTip(int row, int column, const QString& text);
    bool SetCellEditable(int row, int column);
    // Gives the cell a checked box and brings the column's header box (if any) in step.
    bool AttachCheckBox(int row, int column);
    // 0 when the cell has no box, else 1 (unchecked) or 2 (checked).
    int GetCellCheckState(int row, int column) const;
    // Gives the cell a "Convert" button, at least 80 pixels wide and as wide as its caption
    // needs; rows grow to fit it.
    bool AttachButton(int row, int column);
    bool SetButtonCaption(int row, int column, const QString& caption);
    QString GetButtonCaption(int row, int column) const;
    // Removing the last row unchecks the header boxes.
    bool RemoveRow(int row);
    void RemoveAllRows();
    int GetSelectedRow() const;
    // Repaints the cell at once (the whole row for a bad column; nothing for a bad row).
    void RedrawCell(int row, int column);
    int CountCheckedRows(int column) const;

    // ---- Header boxes. The header check state is 0 (no box), 1 or 2.

    bool AddHeaderCheckBox(int column, int state);
    int GetHeaderCheckState(int column) const;
    bool SetHeaderCheckState(int column, int state);

    // ---- Looks.

    bool GetUseEllipsis() const { return useEllipsis_; }
    void SetUseEllipsis(bool useEllipsis);
    // Shown below the header while there are no rows, on the window colour; a stock text
    // in the window-text colour when none is set.
    QString GetEmptyText() const { return emptyText_; }
    void SetEmptyText(const QString& text);
    // The colour of a set empty text; the default (as for InsertRow) follows the look.
    void SetEmptyTextColor(const QColor& colour);

    // ---- Tooltips.

    // The tool under a viewport position: row x 1000 + column + 1, or -1 off the cells.
    int OnToolHitTest(const QPoint& pos) const;
    // The whole tooltip text of a tool; empty for none, and for a text of spaces alone,
    // which shows no tooltip.
    QString GetToolTipText(int toolId) const;

    // ---- In-place editing of editable cells (opened by a press on the cell).

    void SetBeginLabelEditHook(BeginLabelEditHook hook);
    void SetEndLabelEditHook(EndLabelEditHook hook);
    void CancelEditLabel();
    // The open editor, or null.
    CXEdit* GetEditControl() const;

    const ListModel& listModel() const { return *model_; }

  signals:
    // "WM_XLISTCTRL_BUTTON_CLICKED": a cell button was pressed and released over itself.
    // Afterwards the row is selected and the list has the focus.
    void buttonClicked(int row, int column, int controlId);
    // "WM_XLISTCTRL_CHECKBOX_CLICKED": a row box was toggled (after the toggle), or, with
    // row -1, the header box of the column was clicked (before the rows change).
    void checkBoxClicked(int row, int column, int controlId);
    // "WM_XLISTCTRL_EDIT_END": an edit was committed, whether or not its text was
    // accepted; never after a cancel.
    void editEnded(int row, int column, int controlId);
    // A click on the list, with the cell under it (-1, -1 off the cells).
    void listClicked(int row, int column);
    // A click on a column heading; the list is not sorted.
    void columnClicked(int column);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    enum class Widget { Button, CheckBox };
    struct CellRef {
        int row = -1;
        int column = -1;
        bool operator==(const CellRef&) const = default;
    };

    CellRef cellAt(const QPoint& pos) const;
    CXControl* control(const CellRef& cell, Widget kind) const;
    bool hits(const CellRef& cell, Widget kind, const QPoint& pos) const;
    void handlePress(QMouseEvent* event);
    void clickAt(const CellRef& cell, const QPoint& pos);
    void clickButton(const CellRef& cell);
    void clickCheckBox(const CellRef& cell);
    // Toggles the box between unchecked and checked, tells the parent, and brings the
    // header box in step, as a click on the box does.
    void toggleCheckBox(const CellRef& cell);
    // Space: the first box of the focused row, if it has one.
    void toggleFocusedRowCheckBox();
    void releasePressedMark();
    void trackHot(CellRef& hot, const CellRef& now, Widget kind);
    void clearHotMarks();
    void syncHeaderWithRows(int column);
    void uncheckHeaderBoxes();
    void onHeaderCheckBoxClicked(int column);
    // Unset for the default colour of `role`: an invalid one, or the palette's own.
    std::optional<QColor> colourOrDefault(const QColor& colour, QPalette::ColorRole role) const;
    void updateRowHeight();
    void paintEmptyText();
    void showToolTip(QHelpEvent& event);

    ListModel* model_;
    CXHeaderCtrl* header_;
    std::unique_ptr<EditSession> editSession_;
    int controlId_ = 0;
    bool useEllipsis_ = true;
    QString emptyText_;
    std::optional<QColor> emptyTextColour_;  // unset: the window-text colour
    // Height the rows need for their buttons; -2 until the first button is attached.
    int buttonRowHeight_ = -2;
    CellRef hotButton_;
    CellRef hotCheckBox_;
    // The widget marked pressed by the last press, until the release.
    CellRef pressedCell_;
    Widget pressedKind_ = Widget::Button;
    // A press on a button is kept from the list's own selection handling.
    bool buttonPressActive_ = false;
};

}  // namespace vexo
