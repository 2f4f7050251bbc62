/*
 * Keeps a flat table in memory and presents it to Qt views through the QAbstractTableModel
 * interface. Column descriptions, the texts and records of each row, and the counts of checked
 * boxes are parallel vectors indexed by column number, so a column insertion updates all of them
 * together. Columns must exist before rows can be added. Structural changes are wrapped in Qt's
 * begin and end calls, and header or text changes are signalled afterwards. Check boxes live in
 * the cell records, and their state is changed through setCheckState so that the counts stay
 * right.
 */
#include "widgets/XListModel.h"

#include <algorithm>

namespace vexo {

XListModel::XListModel(QObject* parent) : QAbstractTableModel(parent) {}

XListModel::~XListModel() = default;

int XListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// Gives 0 under a valid parent because cells have no children. The bounds checks in this class
// call it without a parent and get the number of columns.
int XListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant XListModel::data(const QModelIndex& index, int role) const {
    if (!isValidCell(index.row(), index.column())) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return rows_[index.row()].texts[index.column()];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(columns_[index.column()].alignment | Qt::AlignVCenter);
        // Roles other than text and alignment get an empty QVariant, which leaves the view to its
        // defaults. The colours and tooltip in a cell's record are not served from here.
        default:
            return {};
    }
}

QVariant XListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal header has data. Row headers and sections out of range yield an empty
    // QVariant.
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
            return column.accessibleName.isEmpty() ? column.heading : column.accessibleName;
        default:
            return {};
    }
}

bool XListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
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
    // QVariant::toInt gives 0 for a value that cannot be converted, so such a value sets the
    // header to state 0.
    return setHeaderCheckState(section, value.toInt());
}

Qt::ItemFlags XListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool XListModel::isValidCell(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

int XListModel::insertColumn(int column, const QString& heading, Qt::Alignment alignment,
                             int headerCheckState) {
    // A negative position is refused with -1, while one past the end is pulled back to an append.
    if (column < 0) {
        return -1;
    }
    column = std::min(column, columnCount());
    beginInsertColumns(QModelIndex(), column, column);
    // The mask drops vertical bits, so AlignRight | AlignTop is stored as AlignRight. This lets
    // data and headerData add AlignVCenter without a conflict. The accessible name starts empty,
    // and the heading stands in for it.
    columns_.insert(columns_.begin() + column,
                    Column{heading, alignment & Qt::AlignHorizontal_Mask, headerCheckState, {}});
    checkedCounts_.insert(checkedCounts_.begin() + column, 0);
    for (Row& row : rows_) {
        row.texts.insert(row.texts.begin() + column, QString());
        // Existing records from this position on move one place right, taking their buttons and
        // check boxes with them. An insertion at 1 moves the record of column 1 to column 2, just
        // as its count moved above.
        row.cells.insert(row.cells.begin() + column, XLISTCTRLDATA());
    }
    endInsertColumns();
    return column;
}

// Returns the horizontal part only, without the vertical centring that views receive. An unknown
// column reads as left-aligned.
Qt::Alignment XListModel::columnAlignment(int column) const {
    if (column < 0 || column >= columnCount()) {
        return Qt::AlignLeft;
    }
    return columns_[column].alignment;
}

QString XListModel::heading(int column) const {
    if (column < 0 || column >= columnCount()) {
        return {};
    }
    return columns_[column].heading;
}

int XListModel::headerCheckState(int column) const {
    if (column < 0 || column >= columnCount()) {
        return 0;
    }
    return columns_[column].headerCheckState;
}

bool XListModel::setHeaderCheckState(int column, int state) {
    if (column < 0 || column >= columnCount()) {
        return false;
    }
    // The signal goes out only on a real change, after the new state is stored, so a view that
    // reads back at once sees the new value.
    if (columns_[column].headerCheckState != state) {
        columns_[column].headerCheckState = state;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    return true;
}

int XListModel::insertRow(int row, const QString& text) {
    if (row < 0 || columns_.empty()) {
        return -1;
    }
    row = std::min(row, rowCount());
    Row newRow;
    // Both vectors are sized to the number of columns before the row goes in, because isValidCell
    // checks against the column count and not against each row's own length.
    newRow.texts.resize(columns_.size());
    newRow.texts[0] = text;
    newRow.cells.resize(columns_.size());
    // The row is complete before views are told of the insertion, so only the insert itself
    // happens between the begin and end calls.
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, std::move(newRow));
    endInsertRows();
    return row;
}

// Returns false and signals nothing when the row does not exist. Otherwise the rows below it move
// up by one, so row numbers held by callers may then name other rows.
bool XListModel::removeRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    forgetCheckedBoxes(rows_[row]);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    return true;
}

