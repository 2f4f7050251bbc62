// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CXListCtrl.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include "widgets/CellPainter.h"
#include "widgets/CXEdit.h"
#include "widgets/CXHeaderCtrl.h"
#include "widgets/CellLayout.h"
#include "widgets/EditSession.h"
#include "widgets/ListModel.h"
#include "widgets/ToolTipText.h"

namespace vexo {

namespace {

// Connects a table view to its model, header, cell widgets and edit session. A mouse event is
// mapped to a cell by cellAt and to a check box or button by hits; presses set marks, and releases
// turn a marked widget into a click, change the model, emit a signal and repaint. Cells under the
// pointer or pressed are remembered by row and column, not by pointer, so they are looked up again
// each time and cleared before rows are removed. Check states live in the model, and the header's
// box is kept in step with it.
const QString kStockEmptyText = QStringLiteral("There are no items to show in this view.");

// Rows without buttons: the text height and a little room.
constexpr int kRowPadding = 3;
// Rows with buttons: the text height and room for the button's frame.
constexpr int kButtonRowPadding = 5;

}  // namespace

// Rows are chosen whole and one at a time. The row height is set only after the vertical header
// has its fixed mode and a minimum of 1, so that a style's larger minimum cannot override it.
CXListCtrl::CXListCtrl(QWidget* parent)
    : QTableView(parent),
      // The view refers to its model, header and painter until its own end, so Qt's
      // parent ownership holds them.
      model_(new ListModel(this)),
      header_(new CXHeaderCtrl(this)),
      editSession_(std::make_unique<EditSession>(*this)) {
    setModel(model_);
    setHorizontalHeader(header_);
    setItemDelegate(new CellPainter(*this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own edit triggers are off; an edit opens from handlePress through the edit session.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    viewport()->setMouseTracking(true);
    updateRowHeight();

    connect(header_, &CXHeaderCtrl::checkBoxClicked, this, &CXListCtrl::onHeaderCheckBoxClicked);
    connect(header_, &QHeaderView::sectionClicked, this, &CXListCtrl::columnClicked);
    connect(editSession_.get(), &EditSession::editEnded, this,
            [this](int row, int column) { emit editEnded(row, column, controlId_); });
}

CXListCtrl::~CXListCtrl() = default;

// ---- Columns, texts, sizes.

int CXListCtrl::InsertColumn(int column, const QString& heading, Qt::Alignment format, int width,
                             int headerCheckState) {
    // The check state goes to the model only; the box that the header draws is made by
    // AddHeaderCheckBox. A negative width leaves the view's default width, and a refused insertion
    // returns its negative result without touching any width.
    const int inserted = model_->insertColumn(column, heading, format, headerCheckState);
    if (inserted >= 0 && width >= 0) {
        setColumnWidth(inserted, width);
    }
    return inserted;
}

int CXListCtrl::GetColumnCount() const { return model_->columnCount(); }

bool CXListCtrl::SetColumnAccessibleName(int column, const QString& name) {
    return model_->setHeaderData(column, Qt::Horizontal, name, Qt::AccessibleTextRole);
}

int CXListCtrl::GetItemCount() const { return model_->rowCount(); }

QString CXListCtrl::GetItemText(int row, int column) const { return model_->text(row, column); }

int CXListCtrl::GetColumnWidth(int column) const {
    return column >= 0 && column < GetColumnCount() ? columnWidth(column) : 0;
}

bool CXListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount() || width < 0) {
        return false;
    }
    setColumnWidth(column, width);
    return true;
}

// With partialOk one visible pixel row is enough; otherwise the row must fit whole. For a row from
// 90 to 110 in a viewport 100 high, the partial test passes and nothing scrolls, while the full
// test fails and the view scrolls.
bool CXListCtrl::EnsureVisible(int row, bool partialOk) {
    if (row < 0 || row >= GetItemCount()) {
        return false;
    }
    const auto shown = [this, row, partialOk] {
        const int top = rowViewportPosition(row);
        const int bottom = top + rowHeight(row);
        const int height = viewport()->height();
        return partialOk ? bottom > 0 && top < height : top >= 0 && bottom <= height;
    };
    if (!shown()) {
        // Only the vertical position may change.
        QScrollBar* horizontal = horizontalScrollBar();
        // scrollTo aims at column 0 and could move the view sideways, so the horizontal value is
        // saved and put back.
        const int horizontalValue = horizontal->value();
        scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
        horizontal->setValue(horizontalValue);
    }
    // The lambda measures again after the scroll. A full request returns true for any existing
    // row, even one taller than the viewport.
    return partialOk ? shown() : true;
}

QRect CXListCtrl::GetCellRect(int row, int column) const {
    if (!model_->isValidCell(row, column)) {
        return {};
    }
    return visualRect(model_->index(row, column));
}

// ---- Rows and cells.

int CXListCtrl::InsertRow(int row, const QString& text, const QColor& textColor,
                          const QColor& backgroundColor) {
    // The text and both colours belong to the row's first cell; the other columns are left as the
    // model makes them.
    const int inserted = model_->insertRow(row, text);
    if (inserted < 0) {
        return -1;
    }
    XLISTCTRLDATA* first = model_->cell(inserted, 0);
    first->textColor = colourOrDefault(textColor, QPalette::Text);
    first->backgroundColor = colourOrDefault(backgroundColor, QPalette::Base);
    return inserted;
}

std::optional<QColor> CXListCtrl::colourOrDefault(const QColor& colour,
                                                  QPalette::ColorRole role) const {
    // The caller passing the list's colours of the moment means the defaults.
    if (!colour.isValid() || colour == palette().color(role)) {
        return std::nullopt;
    }
    return colour;
}

bool CXListCtrl::SetCellText(int row, int column, const QString& text) {
    if (!model_->setText(row, column, text)) {
        return false;
    }
    RedrawCell(row, column);
    return true;
}

bool CXListCtrl::SetCellToolTip(int row, int column, const QString& text) {
    XLISTCTRLDATA* cell = model_->cell(row, column);
    if (cell == nullptr) {
        return false;
    }
    // Nothing is repainted, because the text is read only when a tooltip is asked for.
    cell->toolTip = text;
    return true;
}

bool CXListCtrl::SetCellEditable(int row, int column) {
    XLISTCTRLDATA* cell = model_->cell(row, column);
    if (cell == nullptr) {
        return false;
    }
    cell->editable = true;
    RedrawCell(row, column);
    return true;
}

// The new box starts checked, so the header box may have to change too: the last missing tick in a
// column also ticks the header.
bool CXListCtrl::AttachCheckBox(int row, int column) {
    if (!model_->attachCheckBox(row, column, this, CXCheckbox::kChecked)) {
        return false;
    }
    RedrawCell(row, column);
    syncHeaderWithRows(column);
    return true;
}

int CXListCtrl::GetCellCheckState(int row, int column) const {
    return model_->checkState(row, column);
}

bool CXListCtrl::AttachButton(int row, int column) {
    XLISTCTRLDATA* cell = model_->cell(row, column);
    if (cell == nullptr) {
        return false;
    }
    cell->button = std::make_unique<CXButton>(this);
    // -2 means that no button has been attached yet. The first one raises the height of all rows;
    // later ones find the value set and skip this step.
    if (buttonRowHeight_ == -2) {
        buttonRowHeight_ = fontMetrics().height() + kButtonRowPadding;
        updateRowHeight();
    }
    RedrawCell(row, column);
    return true;
}

bool CXListCtrl::SetButtonCaption(int row, int column, const QString& caption) {
    XLISTCTRLDATA* cell = model_->cell(row, column);
    if (cell == nullptr || !cell->button) {
        return false;
    }
    cell->button->setCaption(caption);
    RedrawCell(row, column);
    return true;
}

QString CXListCtrl::GetButtonCaption(int row, int column) const {
    const XLISTCTRLDATA* cell = model_->cell(row, column);
    return cell != nullptr && cell->button ? cell->button->caption() : QString();
}

bool CXListCtrl::RemoveRow(int row) {
    if (row < 0 || row >= GetItemCount()) {
        return false;
    }
    // An open edit lands in its own row before the rows below it move up.
    editSession_->Commit();
    // Hot cells are stored as row numbers. They are cleared while those numbers still fit, since
    // after the removal they would name a different row or none.
    clearHotMarks();
    const bool removed = model_->removeRow(row);
    if (GetItemCount() == 0) uncheckHeaderBoxes();
    return removed;
}

void CXListCtrl::RemoveAllRows() {
    editSession_->Commit();
    clearHotMarks();
    model_->removeAllRows();
    uncheckHeaderBoxes();
}

void CXListCtrl::uncheckHeaderBoxes() {
    // An empty list has no row to be checked: no header box stays ticked over it.
    for (int column = 0; column < GetColumnCount(); ++column)
        if (GetHeaderCheckState(column) == CXCheckbox::kChecked)
            SetHeaderCheckState(column, CXCheckbox::kUnchecked);
}

// Returns the smallest selected row, whatever order the selection model lists them in, or -1 when
// nothing is selected.
int CXListCtrl::GetSelectedRow() const {
    int first = -1;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        if (first < 0 || index.row() < first) {
            first = index.row();
        }
    }
    return first;
}

