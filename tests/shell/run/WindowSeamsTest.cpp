// SPDX-License-Identifier: GPL-3.0-or-later
// The seams between a window run and its children: the run (ChildProcessRun) tells that it
// has ended however it ended, and nothing after; the window's JobList and ConversionHost are
// called on the window's thread, in the order the children speak, the window's timers going
// on meanwhile. Each file is converted by the converter's test build in a child process.
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <functional>
#include <optional>

#include "ProcessInfo.h"
#include "TempDir.h"
#include "jobs/setup/ConversionOptions.h"
#include "platform/InMemoryJobList.h"
#include "process/FileEnd.h"
#include "shell/run/CDialogConvert.h"
#include "shell/run/ChildProcessRun.h"
#include "shell/run/WindowJobList.h"
#include "shell/view/JobColumns.h"
#include "tests/jobs/RecordingHost.h"
#include "tests/shell/UserStandIn.h"
#include "tests/shell/view/FileListViewFixture.h"

namespace vexo::shelltest {
namespace {

WindowRunSettings TestBuildRun(const std::string& documentsFolder) {
    return {testsupport::programFolder() + "vexo-pdf2html-testhooks", documentsFolder, 300};
}

ConversionOptions QuickOptions() {
    ConversionOptions options;
    options.imageFormat = 0;
    options.pageZoom = 7;
    options.openResult = 0;
    return options;
}

// Records like RecordingHost, and runs a hook on each status, as a user's key press would
// come while the window shows it.
class HookedHost : public RecordingHost {
  public:
    void showStatus(const std::string& text) override {
        RecordingHost::showStatus(text);
        if (onStatus) onStatus();
    }
    std::function<void()> onStatus;
};

struct EndCase {
    const char* name;
    int pages;
    std::optional<int> singleRow;
    const char* beginPage;
    bool stopAtFirstStatus;
    int finishes;
    std::vector<FileEndKind> ends;
};

// However the run ends, it tells so once, after the last call it makes, on the window's
// thread; the window never waits for a child meanwhile.
TEST(ChildProcessRunEnd, IsToldHoweverTheRunEnds) {
    const EndCase cases[] = {
        {"finished", 1, std::nullopt, "1", false, 1,
         {FileEndKind::Converted, FileEndKind::Converted}},
        {"stopped", 1, std::nullopt, "1", true, 0,
         {FileEndKind::Converted, FileEndKind::NotStarted}},
        {"ended by the page-range message", 2, 0, "3", false, 0,
         {FileEndKind::PageRangeMisfit}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        InMemoryJobList jobs;
        for (const char* name : {"a.pdf", "b.pdf"}) {
            ASSERT_TRUE(WriteTestPdf(dir.file(name), c.pages));
            jobs.add({dir.file(name), true, c.beginPage, ""});
        }
        HookedHost host;
        ChildProcessRun run(TestBuildRun(dir.path()), QuickOptions(), jobs, host, c.singleRow);
        if (c.stopAtFirstStatus) host.onStatus = [&run] { run.stop(); };
        int endedTold = 0;
        std::vector<std::string> callsWhenEnded;
        bool onTheWindowsThread = false;
        QObject::connect(&run, &ChildProcessRun::ended, [&] {
            ++endedTold;
            callsWhenEnded = host.calls;
            onTheWindowsThread = QThread::currentThread() == qApp->thread();
        });
        run.start();
        ASSERT_TRUE(WaitUntil([&] { return endedTold > 0; }));
        QCoreApplication::processEvents();

        EXPECT_EQ(endedTold, 1);
        EXPECT_TRUE(onTheWindowsThread);
        EXPECT_TRUE(run.hasEnded());
        EXPECT_EQ(host.finishes, c.finishes);
        EXPECT_EQ(callsWhenEnded, host.calls);  // nothing shown after the end
        std::vector<FileEndKind> ends;
        for (const FileEnd& end : run.fileEnds()) ends.push_back(end.kind);
        EXPECT_EQ(ends, c.ends);
    }
}

TEST_F(FileListViewTest, TheRunsCallsReachTheWindowOnItsThreadInOrder) {
    UserStandIn user;
    add({pdf("a.pdf", 2), plainFile("text.pdf", "not a PDF\n"), pdf("b.pdf")});
    user.events.clear();
    user.boxTexts.clear();

    WindowJobList jobs(*fileList);
    CDialogConvert dialog(TestBuildRun(home->path()), session->options(), jobs, window.get());
    bool allOnTheWindowsThread = true;
    QObject::connect(&dialog, &CDialogConvert::statusShown, [&] {
        if (QThread::currentThread() != qApp->thread()) allOnTheWindowsThread = false;
    });
    // A timer of the window: it ticks between the children's calls, as the run never holds
    // the window's thread.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(0);
    std::vector<int> ticksAtStatus;
    QObject::connect(&dialog, &CDialogConvert::statusShown,
                     [&](const QString&) { ticksAtStatus.push_back(ticks); });
    dialog.exec();

    EXPECT_TRUE(allOnTheWindowsThread);
    // Each file's calls in turn; the next file began only once the message box was answered.
    EXPECT_EQ(user.events, QStringList({"status Converting a.pdf, please wait a moment...",
                                        "status Converting text.pdf, please wait a moment...",
                                        "box Not a valid pdf file!",
                                        "status Converting b.pdf, please wait a moment...",
                                        "status Convert Finished."}));
    ASSERT_EQ(ticksAtStatus.size(), 4u);
    for (std::size_t i = 1; i < ticksAtStatus.size(); ++i)
        EXPECT_GT(ticksAtStatus[i], ticksAtStatus[i - 1]) << i;
    EXPECT_EQ(list().GetButtonCaption(0, kResultColumn), "Open Result");
    EXPECT_EQ(list().GetButtonCaption(1, kResultColumn), "Convert");
    EXPECT_EQ(list().GetButtonCaption(2, kResultColumn), "Open Result");
    EXPECT_TRUE(user.pageProgress.contains("Writing page 2 of 2"));
    ASSERT_EQ(dialog.fileEnds().size(), 3u);
    EXPECT_EQ(dialog.fileEnds()[1].kind, FileEndKind::Skipped);
}

}  // namespace
}  // namespace vexo::shelltest
