// SPDX-License-Identifier: GPL-3.0-or-later
// The file list in the real window: its columns, adding files from each source with the
// PDF core's checks and messages, the duplicate rule, removing rows, the commands' enabling
// everywhere they appear, the context menu, page texts as typed, and the status-bar path.
#include <sys/stat.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "PdfWriter.h"
#include "shell/app/AppSettings.h"
#include "shell/ribbon/RibbonApplicationMenu.h"
#include "shell/view/JobColumns.h"
#include "shell/window/StatusPanes.h"
#include "tests/shell/UserStandIn.h"
#include "tests/shell/view/FileListViewFixture.h"
#include "widgets/CXEdit.h"
#include "widgets/CXHeaderCtrl.h"

namespace vexo::shelltest {
namespace {

// Command ids, as given to runCommand() and asked of the ribbon and the application menu. The
// context menu is read by its entries' texts instead.
constexpr int kRemove = 32771;
constexpr int kRemoveAll = 32772;
constexpr int kStart = 32773;
constexpr int kStop = 32774;

// The enabled state of each entry of the context menu, opened as `open` does it.
QMap<QString, bool> contextMenuStates(const std::function<void()>& open) {
    QMap<QString, bool> states;
    // Queued before the menu opens, because open() does not return while the menu is up: the timer
    // fires inside the menu's own event loop. The lambda writes to a local by reference, so open()
    // has to last until the menu has closed.
    QTimer::singleShot(0, [&states] {
        WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 30);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu the map stays empty, and the caller's comparison fails instead of the test
        // crashing.
        if (!menu) return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) states[action->text()] = action->isEnabled();
        // Closing ends the menu's loop and lets open() return with the states filled in.
        menu->close();
    });
    open();
    return states;
}

// The point is in the viewport's coordinates, as GetCellRect() gives them, and the event goes to
// the viewport as a real click would.
void rightClick(CXListCtrl& list, const QPoint& at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &event);
}

// The key's event goes to the list itself and carries just its top left corner, so no row is
// pointed at.
void menuKey(CXListCtrl& list) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), list.mapToGlobal(QPoint()));
    QCoreApplication::sendEvent(&list, &event);
}

TEST_F(FileListViewTest, SevenColumnsFillTheListWithTheHeaderBoxAndTheEmptyText) {
    const QStringList captions = {"",           "File Name", "Size(kb)", "Pages",
                                  "Begin Page", "End Page",  "Result"};
    ASSERT_EQ(list().GetColumnCount(), 7);
    int sum = 0;
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(list().model()->headerData(column, Qt::Horizontal).toString(), captions[column]);
        sum += list().GetColumnWidth(column);
    }
    // The widths add up to exactly the viewport's, with neither a gap nor a need to scroll
    // sideways.
    EXPECT_EQ(sum, list().viewport()->width());
    // State 1 is an unchecked box and 2 a checked one; with no rows the header's box is unchecked.
    EXPECT_EQ(list().GetHeaderCheckState(kCheckColumn), 1);
    EXPECT_EQ(list().GetDlgCtrlID(), 1001);
    EXPECT_EQ(list().GetEmptyText(), "Please Add PDF Files to Convert.");

    // A narrower window lays the columns out again.
    window->resize(900, 700);
    // The new layout may come with later events, so the sum is polled and not read once.
    ASSERT_TRUE(WaitUntil(
        [&] {
            int now = 0;
            for (int column = 0; column < 7; ++column) now += list().GetColumnWidth(column);
            return now == list().viewport()->width();
        },
        10));
}

