// SPDX-License-Identifier: GPL-3.0-or-later
// A file-list widget set up the way the file-list view uses it: seven columns, a header box
// on column 0, editable "Begin Page" and "End Page" cells and a "Result" button, shown on
// the offscreen platform with the keyboard focus.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>

#include "widgets/CXListCtrl.h"

namespace vexo::widgettest {

enum Column { kCheck = 0, kName, kSize, kPages, kBegin, kEnd, kResult, kColumnCount };

constexpr int kListControlId = 1001;

class ListWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a row as the file list does; returns its index.
    int addRow(const QString& name, int pages = 12);
    void addRows(int count);

    // Points in viewport coordinates.
    QPoint cellCentre(int row, int column) const;
    QPoint buttonCentre(int row) const;
    QPoint boxCentre(int row) const;
    QPoint headerBoxCentre() const;

    void press(const QPoint& pos);
    void release(const QPoint& pos);
    void click(const QPoint& pos);
    void move(const QPoint& pos);
    void clickHeaderBox();

    // The viewport as painted now.
    QImage grabRows() const;

    std::unique_ptr<CXListCtrl> list;
};

}  // namespace vexo::widgettest