// A column that names no cell repaints the whole row, and a row outside the list does nothing, so
// callers may pass a position that has gone stale. The area is widened by 2 pixels on each side,
// clipped to the viewport and painted at once.
void CXListCtrl::RedrawCell(int row, int column) {
    if (row < 0 || row >= GetItemCount()) {
        return;
    }
    QRect area = model_->isValidCell(row, column)
                     ? GetCellRect(row, column)
                     : QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    area = area.adjusted(-2, -2, 2, 2).intersected(viewport()->rect());
    if (!area.isEmpty()) {
        viewport()->repaint(area);
    }
}

int CXListCtrl::CountCheckedRows(int column) const { return model_->checkedCount(column); }

// ---- Header boxes.

bool CXListCtrl::AddHeaderCheckBox(int column, int state) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    // Only the drawn box gets this state. The model's copy, which GetHeaderCheckState returns, is
    // not changed here; SetHeaderCheckState writes both.
    header_->AddCheckBox(column, state);
    header_->viewport()->update();
    return true;
}

int CXListCtrl::GetHeaderCheckState(int column) const { return model_->headerCheckState(column); }

// The model decides first: if it refuses, the drawn box keeps its old state. Row boxes are not
// touched and no signal is emitted, which lets syncHeaderWithRows call this without starting a
// loop.
bool CXListCtrl::SetHeaderCheckState(int column, int state) {
    if (!model_->setHeaderCheckState(column, state)) {
        return false;
    }
    if (CXCheckbox* box = header_->checkBox(column)) {
        box->setState(state);
    }
    header_->viewport()->update();
    return true;
}

