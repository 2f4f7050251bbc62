// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListWidgetFixture.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include "widgets/CXHeaderCtrl.h"

namespace vexo::widgettest {

namespace {

// One application object for the whole test program, on the offscreen platform.
class QtApplicationEnvironment : public ::testing::Environment {
  public:
    // Runs before the first test. Qt reads QT_QPA_PLATFORM while QApplication is being
    // constructed, so the variable is set first; a value already present in the environment is
    // kept.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // One fixed style keeps style-dependent sizes, such as the width CXButton computes, from
        // following the desktop's default.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void TearDown() override { app_.reset(); }

  private:
    // QApplication keeps references to argc and argv for its whole life, so they are members
    // declared ahead of app_ and outlive it.
    int argc_ = 1;
    char name_[16] = "widgets_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest owns registered environments.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

struct ColumnDef {
    const char* heading;
    Qt::Alignment alignment;
    int width;
};

// Indexed by Column, so the entries must stay in enumerator order. The widths add up to 560, which
// fits the 620-pixel list made in SetUp.
constexpr ColumnDef kColumns[kColumnCount] = {
    {"", Qt::AlignCenter, 30},           {"File Name", Qt::AlignLeft, 150},
    {"Size(kb)", Qt::AlignCenter, 70},   {"Pages", Qt::AlignCenter, 50},
    {"Begin Page", Qt::AlignCenter, 80}, {"End Page", Qt::AlignCenter, 80},
    {"Result", Qt::AlignCenter, 100},
};

}  // namespace

// Columns are inserted before the header box because the box is attached to one of them. If an
// ASSERT fails here, GoogleTest skips the test body but still calls TearDown.
void ListWidgetTest::SetUp() {
    list = std::make_unique<CXListCtrl>();
    list->SetDlgCtrlID(kListControlId);
    for (int column = 0; column < kColumnCount; ++column) {
        const ColumnDef& def = kColumns[column];
        list->InsertColumn(column, QString::fromLatin1(def.heading), def.alignment, def.width,
                           column == kCheck ? 1 : 0);
    }
    list->AddHeaderCheckBox(kCheck, 1);
    list->resize(620, 240);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    // Focus comes last: a widget holds the keyboard focus only while its window is active.
    list->setFocus();
}

void ListWidgetTest::TearDown() { list.reset(); }

int ListWidgetTest::addRow(const QString& name, int pages) {
    const int row = list->InsertRow(list->GetItemCount(), QStringLiteral(" "),
                                    list->palette().color(QPalette::Text),
                                    list->palette().color(QPalette::Base));
    // One text per Column, in the same order. The page range covers the whole file: with pages =
    // 12 the Pages, Begin Page and End Page cells read 12, 1 and 12.
    const QString values[kColumnCount] = {QStringLiteral(" "),
                                          name,
                                          QStringLiteral("1,234"),
                                          QString::number(pages),
                                          QStringLiteral("1"),
                                          QString::number(pages),
                                          QString()};
    for (int column = 0; column < kColumnCount; ++column) {
        list->SetCellText(row, column, values[column]);
        list->SetCellToolTip(row, column, values[column]);
        if (column == kBegin || column == kEnd) {
            list->SetCellEditable(row, column);
        } else if (column == kResult) {
            list->AttachButton(row, column);
        } else if (column == kCheck) {
            list->AttachCheckBox(row, column);
        }
    }
    // Handles events already posted by the insertions before the caller asks for cell positions or
    // sends input.
    QCoreApplication::processEvents();
    return row;
}

// Names count from file0.pdf on every call, so a second call repeats them. A count of zero or less
// adds nothing.
void ListWidgetTest::addRows(int count) {
    for (int i = 0; i < count; ++i) {
        addRow(QStringLiteral("file%1.pdf").arg(i));
    }
}

QPoint ListWidgetTest::cellCentre(int row, int column) const {
    return list->GetCellRect(row, column).center();
}

QPoint ListWidgetTest::buttonCentre(int row) const { return cellCentre(row, kResult); }

// Repeats the arithmetic of CXCheckbox::boxRect, where 6 is the middle pixel of a 13-pixel box.
// For a cell at (0, 0) that is 20 high, the result is (11, 9), from 5 + 6 and 3 + 6.
QPoint ListWidgetTest::boxCentre(int row) const {
    const QRect cell = list->GetCellRect(row, kCheck);
    // Column 0 holds a single space, so its box sits 5 pixels in.
    return QPoint(cell.left() + 5 + 6, cell.top() + (cell.height() - 13) / 2 + 6);
}

// This point belongs to the header's own viewport, so it must not be passed to press() or click(),
// which target the list's viewport.
QPoint ListWidgetTest::headerBoxCentre() const {
    return list->GetHeaderCtrl()->checkBoxHitArea(kCheck).center();
}

// Leaves the button down, so a test can move the pointer or inspect the pressed look before
// calling release().
void ListWidgetTest::press(const QPoint& pos) {
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

void ListWidgetTest::release(const QPoint& pos) {
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

void ListWidgetTest::click(const QPoint& pos) {
    press(pos);
    release(pos);
}

void ListWidgetTest::move(const QPoint& pos) { QTest::mouseMove(list->viewport(), pos); }

void ListWidgetTest::clickHeaderBox() {
    QWidget* header = list->GetHeaderCtrl()->viewport();
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, headerBoxCentre());
}

// grab() renders the widget afresh, and the fixed RGB32 format lets images from different calls be
// compared pixel by pixel.
QImage ListWidgetTest::grabRows() const {
    return list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace vexo::widgettest
