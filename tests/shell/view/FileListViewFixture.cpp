// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/shell/view/FileListViewFixture.h"

#include <QSettings>
#include <QTest>

#include "jobs/setup/ConversionOptions.h"
#include "shell/view/JobColumns.h"
#include "tests/shell/UserStandIn.h"

namespace vexo::shelltest {

// The URL handler goes in before the window starts, so a folder the window opens through the
// desktop lands in opened from the first moment.
void FileListViewTest::SetUp() {
    ShellTest::SetUp();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    startWindowWithFileList();
    setQuickOptions();
}

// The window comes down first, so a folder opened on the way out is still recorded. The handler
// must then go, as opened dies with the fixture.
void FileListViewTest::TearDown() {
    ShellTest::TearDown();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void FileListViewTest::restartWithTimeout(int timeoutSeconds, int memoryLimitMb) {
    // As a user would set them: in the program's settings file.
    QSettings settings(home->appSettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("NoProgressTimeout"), timeoutSeconds);
    settings.setValue(QStringLiteral("Conversion/MemoryLimitMB"), memoryLimitMb);
    // Written out before the window starts again, so the new start can read both values. The quick
    // options are set again afterwards, as they live in the session and not in this file.
    settings.sync();
    startWindowWithFileList();
    setQuickOptions();
}

void FileListViewTest::setQuickOptions() {
    ConversionOptions& options = session->options();
    options.imageFormat = 0;
    options.pageZoom = 7;
    options.openResult = 0;
    options.outputPathChoice = 0;
}

QString FileListViewTest::path(const std::string& name) const {
    return QString::fromStdString(home->path() + name);
}

// A failed write is noted with EXPECT, as ASSERT cannot be used in a method that returns a value;
// the path comes back even then.
QString FileListViewTest::pdf(const std::string& name, int pages) const {
    EXPECT_TRUE(WriteTestPdf(home->path() + name, pages));
    return path(name);
}

QString FileListViewTest::plainFile(const std::string& name, const std::string& bytes) const {
    EXPECT_TRUE(testsupport::writeFile(home->path() + name, bytes));
    return path(name);
}

// Adding goes on after addFiles() returns, hence the wait. Message boxes can come up meanwhile, so
// a test that expects them makes its UserStandIn first. A timeout ends this method but not the
// test that called it.
void FileListViewTest::add(const QStringList& paths, AddSource source) {
    fileList->addFiles(paths, source);
    ASSERT_TRUE(WaitUntil([this] { return !fileList->isAddingFiles(); }));
}

// Index 0 is the file name, so a text's index is its column less one: mid(2) starts at the pages.
QStringList FileListViewTest::rowTexts(int row) const {
    QStringList texts;
    for (int column = kFileNameColumn; column <= kEndPageColumn; ++column)
        texts << list().GetItemText(row, column);
    return texts;
}

void FileListViewTest::clickCell(int row, int column) {
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier,
                      list().GetCellRect(row, column).center());
}

// The box covers pixels 5 to 17 of the cell, and 5 + 6 = 11 is its middle one.
void FileListViewTest::clickBox(int row) {
    const QRect cell = list().GetCellRect(row, kCheckColumn);
    // Column 0 holds a single space, so its 13-pixel box sits 5 pixels in.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.left() + 5 + 6, cell.center().y()));
}

void FileListViewTest::clickButton(int row) { clickCell(row, kResultColumn); }

}  // namespace vexo::shelltest