// One batch holds every case: a file given three times, a name that differs only in case, a file
// that is no PDF and one that does not exist. The case variant gets its own row, and the broken
// file gets one too, after its message.
TEST_F(FileListViewTest, AddedFilesBecomeRowsWithTheCoresChecksAndOneWarningPerDuplicate) {
    const QString three = pdf("a.pdf", 3);
    const QString upper = pdf("A.PDF", 1);
    const QString text = plainFile("notes.pdf", "plain text, not a PDF\n");
    const QString gone = path("gone.pdf");
    UserStandIn user;
    add({three, three, upper, text, gone, three});

    // The boxes follow the order of the paths: the second a.pdf, then notes.pdf, then the last
    // a.pdf. The missing file raises none.
    EXPECT_EQ(user.boxTexts, QStringList({three + "\nhas been added.", "Not a valid pdf file!",
                                          three + "\nhas been added."}));
    EXPECT_EQ(user.boxIcons[0], QMessageBox::Warning);
    EXPECT_EQ(user.boxIcons[1], QMessageBox::NoIcon);
    ASSERT_EQ(list().GetItemCount(), 3);
    EXPECT_EQ(fileList->jobPaths(), QStringList({three, upper, text}));
    // The size is left out here, as it depends on how the test PDF was written.
    EXPECT_EQ(rowTexts(0).mid(0, 1), QStringList({"a.pdf"}));
    EXPECT_EQ(rowTexts(0).mid(2), QStringList({"3", "1", "3"}));
    EXPECT_EQ(rowTexts(1).mid(2), QStringList({"1", "1", "1"}));
    // 22 bytes come to 0 KB. With no pages known, the begin page is still 1 and the end page 0.
    EXPECT_EQ(rowTexts(2), QStringList({"notes.pdf", "0", "0", "1", "0"}));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list().GetCellCheckState(row, kCheckColumn), 2);
        EXPECT_EQ(list().GetButtonCaption(row, kResultColumn), "Convert");
        EXPECT_EQ(list().GetItemText(row, kResultColumn), "");
        // A tooltip's id is row * 1000 + column + 1, so the file name in row 2 has 2 * 1000 + 1 +
        // 1 = 2002.
        EXPECT_EQ(list().GetToolTipText(row * 1000 + kFileNameColumn + 1),
                  list().GetItemText(row, kFileNameColumn));
    }
    EXPECT_EQ(list().GetHeaderCheckState(kCheckColumn), 2);
    EXPECT_EQ(list().GetEmptyText(), "Loading your PDF files...");
    // Each row went to the top of the recent files; the file that is gone added nothing.
    EXPECT_EQ(session->settings().recentFiles(), QStringList({text, upper, three}));
}

// Sizes are whole kilobytes rounded down: 1048576 / 1024 gives 1,024 with its separator, 1023
// bytes give 0, and 999 * 1024 gives 999, the largest size without a separator.
TEST_F(FileListViewTest, SizesInKilobytesWithSeparators) {
    const QString mega = plainFile("mega.pdf", std::string(1048576, 'x'));
    const QString small = plainFile("small.pdf", std::string(1023, 'x'));
    const QString nines = plainFile("nines.pdf", std::string(999 * 1024, 'x'));
    // None of the three is a PDF, so each brings up a message that someone has to answer before
    // adding can end.
    UserStandIn user;
    add({mega, small, nines});
    ASSERT_EQ(list().GetItemCount(), 3);
    EXPECT_EQ(list().GetItemText(0, kSizeColumn), "1,024");
    EXPECT_EQ(list().GetItemText(1, kSizeColumn), "0");
    EXPECT_EQ(list().GetItemText(2, kSizeColumn), "999");
}

TEST_F(FileListViewTest, ProtectedDocumentsGetTheirMessageAndNoPages) {
    const QString plain = pdf("plain.pdf", 2);
    const QString noCopy = path("nocopy.pdf");
    const QString locked = path("locked.pdf");
    // The empty user password lets this copy be opened, so what stops it is the ban on copying.
    // The other copy needs a password to open at all and gets the same message as a file that is
    // no PDF.
    ASSERT_TRUE(testsupport::encryptWithQpdf(plain.toStdString(), noCopy.toStdString(), "", "owner",
                                             false));
    ASSERT_TRUE(testsupport::encryptWithQpdf(plain.toStdString(), locked.toStdString(), "user",
                                             "owner", true));
    UserStandIn user;
    add({noCopy, locked});
    EXPECT_EQ(user.boxTexts, QStringList({"Copying of text from this document is not allowed.",
                                          "Not a valid pdf file!"}));
    ASSERT_EQ(list().GetItemCount(), 2);
    // No pages are shown although the source has two: a refused document's row looks like that of
    // a broken file.
    EXPECT_EQ(rowTexts(0).mid(2), QStringList({"0", "1", "0"}));
    EXPECT_EQ(rowTexts(1).mid(2), QStringList({"0", "1", "0"}));
}

