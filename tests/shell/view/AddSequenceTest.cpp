// SPDX-License-Identifier: GPL-3.0-or-later
// The sources of the add sequence: the open dialog (Ctrl+O), drops and the recent-file
// list hand their paths in order to the view, with the source's filter kind.
#include <sys/stat.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "shell/app/AppSettings.h"
#include "shell/ribbon/RibbonApplicationMenu.h"
#include "shell/view/AddSources.h"
#include "tests/shell/ShellFixture.h"
#include "tests/shell/UserStandIn.h"

namespace vexo::shelltest {
namespace {

QString makeFile(const TemporaryHome& home, const char* name) {
    const std::string path = home.path() + name;
    testsupport::writeFile(path, "%PDF-1.4\n");
    return QString::fromStdString(path);
}

TEST(AddSources, EachSourceHasItsFilter) {
    const struct {
        const char* path;
        bool openDialog;
        bool drop;
    } cases[] = {
        {"/d/report.pdf", true, true},    {"/d/Report.PDF", true, true},
        {"/d/notes.oldpdf", false, true}, {"/d/notes.pdf.txt", false, false},
        {"/d/pdf", false, true},          {"/d.pdf/readme", false, false},
        {"/d/a.b.Pdf", true, true},       {"/d/.pdf", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(PassesSourceFilter(path, AddSource::OpenDialog), c.openDialog);
        EXPECT_EQ(PassesSourceFilter(path, AddSource::RecentFile), c.openDialog);
        EXPECT_EQ(PassesSourceFilter(path, AddSource::Drop), c.drop);
    }
}

TEST_F(ShellTest, CtrlOOpensTheDialogAndHandsOnThePathsInItsOrder) {
    startWindow();
    const QString first = makeFile(*home, "b.pdf");
    const QString second = makeFile(*home, "a.pdf");
    filePicker.fileAnswers.push_back({first, second});
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(filePicker.fileRequests, 1);
    EXPECT_EQ(filePicker.parents.value(0), window.get());
    ASSERT_EQ(view->batches().size(), 1u);
    EXPECT_EQ(view->batches()[0].paths, QStringList({first, second}));
    EXPECT_EQ(view->batches()[0].source, AddSource::OpenDialog);

    // Cancel hands on nothing.
    window->runCommand(57601);
    EXPECT_EQ(filePicker.fileRequests, 2);
    EXPECT_EQ(view->batches().size(), 1u);
}

TEST_F(ShellTest, DropsHandOnFilesAndLeaveOutFolders) {
    startWindow();
    const QString pdf = makeFile(*home, "Report.PDF");
    const QString other = makeFile(*home, "notes.oldpdf");
    const std::string folder = home->path() + "folder.pdf";
    ::mkdir(folder.c_str(), 0700);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(QString::fromStdString(folder)),
                  QUrl::fromLocalFile(other), QUrl(QStringLiteral("https://example.org/x.pdf"))});
    const QPoint at = window->centralWidget()->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    ASSERT_EQ(view->batches().size(), 1u);
    EXPECT_EQ(view->batches()[0].paths, QStringList({pdf, other}));
    EXPECT_EQ(view->batches()[0].source, AddSource::Drop);
}

TEST_F(ShellTest, RecentFilesAreNumberedAndAddTheirFile) {
    startWindow();
    QStringList made;
    for (int i = 0; i < 12; ++i) {
        made << makeFile(*home, QStringLiteral("file%1.pdf").arg(i).toUtf8().constData());
        emit view->fileAdded(made.back());
    }
    emit view->fileAdded(made[5]);  // again: moves to the top
    const QStringList recent = session->settings().recentFiles();
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent[0], made[5]);
    EXPECT_EQ(recent[1], made[11]);
    EXPECT_EQ(recent[9], made[2]);

    std::vector<QString> shown;
    for (RibbonMenuButton* entry : ribbon().applicationMenu()->entries())
        shown.push_back((entry->number() + ' ' + entry->text()).trimmed());
    ASSERT_EQ(shown.size(), 4u + 10u);  // Open PDF, Start Convert, About, Exit, the files
    EXPECT_EQ(shown[4], "1 file5.pdf");
    EXPECT_EQ(shown[13], "10 file2.pdf");

    // The second entry adds its file through the add sequence.
    window->runCommand(57617);
    ASSERT_EQ(view->batches().size(), 1u);
    EXPECT_EQ(view->batches()[0].paths, QStringList({made[11]}));
    EXPECT_EQ(view->batches()[0].source, AddSource::RecentFile);

    // An entry whose file has gone stays until it is used, and then goes with a word; so
    // does one that is no regular file now (a FIFO, a device), which the list never takes.
    UserStandIn user;
    const QString refused = QStringLiteral(
        "\nis missing or is not a regular file; it was removed from the recent files.");
    ASSERT_EQ(::unlink(made[10].toUtf8().constData()), 0);
    EXPECT_EQ(session->settings().recentFiles()[2], made[10]);
    window->runCommand(57618);
    EXPECT_EQ(view->batches().size(), 1u);
    EXPECT_EQ(session->settings().recentFiles().size(), 9);
    EXPECT_FALSE(session->settings().recentFiles().contains(made[10]));
    EXPECT_EQ(user.boxTexts, QStringList({made[10] + refused}));

    const QString fifo = QString::fromStdString(home->path() + "pipe.pdf");
    const QString device = QString::fromStdString(home->path() + "device.pdf");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", device.toUtf8().constData()), 0);
    emit view->fileAdded(fifo);
    emit view->fileAdded(device);
    window->runCommand(57616);
    window->runCommand(57616);
    EXPECT_EQ(view->batches().size(), 1u);
    EXPECT_EQ(user.boxTexts, QStringList({made[10] + refused, device + refused, fifo + refused}));
    // The two pushed the oldest entry out on their way in.
    EXPECT_EQ(session->settings().recentFiles().size(), 8);

    // The list lasts to the next start.
    closeWindow();
    startWindow();
    EXPECT_EQ(session->settings().recentFiles().size(), 8);
    EXPECT_EQ(ribbon().applicationMenu()->entries().size(), 4u + 8u);
}

}  // namespace
}  // namespace vexo::shelltest