void CXListCtrl::syncHeaderWithRows(int column) {
    if (GetHeaderCheckState(column) != CXCheckbox::kNone) {
        // Compared with all rows, not just those that have a box. With three rows and two ticks, 2
        // differs from 3 and the header is unchecked; the third tick makes it checked.
        const bool allChecked = CountCheckedRows(column) == GetItemCount();
        SetHeaderCheckState(column, allChecked ? CXCheckbox::kChecked : CXCheckbox::kUnchecked);
    }
}

void CXListCtrl::onHeaderCheckBoxClicked(int column) {
    // Row -1 marks a header click. Receivers run before the model and the rows change, so they
    // still read the old states there, and the state is fetched afterwards so that a change they
    // make counts.
    emit checkBoxClicked(-1, column, controlId_);
    const int old = GetHeaderCheckState(column);
    if (old == CXCheckbox::kNone) {
        return;
    }
    const int state = old == CXCheckbox::kUnchecked ? CXCheckbox::kChecked : CXCheckbox::kUnchecked;
    // The header has already toggled its own box. Writing the state worked out from the model
    // brings both to the same value.
    SetHeaderCheckState(column, state);
    // Changing the records paints nothing, so the whole column is repainted once below.
    for (int row = 0; row < GetItemCount(); ++row) {
        if (model_->checkState(row, column) != CXCheckbox::kNone) {
            // Written straight to the model instead of through toggleCheckBox, so there is no
            // signal and no header update per row.
            model_->setCheckState(row, column, state);
        }
    }
    viewport()->repaint(
        QRect(columnViewportPosition(column), 0, columnWidth(column), viewport()->height()));
}