TEST_F(FileListViewTest, EachSourceHasItsFilterAndOnlyTheDialogsChangeTheEmptyText) {
    const QString report = pdf("Report.PDF");
    const QString old = plainFile("notes.oldpdf", "%PDF-1.4\n");
    UserStandIn user;
    add({report, old}, AddSource::Drop);
    EXPECT_EQ(fileList->jobPaths(), QStringList({report, old}));
    // Rows came in, yet the empty text is unchanged, as these files were dropped.
    EXPECT_EQ(list().GetEmptyText(), "Please Add PDF Files to Convert.");

    window->runCommand(kRemoveAll);
    add({old}, AddSource::OpenDialog);
    // The dialog's filter leaves the .oldpdf file out, but the empty text changes all the same: it
    // does not wait for a row.
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_EQ(list().GetEmptyText(), "Loading your PDF files...");
    add({report}, AddSource::RecentFile);
    EXPECT_EQ(fileList->jobPaths(), QStringList({report}));
}

// A recent entry the list would never take (a FIFO) is refused before the list's empty text
// turns to "Loading your PDF files...", which would then stay with nothing coming.
TEST_F(FileListViewTest, ARecentEntryThatIsNoFileLeavesTheEmptyText) {
    const QString fifo = path("pipe.pdf");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    // Put straight into the settings, so that the FIFO is the first entry, the one command 57616
    // runs.
    session->settings().addRecentFile(fifo);
    UserStandIn user;
    window->runCommand(57616);
    EXPECT_EQ(user.boxTexts.size(), 1);
    EXPECT_EQ(list().GetEmptyText(), "Please Add PDF Files to Convert.");
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_TRUE(session->settings().recentFiles().isEmpty());
}

TEST_F(FileListViewTest, ManyFilesComeInTheirOrderWhileTheWindowGoesOn) {
    QStringList paths;
    // As 7 and 40 have no common factor, this gives each of the 40 names once but out of sequence:
    // file0, file7, file14 and so on. A list that sorted its files would fail.
    for (int i = 0; i < 40; ++i) paths << pdf("file" + std::to_string((i * 7) % 40) + ".pdf");
    paths.insert(20, paths[3]);  // a duplicate of a file still being checked
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // The timer can tick only while the window's event loop runs, so a tick shows that the checks
    // did not hold the thread throughout.
    timer.start(1);
    UserStandIn user;
    add(paths);
    // With the duplicate taken out again, the paths are the rows expected.
    paths.removeAt(20);
    EXPECT_EQ(fileList->jobPaths(), paths);
    EXPECT_EQ(user.boxTexts, QStringList({paths[3] + "\nhas been added."}));
    EXPECT_GT(ticks, 0);
}

TEST_F(FileListViewTest, RemovingRowTwoOfFourLeavesTheNextFileBehindRowTwosButton) {
    QStringList paths;
    for (const char* name : {"one.pdf", "two.pdf", "three.pdf", "four.pdf"}) paths << pdf(name);
    add(paths);
    clickCell(1, kFileNameColumn);
    EXPECT_EQ(list().GetSelectedRow(), 1);
    window->runCommand(kRemove);
    EXPECT_EQ(fileList->jobPaths(), QStringList({paths[0], paths[2], paths[3]}));
    EXPECT_EQ(list().GetItemText(1, kFileNameColumn), "three.pdf");

    UserStandIn user;
    // Row 1 now holds three.pdf. A button still tied to the file it was made for would convert
    // two.pdf, which is why both output folders are looked at. The click returns after the run, so
    // the results can be checked at once.
    clickButton(1);
    EXPECT_EQ(user.dialogsShown, 1);
    EXPECT_TRUE(testsupport::fileExists(home->path() + "three/three-1.html"));
    EXPECT_FALSE(testsupport::fileExists(home->path() + "two"));
    EXPECT_EQ(list().GetButtonCaption(1, kResultColumn), "Open Result");
    EXPECT_EQ(list().GetButtonCaption(0, kResultColumn), "Convert");
    EXPECT_EQ(list().GetButtonCaption(2, kResultColumn), "Convert");
}

