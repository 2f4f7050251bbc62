// SPDX-License-Identifier: GPL-3.0-or-later
// Times the file-list widget with many rows, filled the way the file list fills it: seven
// text cells with tooltips, a check box, two editable cells and a button per row.
// Prints the time per inserted row (per block of rows, to show it stays flat), the paint
// time for lists of different lengths and heights (painting should follow the visible
// rows, not all rows), and the header's set-or-clear-all and remove-all on the full list.
//
// Usage: widgets_bench [rows]   (10000 by default; run offscreen)
#include <QApplication>
#include <QStyleFactory>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "widgets/CXHeaderCtrl.h"
#include "widgets/CXListCtrl.h"

using namespace vexo;

using namespace vexo;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct ColumnDef {
    const char* heading;
    Qt::Alignment alignment;
    int width;
};

constexpr ColumnDef kColumns[] = {
    {"", Qt::AlignCenter, 30},           {"File Name", Qt::AlignLeft, 220},
    {"Size(kb)", Qt::AlignCenter, 80},   {"Pages", Qt::AlignCenter, 60},
    {"Begin Page", Qt::AlignCenter, 80}, {"End Page", Qt::AlignCenter, 80},
    {"Result", Qt::AlignCenter, 100},
};
constexpr int kColumnCount = 7;

std::unique_ptr<CXListCtrl> makeList(int height) {
    auto list = std::make_unique<CXListCtrl>();
    for (int column = 0; column < kColumnCount; ++column) {
        const ColumnDef& def = kColumns[column];
        list->InsertColumn(column, QString::fromLatin1(def.heading), def.alignment, def.width,
                           column == 0 ? 1 : 0);
    }
    list->AddHeaderCheckBox(0, 1);
    list->resize(680, height);
    list->show();
    QCoreApplication::processEvents();
    return list;
}

// One row as the file list adds it, with the list's updates suspended meanwhile.
void addJobRow(CXListCtrl& list, int number) {
    list.setUpdatesEnabled(false);
    const int row =
        list.InsertRow(list.GetItemCount(), QStringLiteral(" "),
                       list.palette().color(QPalette::Text), list.palette().color(QPalette::Base));
    const QString pages = QString::number(1 + number % 300);
    const QString values[kColumnCount] = {
        QStringLiteral(" "),
        QStringLiteral("document number %1.pdf").arg(number),
        QStringLiteral("1,%1").arg(number % 1000, 3, 10, QLatin1Char('0')),
        pages,
        QStringLiteral("1"),
        pages,
        QString()};
    for (int column = 0; column < kColumnCount; ++column) {
        list.SetCellText(row, column, values[column]);
        list.SetCellToolTip(row, column, values[column]);
        if (column == 4 || column == 5) {
            list.SetCellEditable(row, column);
        } else if (column == 6) {
            list.AttachButton(row, column);
        } else if (column == 0) {
            list.AttachCheckBox(row, column);
        }
    }
    list.setUpdatesEnabled(true);
}

void fill(CXListCtrl& list, int rows) {
    for (int i = 0; i < rows; ++i) {
        addJobRow(list, i);
    }
    QCoreApplication::processEvents();
}

// Average time of a full synchronous repaint of the rows area.
double paintMilliseconds(CXListCtrl& list) {
    constexpr int kRepeats = 20;
    list.viewport()->repaint();  // warm-up
    const double total = millisecondsOf([&] {
        for (int i = 0; i < kRepeats; ++i) {
            list.viewport()->repaint();
        }
    });
    return total / kRepeats;
}

int visibleRows(const CXListCtrl& list) {
    return list.viewport()->height() / std::max(1, list.rowHeight(0)) + 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    std::printf("File-list widget, %d rows as the file list adds them (Fusion, offscreen)\n\n",
                rows);

    // Inserting: time per row, per block of a tenth of the rows.
    auto list = makeList(600);
    const int blocks = 10;
    const int blockRows = std::max(1, rows / blocks);
    double insertTotal = 0;
    std::printf("%-22s %12s\n", "rows inserted", "us per row");
    for (int block = 0; block * blockRows < rows; ++block) {
        const int count = std::min(blockRows, rows - block * blockRows);
        const double ms = millisecondsOf([&] {
            for (int i = 0; i < count; ++i) {
                addJobRow(*list, block * blockRows + i);
            }
        });
        insertTotal += ms;
        std::printf("%6d to %-12d %12.1f\n", block * blockRows, block * blockRows + count - 1,
                    1000.0 * ms / count);
    }
    QCoreApplication::processEvents();
    std::printf("all rows: %.0f ms, %.1f us per row\n\n", insertTotal, 1000.0 * insertTotal / rows);

    // Painting: by list length at one height, then by height at full length.
    std::printf("%-28s %14s %12s\n", "paint", "visible rows", "ms");
    for (const int length : {100, 1000, rows}) {
        auto sized = makeList(600);
        fill(*sized, std::min(length, rows));
        std::printf("%6d rows, 600 px high      %14d %12.3f\n", sized->GetItemCount(),
                    visibleRows(*sized), paintMilliseconds(*sized));
    }
    for (const int height : {300, 1200}) {
        auto tall = makeList(height);
        fill(*tall, rows);
        std::printf("%6d rows, %4d px high     %14d %12.3f\n", rows, height, visibleRows(*tall),
                    paintMilliseconds(*tall));
    }
    list->scrollTo(list->model()->index(rows / 2, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    std::printf("%6d rows, scrolled to middle %14d %12.3f\n\n", rows, visibleRows(*list),
                paintMilliseconds(*list));

    // Whole-list operations.
    CXHeaderCtrl* header = list->GetHeaderCtrl();
    const double setAll = millisecondsOf([&] {
        emit header->checkBoxClicked(0);  // what a click on the header box sends
    });
    std::printf("header box sets or clears all %d rows: %.2f ms\n", rows, setAll);
    const double removeAll = millisecondsOf([&] { list->RemoveAllRows(); });
    std::printf("remove all %d rows: %.2f ms\n", rows, removeAll);
    return 0;
}