// ---- Looks.

void CXListCtrl::SetUseEllipsis(bool useEllipsis) {
    useEllipsis_ = useEllipsis;
    viewport()->update();
}

void CXListCtrl::SetEmptyText(const QString& text) {
    emptyText_ = text;
    viewport()->update();
}

void CXListCtrl::SetEmptyTextColor(const QColor& colour) {
    // An empty optional means the palette's text colour, which paintEmptyText looks up at each
    // painting.
    emptyTextColour_ = colourOrDefault(colour, QPalette::Text);
    viewport()->update();
}

// For a font 16 high, rows are max(19, -2) = 19 until a button exists and max(19, 21) = 21 from
// then on. The button height is worked out again here because it depends on the font too.
void CXListCtrl::updateRowHeight() {
    const int textRow = fontMetrics().height() + kRowPadding;
    if (buttonRowHeight_ != -2) {
        buttonRowHeight_ = fontMetrics().height() + kButtonRowPadding;
    }
    verticalHeader()->setDefaultSectionSize(std::max(textRow, buttonRowHeight_));
}

void CXListCtrl::changeEvent(QEvent* event) {
    // The base class goes first; the heights are then taken from the new font.
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateRowHeight();
    }
}

void CXListCtrl::paintEvent(QPaintEvent* event) {
    // The base painting must be finished before paintEmptyText opens its own painter on the same
    // viewport and covers what is there.
    QTableView::paintEvent(event);
    if (GetItemCount() == 0) {
        paintEmptyText();
    }
}

void CXListCtrl::paintEmptyText() {
    QPainter painter(viewport());
    QRect area = viewport()->rect();
    area.setTop(kEmptyTextGap);
    painter.fillRect(area, palette().color(QPalette::Base));
    const bool stock = emptyText_.isEmpty();
    const QColor windowText = palette().color(QPalette::Text);
    // A colour set with SetEmptyTextColor applies only to a text set by the caller; the stock text
    // keeps the palette's colour.
    painter.setPen(stock ? windowText : emptyTextColour_.value_or(windowText));
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     stock ? kStockEmptyText : emptyText_);
}

// ---- Tooltips.

int CXListCtrl::OnToolHitTest(const QPoint& pos) const {
    const CellRef cell = cellAt(pos);
    if (!model_->isValidCell(cell.row, cell.column)) {
        return -1;
    }
    // The 1 added keeps row 0, column 0 from giving 0, which GetToolTipText rejects. Row 2, column
    // 3 gives 2 * factor + 4; taking 1 off and dividing by the factor gives back 2, remainder 3.
    // This holds only while column numbers stay below the factor.
    return cell.row * kToolIdRowFactor + cell.column + 1;
}

QString CXListCtrl::GetToolTipText(int toolId) const {
    if (toolId <= 0) {
        return {};
    }
    const XLISTCTRLDATA* cell =
        model_->cell((toolId - 1) / kToolIdRowFactor, (toolId - 1) % kToolIdRowFactor);
    if (cell == nullptr || !xtooltip::HasContent(cell->toolTip)) {
        return {};
    }
    return cell->toolTip;
}

