// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ListModel.h"

#include <algorithm>

namespace vexo {

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

ListModel::~ListModel() = default;

// The table is flat: a valid parent names a cell, and cells have no children, so the count is 0
// there. Calls without a parent, as in the bounds checks below, get the real number of rows.
int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // An invalid QModelIndex has row and column -1, so this check turns it away along with indexes
    // past the end.
    if (!isValidCell(index.row(), index.column())) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return rows_[index.row()].texts[index.column()];
        case Qt::TextAlignmentRole:
            // Columns store only horizontal alignment bits, so vertical centring is added on the
            // way out. A column stored as AlignRight is reported as AlignRight | AlignVCenter.
            return QVariant::fromValue(columns_[index.column()].alignment | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const Column& column = columns_[section];
    switch (role) {
        case Qt::DisplayRole:
            return column.heading;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
        case HeaderCheckStateRole:
            return column.headerCheckState;
        case Qt::AccessibleTextRole:
            // Without a name of its own, the header is announced by its visible heading.
            return column.accessibleName.isEmpty() ? column.heading : column.accessibleName;
        default:
            return {};
    }
}

// Accepts two roles and returns false for any other, leaving the column as it was. The accessible
// name is stored and signalled even when it is unchanged, while the check state goes through
// setHeaderCheckState, which signals only real changes.
bool ListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                               int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return false;
    }
    if (role == Qt::AccessibleTextRole) {
        columns_[section].accessibleName = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }
    if (role != HeaderCheckStateRole) {
        return false;
    }
    return setHeaderCheckState(section, value.toInt());
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Every valid index gets the same flags. The editable flag in the cell's record is not
    // consulted, so Qt is never told that a cell is editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool ListModel::isValidCell(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

int ListModel::insertColumn(int column, const QString& heading, Qt::Alignment alignment,
                             int headerCheckState) {
    if (column < 0) {
        return -1;
    }
    // Clamping comes before beginInsertColumns because views must be told the final position. With
    // 3 columns, a request for 7 becomes 3, an append.
    column = std::min(column, columnCount());
    beginInsertColumns(QModelIndex(), column, column);
    columns_.insert(columns_.begin() + column,
                    Column{heading, alignment & Qt::AlignHorizontal_Mask, headerCheckState, {}});
    // The counts and both vectors in each row shift together with columns_, since one column
    // number indexes them all. The new cells have no check box yet, so the count starts at 0.
    checkedCounts_.insert(checkedCounts_.begin() + column, 0);
    for (Row& row : rows_) {
        row.texts.insert(row.texts.begin() + column, QString());
        row.cells.insert(row.cells.begin() + column, XLISTCTRLDATA());
    }
    endInsertColumns();
    return column;
}

Qt::Alignment ListModel::columnAlignment(int column) const {
    if (column < 0 || column >= columnCount()) {
        return Qt::AlignLeft;
    }
    return columns_[column].alignment;
}

QString ListModel::heading(int column) const {
    if (column < 0 || column >= columnCount()) {
        return {};
    }
    return columns_[column].heading;
}

int ListModel::headerCheckState(int column) const {
    if (column < 0 || column >= columnCount()) {
        return 0;
    }
    return columns_[column].headerCheckState;
}

// True means that the column exists, not that something changed. Setting the state it already has
// emits no signal. The value of the state is not checked.
bool ListModel::setHeaderCheckState(int column, int state) {
    if (column < 0 || column >= columnCount()) {
        return false;
    }
    if (columns_[column].headerCheckState != state) {
        columns_[column].headerCheckState = state;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    return true;
}

int ListModel::insertRow(int row, const QString& text) {
    // With no columns there would be no first cell to take the text, and texts[0] below would be
    // out of bounds.
    if (row < 0 || columns_.empty()) {
        return -1;
    }
    row = std::min(row, rowCount());
    Row newRow;
    newRow.texts.resize(columns_.size());
    newRow.texts[0] = text;
    newRow.cells.resize(columns_.size());
    beginInsertRows(QModelIndex(), row, row);
    // The row has to be moved, because its records hold unique_ptr members and cannot be copied.
    // None of them has a check box yet, so checkedCounts_ needs no update.
    rows_.insert(rows_.begin() + row, std::move(newRow));
    endInsertRows();
    return row;
}

bool ListModel::removeRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    // The row's checked boxes are subtracted while the row still exists. After the erase, this
    // index would name the following row or lie past the end.
    forgetCheckedBoxes(rows_[row]);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    return true;
}