TEST_F(FileListViewTest, CommandsAreEnabledByTheirRulesInTheRibbonAndTheContextMenu) {
    for (int id : {kRemove, kRemoveAll, kStart, kStop}) EXPECT_FALSE(ribbon().isCommandEnabled(id));
    add({pdf("a.pdf"), pdf("b.pdf")});
    EXPECT_TRUE(ribbon().isCommandEnabled(kRemoveAll));
    EXPECT_TRUE(ribbon().isCommandEnabled(kStart));
    // Rows alone enable Remove All and Start Convert; Remove File also needs a selected row.
    EXPECT_FALSE(ribbon().isCommandEnabled(kRemove));
    clickCell(0, kFileNameColumn);
    EXPECT_TRUE(ribbon().isCommandEnabled(kRemove));

    // Every row unchecked: Start Convert is off everywhere; one checked turns it on.
    clickBox(0);
    clickBox(1);
    // Lets queued updates run before the states are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(list().GetHeaderCheckState(kCheckColumn), 1);
    EXPECT_FALSE(ribbon().isCommandEnabled(kStart));
    EXPECT_FALSE(ribbon().applicationMenu()->isCommandEnabled(kStart));
    const QPoint rowPoint = list().GetCellRect(0, kFileNameColumn).center();
    auto states = contextMenuStates([&] { rightClick(list(), rowPoint); });
    EXPECT_EQ(states, (QMap<QString, bool>{{"Remove &File", true},
                                           {"Remove &All", true},
                                           {"&Start Convert", false},
                                           {"S&top Convert", false}}));
    clickBox(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ribbon().isCommandEnabled(kStart));
    EXPECT_TRUE(ribbon().applicationMenu()->isCommandEnabled(kStart));
    // Opened by key, the menu must show the same states as the ribbon, though no row is pointed
    // at.
    states = contextMenuStates([&] { menuKey(list()); });
    EXPECT_TRUE(states.value("&Start Convert"));
    EXPECT_FALSE(states.value("S&top Convert"));

    // A command picked in the menu runs.
    QTimer::singleShot(0, [] {
        WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 30);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed ASSERT leaves just this lambda; the checks after rightClick() still run.
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == "Remove &All") menu->setActiveAction(action);
        // Return picks the active entry and closes the menu, which lets rightClick() below return.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    rightClick(list(), rowPoint);
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_FALSE(ribbon().isCommandEnabled(kRemoveAll));
    EXPECT_FALSE(ribbon().isCommandEnabled(kStart));
}

TEST_F(FileListViewTest, PageTextsStayAsTyped) {
    add({pdf("a.pdf", 4)});
    clickCell(0, kBeginPageColumn);
    // The editor may open only some time after the click, so typing waits for it.
    ASSERT_TRUE(WaitUntil([&] { return list().GetEditControl() != nullptr; }, 10));
    // Selects the text already there, so that the typing replaces it and is not added to it.
    QTest::keyClick(list().GetEditControl(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(list().GetEditControl(), "abc");
    QTest::keyClick(list().GetEditControl(), Qt::Key_Return);
    EXPECT_EQ(list().GetItemText(0, kBeginPageColumn), "abc");
    // The view hands on the same text as the cell shows, although it is no page number.
    EXPECT_EQ(fileList->beginPageText(0), "abc");
}

TEST_F(FileListViewTest, RemoveAllAfterAnOpenDialogAddShowsTheLoadingText) {
    add({pdf("a.pdf")});
    window->runCommand(kRemoveAll);
    EXPECT_EQ(list().GetItemCount(), 0);
    EXPECT_TRUE(fileList->jobPaths().isEmpty());
    // Removing the rows does not bring back the text the list started with.
    EXPECT_EQ(list().GetEmptyText(), "Loading your PDF files...");
}

TEST_F(FileListViewTest, AClickedRowShowsItsFullPathInTheStatusBar) {
    const QString a = pdf("a.pdf");
    const QString b = pdf("b.pdf");
    add({a, b});
    // Neither click is on the file name, as any of these cells stands for its row. The second
    // click goes to another row, so a text set once and never changed would fail.
    clickCell(1, kSizeColumn);
    EXPECT_EQ(window->statusPanes().messageText(), b);
    clickCell(0, kPagesColumn);
    EXPECT_EQ(window->statusPanes().messageText(), a);
}

}  // namespace
}  // namespace vexo::shelltest
