/*
 * Drives the real file list in the main window the way a user would, with files written into the
 * temporary home and mouse clicks on its cells. SetUp makes the home first, because the session
 * behind the window must find its settings there, and sets the conversion options last, because
 * they belong to that session. A restart replaces the session, so it sets them again. Adding files
 * goes on after the call that starts it, so the helper for it processes events until the list is
 * done.
 */
#include "FileListFixture.h"

#include <QSettings>
#include <QTest>

#include "UserStandIn.h"
#include "jobs/ConversionOptions.h"
#include "shell/JobColumns.h"

namespace vexo::shelltest {

void FileListTest::SetUp() {
    ShellTest::SetUp();
    // File URLs go to the open slot of this object instead of starting a desktop program during
    // the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    startWindowWithFileList();
    setQuickOptions();
}

void FileListTest::TearDown() {
    ShellTest::TearDown();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void FileListTest::restartWithTimeout(int timeoutSeconds) {
    // As a user would set it: in the program's settings file.
    QSettings(home->appSettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("NoProgressTimeout"), timeoutSeconds);
    // The temporary QSettings above is destroyed at the end of its statement and has written its
    // value by then, so the new session starts with the new timeout.
    startWindowWithFileList();
    setQuickOptions();
}

void FileListTest::setQuickOptions() {
    ConversionOptions& options = session->options();
    options.imageFormat = 0;
    options.pageZoom = 7;
    options.openResult = 0;
    options.outputPathChoice = 0;
}

QString FileListTest::path(const std::string& name) const {
    return QString::fromStdString(home->path() + name);
}

QString FileListTest::pdf(const std::string& name, int pages) const {
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that gives one back.
    EXPECT_TRUE(WriteTestPdf(home->path() + name, pages));
    return path(name);
}

QString FileListTest::plainFile(const std::string& name, const std::string& bytes) const {
    EXPECT_TRUE(testsupport::writeFile(home->path() + name, bytes));
    return path(name);
}

void FileListTest::add(const QStringList& paths, AddSource source) {
    fileList->addFiles(paths, source);
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
    // failure.
    ASSERT_TRUE(WaitUntil([this] { return !fileList->isAddingFiles(); }));
}

QStringList FileListTest::rowTexts(int row) const {
    QStringList texts;
    for (int column = kFileNameColumn; column <= kEndPageColumn; ++column)
        texts << list().GetItemText(row, column);
    return texts;
}

void FileListTest::clickCell(int row, int column) {
    // The view gets its mouse events through the viewport, and the cell's rectangle is used in the
    // same coordinates.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier,
                      list().GetCellRect(row, column).center());
}

void FileListTest::clickBox(int row) {
    // The click lands 11 pixels from the left edge, the middle of the box's pixels 5 to 17.
    const QRect cell = list().GetCellRect(row, kCheckColumn);
    // Column 0 holds a single space, so its 13-pixel box sits 5 pixels in.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(cell.left() + 5 + 6, cell.center().y()));
}

void FileListTest::clickButton(int row) { clickCell(row, kResultColumn); }

}  // namespace vexo::shelltest