void ListModel::removeAllRows() {
    beginResetModel();
    rows_.clear();
    // Columns survive the reset, so the counts are zeroed in place and the vector keeps one entry
    // per column.
    std::fill(checkedCounts_.begin(), checkedCounts_.end(), 0);
    endResetModel();
}

// Takes one row's checked boxes out of the per-column counts without changing the boxes. With
// counts 2, 0, 1 and a row checked only in its first cell, the result is 1, 0, 1.
void ListModel::forgetCheckedBoxes(const Row& row) {
    for (std::size_t column = 0; column < row.cells.size(); ++column) {
        const auto& box = row.cells[column].checkBox;
        if (box && box->state() == CXCheckbox::kChecked) {
            --checkedCounts_[column];
        }
    }
}

bool ListModel::attachCheckBox(int row, int column, QWidget* owner, int state) {
    XLISTCTRLDATA* record = cell(row, column);
    if (record == nullptr) {
        return false;
    }
    setCheckState(row, column, CXCheckbox::kNone);  // a replaced box no longer counts
    // The new box starts at kNone so that the setCheckState call after it sees the change and
    // counts it. If it were created as checked, old and new state would match and the count would
    // miss it.
    record->checkBox = std::make_unique<CXCheckbox>(owner, CXCheckbox::kNone);
    return setCheckState(row, column, state);
}

bool ListModel::setCheckState(int row, int column, int state) {
    XLISTCTRLDATA* record = cell(row, column);
    if (record == nullptr || !record->checkBox) {
        return false;
    }
    const int old = record->checkBox->state();
    // Adds the difference between new and old state: +1 when the box becomes checked, -1 when it
    // stops being checked, and 0 otherwise, so setting kChecked twice counts once. The old state
    // must be read before setState replaces it.
    checkedCounts_[column] +=
        (state == CXCheckbox::kChecked ? 1 : 0) - (old == CXCheckbox::kChecked ? 1 : 0);
    record->checkBox->setState(state);
    return true;
}

int ListModel::checkState(int row, int column) const {
    const XLISTCTRLDATA* record = cell(row, column);
    // A cell without a box and a cell outside the table both read as kNone, the same as a box in
    // that state.
    return record != nullptr && record->checkBox ? record->checkBox->state() : CXCheckbox::kNone;
}

int ListModel::checkedCount(int column) const {
    return column >= 0 && column < columnCount() ? checkedCounts_[column] : 0;
}

QString ListModel::text(int row, int column) const {
    return isValidCell(row, column) ? rows_[row].texts[column] : QString();
}

bool ListModel::setText(int row, int column, const QString& text) {
    if (!isValidCell(row, column)) {
        return false;
    }
    QString& stored = rows_[row].texts[column];
    // An equal text is accepted without a signal, which spares views a needless repaint.
    if (stored != text) {
        stored = text;
        const QModelIndex changed = index(row, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
    return true;
}

// The pointer leads into the row's own vector of records. Do not keep it across insertColumn,
// which inserts into that vector, or past the removal of the row.
XLISTCTRLDATA* ListModel::cell(int row, int column) {
    return isValidCell(row, column) ? &rows_[row].cells[column] : nullptr;
}

const XLISTCTRLDATA* ListModel::cell(int row, int column) const {
    return isValidCell(row, column) ? &rows_[row].cells[column] : nullptr;
}

}  // namespace vexo