void CXListCtrl::showToolTip(QHelpEvent& event) {
    const int toolId = OnToolHitTest(event.pos());
    const QString text = GetToolTipText(toolId);
    // Covers a position over no cell as well as a cell without a tooltip: the id -1 gives an empty
    // text.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event.ignore();
        return;
    }
    const QScreen* screen = QGuiApplication::screenAt(event.globalPos());
    // The position may lie on no screen, yet a screen is needed below to limit the line width.
    if (screen == nullptr) {
        screen = viewport()->screen();
    }
    const QFont font = QToolTip::font();
    const int maxWidth = xtooltip::MaxLineWidth(font, screen->availableGeometry().width());
    // The cell's rectangle makes Qt hide the tip once the pointer leaves that cell.
    const CellRef cell = cellAt(event.pos());
    QToolTip::showText(event.globalPos(), xtooltip::Markup(text, font, maxWidth), viewport(),
                       GetCellRect(cell.row, cell.column));
}

bool CXListCtrl::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            showToolTip(*static_cast<QHelpEvent*>(event));
            // Returning here keeps the base class from showing a tooltip of its own.
            return true;
        case QEvent::Leave:
            clearHotMarks();
            break;
        default:
            break;
    }
    return QTableView::viewportEvent(event);
}

// ---- In-place editing.

void CXListCtrl::SetBeginLabelEditHook(BeginLabelEditHook hook) {
    editSession_->setBeginHook(std::move(hook));
}

void CXListCtrl::SetEndLabelEditHook(EndLabelEditHook hook) {
    editSession_->setEndHook(std::move(hook));
}

void CXListCtrl::CancelEditLabel() { editSession_->CancelEditLabel(); }

CXEdit* CXListCtrl::GetEditControl() const { return editSession_->editControl(); }

// ---- Mouse and keys.

CXListCtrl::CellRef CXListCtrl::cellAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        return {};
    }
    return {index.row(), index.column()};
}

// Looks the widget up afresh, so the result is valid only until the cell's record changes. A check
// box in state kNone counts as absent.
CXControl* CXListCtrl::control(const CellRef& cell, Widget kind) const {
    const XLISTCTRLDATA* record = model_->cell(cell.row, cell.column);
    if (record == nullptr) {
        return nullptr;
    }
    if (kind == Widget::Button) {
        return record->button.get();
    }
    return record->checkBox && record->checkBox->state() != CXCheckbox::kNone
               ? record->checkBox.get()
               : nullptr;
}

bool CXListCtrl::hits(const CellRef& cell, Widget kind, const QPoint& pos) const {
    const CXControl* widget = control(cell, kind);
    if (widget == nullptr) {
        return false;
    }
    const QRect rect = GetCellRect(cell.row, cell.column);
    // The widget's place depends on whether the cell has text, so the hit test must ask for it
    // too.
    const bool textEmpty = model_->text(cell.row, cell.column).isEmpty();
    if (kind == Widget::CheckBox) {
        return xcell::checkBoxCellBox(rect, textEmpty).contains(pos);
    }
    const auto* button = static_cast<const CXButton*>(widget);
    return xcell::placeButton(rect, textEmpty, button->width()).rect.contains(pos);
}

void CXListCtrl::mousePressEvent(QMouseEvent* event) { handlePress(event); }

// A double click is handled as a press.
void CXListCtrl::mouseDoubleClickEvent(QMouseEvent* event) { handlePress(event); }

