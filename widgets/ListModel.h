// SPDX-License-Identifier: GPL-3.0-or-later
// Rows and columns of the file-list widget: per column its heading, alignment and header
// check state; per row the cell texts and the cell records. Indexes are checked by every
// accessor; out-of-range ones give null, false or an empty text.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "widgets/XListCtrlData.h"

namespace vexo {

class ListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // Header data role holding a column's header check state (0 none, 1, 2).
    static constexpr int HeaderCheckStateRole = Qt::UserRole + 1;

    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool isValidCell(int row, int column) const;

    // Inserts a column (clamped to the end). Existing rows get an empty text and a record
    // in the default colours there, so records always line up with their columns.
    int insertColumn(int column, const QString& heading, Qt::Alignment alignment,
                     int headerCheckState);
    Qt::Alignment columnAlignment(int column) const;
    QString heading(int column) const;
    int headerCheckState(int column) const;
    bool setHeaderCheckState(int column, int state);

    // Inserts a row at `row` (clamped to the end) with one record per column, each in the
    // default colours; returns the row's index, -1 when `row` is negative or there are no
    // columns.
    int insertRow(int row, const QString& text);
    bool removeRow(int row);
    void removeAllRows();

    // Row check boxes change only through these two, which keep the count of checked boxes
    // per column.
    bool attachCheckBox(int row, int column, QWidget* owner, int state);
    bool setCheckState(int row, int column, int state);
    int checkState(int row, int column) const;
    // Rows whose cell in `column` has a checked box.
    int checkedCount(int column) const;

    QString text(int row, int column) const;
    bool setText(int row, int column, const QString& text);
    XLISTCTRLDATA* cell(int row, int column);
    const XLISTCTRLDATA* cell(int row, int column) const;

  private:
    struct Column {
        QString heading;
        Qt::Alignment alignment;
        int headerCheckState;
        QString accessibleName;  // what screen readers call the column's header
    };
    struct Row {
        std::vector<QString> texts;
        std::vector<XLISTCTRLDATA> cells;
    };

    void forgetCheckedBoxes(const Row& row);

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<int> checkedCounts_;  // per column
};

}  // namespace vexo
