// The window's JobList and ConversionHost: the conversion worker, run in this process on a
// thread of its own, reads the rows and shows its texts, captions and message boxes through
// them; each call is carried out on the window's thread and returns once done there, and the
// window goes on meanwhile.
#include <QApplication>
#include <QThread>
#include <QTimer>

#include "jobs/worker/ConversionWorker.h"
#include "platform/StopEvent.h"
#include "platform/WorkerThread.h"
#include "shell/run/CDialogConvert.h"
#include "shell/run/WindowJobList.h"
#include "shell/view/JobColumns.h"
#include "tests/shell/UserStandIn.h"
#include "tests/shell/view/FileListViewFixture.h"

namespace vexo::shelltest {
namespace {

TEST_F(FileListViewTest, TheWorkersCallsAreCarriedOutOnTheWindowsThread) {
    UserStandIn user;
    add({pdf("a.pdf", 2), plainFile("text.pdf", "not a PDF\n"), pdf("b.pdf")});
    user.events.clear();
    user.boxTexts.clear();

    WindowJobList jobs(*fileList);
    CDialogConvert dialog(WindowRunSettings{}, session->options(), jobs, window.get());
    bool allOnTheWindowsThread = true;
    QObject::connect(&dialog, &CDialogConvert::statusShown, [&](const QString& text) {
        user.events << "status " + text;
        if (QThread::currentThread() != qApp->thread()) allOnTheWindowsThread = false;
    });
    QObject::connect(&dialog, &CDialogConvert::pageProgressShown,
                     [&](const QString& text) { user.pageProgress << text; });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(5);

    StopEvent stopEvent;
    const WorkerContext context{session->options(), session->folders(), jobs, dialog.host(),
                                stopEvent};
    jobs.CollectCheckedJobs();
    bool ended = false;
    RunReport report;
    WorkerThread worker;
    worker.start([&] { report = ConvertCheckedJobs(context); },
                 [&] {
                     QMetaObject::invokeMethod(
                         qApp, [&ended] { ended = true; }, Qt::QueuedConnection);
                 });
    ASSERT_TRUE(WaitUntil([&] { return ended; }));
    worker.join();

    EXPECT_TRUE(allOnTheWindowsThread);
    // The worker went on only once each call was done, the message box once it was answered.
    EXPECT_EQ(user.events, QStringList({"status Converting a.pdf, please wait a moment...",
                                        "status Converting text.pdf, please wait a moment...",
                                        "box Not a valid pdf file!",
                                        "status Converting b.pdf, please wait a moment...",
                                        "status Convert Finished."}));
    EXPECT_TRUE(report.finished);
    EXPECT_EQ(list().GetButtonCaption(0, kResultColumn), "Open Result");
    EXPECT_EQ(list().GetButtonCaption(1, kResultColumn), "Convert");
    EXPECT_EQ(list().GetButtonCaption(2, kResultColumn), "Open Result");
    EXPECT_TRUE(user.pageProgress.contains("Writing page 2 of 2"));
    EXPECT_GT(ticks, 0);
}

}  // namespace
}  // namespace vexo::shelltest