void XListModel::removeAllRows() {
    beginResetModel();
    // Clearing the rows also destroys the buttons and check boxes that their records own. Columns
    // and header states remain.
    rows_.clear();
    std::fill(checkedCounts_.begin(), checkedCounts_.end(), 0);
    endResetModel();
}

void XListModel::forgetCheckedBoxes(const Row& row) {
    for (std::size_t column = 0; column < row.cells.size(); ++column) {
        const auto& box = row.cells[column].checkBox;
        // Cells without a box were never counted. Boxes in a state other than kChecked were not
        // either, so both are passed over.
        if (box && box->state() == CXCheckbox::kChecked) {
            --checkedCounts_[column];
        }
    }
}

// Gives the cell a box, replacing the one it has. The order matters: the old box is uncounted
// while it still exists, then replaced, and the new box is counted by the last call. When the cell
// has no box yet, the first call returns false and changes nothing, so its result is ignored.
bool XListModel::attachCheckBox(int row, int column, QWidget* owner, int state) {
    XLISTCTRLDATA* record = cell(row, column);
    if (record == nullptr) {
        return false;
    }
    setCheckState(row, column, CXCheckbox::kNone);  // a replaced box no longer counts
    record->checkBox = std::make_unique<CXCheckbox>(owner, CXCheckbox::kNone);
    return setCheckState(row, column, state);
}

bool XListModel::setCheckState(int row, int column, int state) {
    XLISTCTRLDATA* record = cell(row, column);
    // A cell without a box is refused before the count is touched, so only boxes that exist are
    // ever counted.
    if (record == nullptr || !record->checkBox) {
        return false;
    }
    const int old = record->checkBox->state();
    checkedCounts_[column] +=
        (state == CXCheckbox::kChecked ? 1 : 0) - (old == CXCheckbox::kChecked ? 1 : 0);
    record->checkBox->setState(state);
    return true;
}

int XListModel::checkState(int row, int column) const {
    const XLISTCTRLDATA* record = cell(row, column);
    return record != nullptr && record->checkBox ? record->checkBox->state() : CXCheckbox::kNone;
}

// Reads the running count and does not scan the rows. An unknown column gives 0.
int XListModel::checkedCount(int column) const {
    return column >= 0 && column < columnCount() ? checkedCounts_[column] : 0;
}

// An empty result can mean an empty cell or a position outside the table. Use isValidCell to tell
// them apart.
QString XListModel::text(int row, int column) const {
    return isValidCell(row, column) ? rows_[row].texts[column] : QString();
}

bool XListModel::setText(int row, int column, const QString& text) {
    if (!isValidCell(row, column)) {
        return false;
    }
    QString& stored = rows_[row].texts[column];
    if (stored != text) {
        stored = text;
        const QModelIndex changed = index(row, column);
        // The same index serves as both corners because one cell changed. Naming DisplayRole tells
        // views that the alignment is unaffected.
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
    return true;
}

XLISTCTRLDATA* XListModel::cell(int row, int column) {
    return isValidCell(row, column) ? &rows_[row].cells[column] : nullptr;
}

// Read-only counterpart for const methods such as checkState, with the same null result outside
// the table.
const XLISTCTRLDATA* XListModel::cell(int row, int column) const {
    return isValidCell(row, column) ? &rows_[row].cells[column] : nullptr;
}

}  // namespace vexo