// The order decides which part of a cell wins: a hit check box, then editing, then a button. In an
// editable cell a press beside the check box therefore opens the editor, even over a button.
void CXListCtrl::handlePress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const CellRef cell = cellAt(pos);
    const XLISTCTRLDATA* record = model_->cell(cell.row, cell.column);
    if (record != nullptr) {
        if (record->checkBox && hits(cell, Widget::CheckBox, pos)) {
            // Being recorded as hot matters for the press as well: when the pointer leaves,
            // trackHot finds the cell here and drops its pressed mark.
            trackHot(hotCheckBox_, cell, Widget::CheckBox);  // the pointer is over it
            record->checkBox->setPressed(true);
            pressedCell_ = cell;
            pressedKind_ = Widget::CheckBox;
            RedrawCell(cell.row, cell.column);
            QTableView::mousePressEvent(event);
            return;
        }
        if (record->editable) {
            // The row is selected before the editor opens over it.
            QTableView::mousePressEvent(event);
            editSession_->Open(cell.row, cell.column);
            return;
        }
        if (record->button && hits(cell, Widget::Button, pos)) {
            // The selection stays as it is: the list's own press handling does not run.
            trackHot(hotButton_, cell, Widget::Button);
            record->button->setPressed(true);
            pressedCell_ = cell;
            pressedKind_ = Widget::Button;
            // Tells the move and release handlers to keep the rest of this gesture from the base
            // class, which never saw the press.
            buttonPressActive_ = true;
            RedrawCell(cell.row, cell.column);
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void CXListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const CellRef cell = cellAt(pos);
    // Copied and reset before clickAt, whose signal receivers may run code that leads to further
    // mouse events.
    const bool listHandledPress = !buttonPressActive_;
    buttonPressActive_ = false;
    clickAt(cell, pos);
    releasePressedMark();
    if (listHandledPress) {
        QTableView::mouseReleaseEvent(event);
        emit listClicked(cell.row, cell.column);
    }
}

void CXListCtrl::clickAt(const CellRef& cell, const QPoint& pos) {
    const XLISTCTRLDATA* record = model_->cell(cell.row, cell.column);
    if (record == nullptr) {
        return;
    }
    // A cell that owns a check box is treated as a check box alone; the button is considered only
    // when there is none.
    if (record->checkBox) {
        if (hits(cell, Widget::CheckBox, pos)) {
            clickCheckBox(cell);
        }
    } else if (record->button && hits(cell, Widget::Button, pos)) {
        clickButton(cell);
    }
}

void CXListCtrl::clickButton(const CellRef& cell) {
    CXControl* button = control(cell, Widget::Button);
    const bool wasPressed = button->pressed();
    // Cleared and repainted before the signal. The pointer is not used after that, because a
    // receiver may remove the row and the button with it.
    button->setPressed(false);
    RedrawCell(cell.row, cell.column);
    if (!wasPressed) {
        return;
    }
    emit buttonClicked(cell.row, cell.column, controlId_);
    // The parent may have changed the rows while handling the click.
    if (cell.row < GetItemCount()) {
        // The press skipped the selection, so the row is selected now. Receivers of buttonClicked
        // still saw the earlier selection.
        selectionModel()->setCurrentIndex(
            model_->index(cell.row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        setFocus(Qt::MouseFocusReason);
    }
}

void CXListCtrl::clickCheckBox(const CellRef& cell) {
    CXCheckbox* box = model_->cell(cell.row, cell.column)->checkBox.get();
    const bool wasPressed = box->pressed();
    box->setPressed(false);
    // Without a mark the press began elsewhere or the pointer left in between, so the box is only
    // redrawn.
    if (wasPressed) {
        toggleCheckBox(cell);
    } else {
        RedrawCell(cell.row, cell.column);
    }
}

// Receivers of the signal read the new cell state but the header's old one, since the header
// follows afterwards. RedrawCell checks the row again in case they removed it.
void CXListCtrl::toggleCheckBox(const CellRef& cell) {
    const int state = model_->checkState(cell.row, cell.column);
    model_->setCheckState(
        cell.row, cell.column,
        state == CXCheckbox::kUnchecked ? CXCheckbox::kChecked : CXCheckbox::kUnchecked);
    emit checkBoxClicked(cell.row, cell.column, controlId_);
    syncHeaderWithRows(cell.column);
    RedrawCell(cell.row, cell.column);
}

void CXListCtrl::toggleFocusedRowCheckBox() {
    // Falls back to the selected row when there is no current cell. If that is -1 too, control
    // finds no widget in any column and nothing happens.
    const int row = currentIndex().isValid() ? currentIndex().row() : GetSelectedRow();
    for (int column = 0; column < GetColumnCount(); ++column) {
        // Only the first column with a visible box is toggled, even if the row has more.
        if (control({row, column}, Widget::CheckBox) != nullptr) {
            toggleCheckBox({row, column});
            return;
        }
    }
}

void CXListCtrl::releasePressedMark() {
    // A press released anywhere but over its own widget clicks nothing, now or later.
    if (CXControl* widget = control(pressedCell_, pressedKind_); widget && widget->pressed()) {
        widget->setPressed(false);
        RedrawCell(pressedCell_.row, pressedCell_.column);
    }
    // Forgotten even when clickAt has already cleared the mark, so the next release does not look
    // at an old cell.
    pressedCell_ = {};
}

void CXListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const CellRef cell = cellAt(pos);
    // Buttons and check boxes are tracked separately. A pointer over the cell but beside the
    // widget counts as no cell, which ends the hot mark.
    trackHot(hotButton_, hits(cell, Widget::Button, pos) ? cell : CellRef{}, Widget::Button);
    trackHot(hotCheckBox_, hits(cell, Widget::CheckBox, pos) ? cell : CellRef{}, Widget::CheckBox);
    // While a button is held the base class gets no moves, so dragging cannot change the
    // selection.
    if (!buttonPressActive_) {
        QTableView::mouseMoveEvent(event);
    }
}

// Moves the hot mark of one kind from the old cell to the new one and updates the caller's record
// through `hot`. Leaving a widget also drops its pressed mark, so dragging off and back before the
// release does not click. Cells are repainted only where a mark changed.
void CXListCtrl::trackHot(CellRef& hot, const CellRef& now, Widget kind) {
    if (now == hot) {
        return;
    }
    if (CXControl* previous = control(hot, kind)) {
        const bool changed = previous->hot() || previous->pressed();
        previous->setHot(false);
        previous->setPressed(false);
        if (changed) {
            RedrawCell(hot.row, hot.column);
        }
    }
    hot = now;
    if (CXControl* current = control(now, kind); current && !current->hot()) {
        current->setHot(true);
        RedrawCell(now.row, now.column);
    }
}

void CXListCtrl::clearHotMarks() {
    trackHot(hotButton_, {}, Widget::Button);
    trackHot(hotCheckBox_, {}, Widget::CheckBox);
}

void CXListCtrl::wheelEvent(QWheelEvent* event) {
    // Ends an open edit before the cells move under it.
    editSession_->Commit();
    QTableView::wheelEvent(event);
}

void CXListCtrl::keyPressEvent(QKeyEvent* event) {
    // Space works the focused row's check box; the list's type-ahead search keeps every
    // other key. A held key toggles once.
    constexpr Qt::KeyboardModifiers kCommandModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift is not among these modifiers, so Shift+Space toggles as well, while Ctrl, Alt or Meta
    // with Space goes to the base class.
    if (event->key() == Qt::Key_Space && (event->modifiers() & kCommandModifiers) == 0) {
        // Accepted even if the row has no box or the key is repeating, so a plain Space does not
        // reach the type-ahead search.
        event->accept();
        if (!event->isAutoRepeat()) {
            toggleFocusedRowCheckBox();
        }
        return;
    }
    QTableView::keyPressEvent(event);
    const int row = GetSelectedRow();
    if (row >= 0) {
        // Without a current cell the column is -1, which becomes 0. NoUpdate moves the current
        // cell to the selected row and leaves the selection itself alone.
        const int column = std::max(currentIndex().column(), 0);
        selectionModel()->setCurrentIndex(model_->index(row, column),
                                          QItemSelectionModel::NoUpdate);
        EnsureVisible(row, false);
    }
}

}  // namespace vexo
