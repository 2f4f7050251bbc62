// SPDX-License-Identifier: GPL-3.0-or-later
// Runs from the window through the progress dialog, each file in a child process of the
// converter's test build: the texts of a batch in order, message boxes the child waits on
// (placed clear of the status line), the window going on during a long run, one run per
// dialog however often it is painted, Escape and its hint, crashes and hangs, the
// no-progress limit from the settings, single-row runs and the folder "Open Result" opens.
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "jobs/setup/ConversionOptions.h"
#include "shell/view/JobColumns.h"
#include "tests/shell/UserStandIn.h"
#include "tests/shell/view/FileListViewFixture.h"
#include "widgets/BusyIndicator.h"

namespace vexo::shelltest {
namespace {

constexpr int kStart = 32773;

// Sets a switch of the converter's test build for as long as it lives.
class TestHook {
  public:
    TestHook(const char* name, const QString& part) : name_(name) {
        setenv(name, part.toUtf8().constData(), 1);
    }
    ~TestHook() { unsetenv(name_); }

  private:
    const char* name_;
};

QString converting(const char* name) {
    return QStringLiteral("status Converting %1, please wait a moment...").arg(name);
}

TEST_F(FileListViewTest, ABatchShowsEachCheckedFileThenFinishesAndCloses) {
    const QStringList paths = {pdf("a.pdf", 2), pdf("b.pdf"), pdf("c.pdf"), pdf("d.pdf", 3)};
    add(paths);
    clickBox(1);  // b.pdf sits out
    UserStandIn user;
    window->runCommand(kStart);

    EXPECT_EQ(user.events, QStringList({converting("a.pdf"), converting("c.pdf"),
                                        converting("d.pdf"), "status Convert Finished."}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(user.pageProgress.contains("Rendering page 1 of 2"));
    EXPECT_TRUE(user.pageProgress.contains("Writing page 3 of 3"));
    const QStringList captions = {"Open Result", "Convert", "Open Result", "Open Result"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list().GetButtonCaption(row, kResultColumn), captions[row]) << row;
    for (const char* page : {"a/a-2.html", "c/c-1.html", "d/d-3.html", "d/d003.bmp"})
        EXPECT_TRUE(testsupport::fileExists(home->path() + page)) << page;
    EXPECT_FALSE(testsupport::fileExists(home->path() + "b"));
}

// The Exact Look check box reaches the converter: the pages lay their text over the image.
TEST_F(FileListViewTest, TheExactLookCheckBoxReachesTheOutput) {
    add({pdf("a.pdf")});
    control<QCheckBox>(32787)->click();
    ASSERT_EQ(session->options().exactLook, 1);
    UserStandIn user;
    window->runCommand(kStart);
    const std::string page = testsupport::readFile(home->path() + "a/a-1.html");
    EXPECT_NE(page.find("<svg class=\"text-layer\""), std::string::npos) << page;
    EXPECT_EQ(page.find("class=\"ft"), std::string::npos);
}

TEST_F(FileListViewTest, AMessageBoxHoldsItsFileWhileTheIndicatorMoves) {
    {
        UserStandIn adding;
        add({plainFile("text.pdf", "%PDF-1.4 but nothing more\n"), pdf("good.pdf")});
    }
    UserStandIn user;
    QPointer<CDialogConvert> shown;
    QPointer<BusyIndicator> indicator;
    user.whenDialogOpens = [&](CDialogConvert& dialog) {
        shown = &dialog;
        indicator = &dialog.busyIndicator();
    };
    int atShow = -1;
    bool moved = false;
    QRect box;
    QRect status;
    QString statusWhileBoxShown;
    user.whileBoxShown = [&](QMessageBox& shownBox) {
        // The box stays open until the indicator has moved on.
        atShow = indicator ? indicator->highlightedBlock() : -1;
        moved = WaitUntil([&] { return indicator && indicator->highlightedBlock() != atShow; });
        box = shownBox.frameGeometry();
        if (!shown) return;
        const QWidget& line = shown->statusLine();
        status = QRect(line.mapToGlobal(QPoint(0, 0)), line.size());
        statusWhileBoxShown = shown->statusText();
    };
    window->runCommand(kStart);

    // The file after it started only once the box was answered.
    EXPECT_EQ(user.events, QStringList({converting("text.pdf"), "box Not a valid pdf file!",
                                        converting("good.pdf"), "status Convert Finished."}));
    EXPECT_NE(atShow, -1);
    EXPECT_TRUE(moved);
    // The status line that names the file stays in view beside the box.
    EXPECT_EQ(statusWhileBoxShown, converting("text.pdf").mid(7));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_FALSE(box.intersects(status)) << box.y() << " " << status.y();
}

TEST_F(FileListViewTest, TheWindowGoesOnDuringALongRunAndARepaintStartsNoSecondRun) {
    const QString slow = pdf("slow.pdf");
    add({slow, pdf("next.pdf")});
    TestHook hook("VEXO_PDF2HTML_TEST_SLOW_ON", "slow.pdf");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    QPointer<CDialogConvert> shown;
    UserStandIn user;
    user.whenDialogOpens = [&](CDialogConvert& dialog) {
        shown = &dialog;
        // Painted again and shown again while the first file is on.
        QTimer::singleShot(1500, &dialog, [&] {
            shown->repaint();
            QShowEvent again;
            QCoreApplication::sendEvent(shown, &again);
            shown->update();
        });
    };
    std::set<int> blocks;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (shown) blocks.insert(shown->busyIndicator().highlightedBlock());
    });
    sampler.start(100);
    int runs = 0;
    std::size_t ends = 0;
    user.whenDialogOpens = [&, first = user.whenDialogOpens](CDialogConvert& dialog) {
        first(dialog);
        QObject::connect(&dialog, &QDialog::finished, [&] {
            runs = dialog.runsStarted();
            ends = dialog.fileEnds().size();
        });
    };
    window->runCommand(kStart);

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ends, 2u);
    // The slow file reports a page every half second for five seconds.
    EXPECT_GE(ticks, 20);
    EXPECT_GE(blocks.size(), 5u);
    EXPECT_TRUE(user.pageProgress.contains("Rendering page 5 of 10"));
    EXPECT_EQ(user.events.filter("Converting").size(), 2) << user.events.join("\n").toStdString();
    EXPECT_EQ(user.events.back(), "status Convert Finished.");
    EXPECT_EQ(list().GetButtonCaption(1, kResultColumn), "Open Result");
}

TEST_F(FileListViewTest, EscapeStopsAfterTheFileInProgressAndAgainAtOnce) {
    const QString slow = pdf("slow.pdf");
    add({slow, pdf("second.pdf"), pdf("third.pdf")});
    TestHook hook("VEXO_PDF2HTML_TEST_SLOW_ON", "slow.pdf");
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "Escape twice" : "Escape once");
        UserStandIn user;
        QString hintAtOpen;
        QString hintWhenStopping;
        user.whenDialogOpens = [&](CDialogConvert& dialog) {
            QPointer<CDialogConvert> target = &dialog;
            hintAtOpen = dialog.stopHintText();
            QObject::connect(&dialog, &CDialogConvert::pageProgressShown,
                             [target, twice, &hintWhenStopping](const QString& text) {
                                 if (!target || text != "Rendering page 2 of 10") return;
                                 QTest::keyClick(target, Qt::Key_Escape);
                                 hintWhenStopping = target->stopHintText();
                                 if (twice) QTest::keyClick(target, Qt::Key_Escape);
                             });
        };
        window->runCommand(kStart);

        EXPECT_EQ(hintAtOpen, "Press Esc to stop");
        EXPECT_EQ(hintWhenStopping, "Press Esc again to stop at once");
        EXPECT_TRUE(user.events.contains(QString("status ") + kStoppingStatus));
        EXPECT_FALSE(user.events.contains("status Convert Finished."));
        // The worker in the child speaks after the slow start; ended at once, it never did.
        EXPECT_EQ(user.events.filter("Converting").size(), twice ? 0 : 1)
            << user.events.join("\n").toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(testsupport::fileExists(home->path() + "second"));
        EXPECT_FALSE(testsupport::fileExists(home->path() + "third"));
        // Once: the file in progress was finished; twice: it was ended, leaving nothing.
        EXPECT_EQ(testsupport::fileExists(home->path() + "slow/slow-1.html"), !twice);
        EXPECT_EQ(list().GetButtonCaption(0, kResultColumn), twice ? "Convert" : "Open Result");
        EXPECT_TRUE(user.boxTexts.isEmpty());
        window->runCommand(32772);
        add({slow, path("second.pdf"), path("third.pdf")});
        std::filesystem::remove_all(home->path() + "slow");
    }
}

// A re-run ended at once by the user while its child waits keeps the earlier result and
// says so.
TEST_F(FileListViewTest, AFileEndedAtOnceKeepsTheEarlierResultAndSaysSo) {
    const QString stall = pdf("stall.pdf");
    add({stall});
    const std::string folder = home->path() + "stall/";
    {
        UserStandIn user;
        window->runCommand(kStart);
        ASSERT_EQ(user.events.back(), "status Convert Finished.");
    }
    const std::string earlier = testsupport::readFile(folder + "stall-1.html");
    ASSERT_FALSE(earlier.empty());
    // The child's page, once it is staged, in the staging folder beside the earlier result.
    auto staged = [folder] {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".vexo-staging-") &&
                std::filesystem::exists(entry.path() / "stall-1.html"))
                return true;
        return false;
    };
    TestHook hook("VEXO_PDF2HTML_TEST_STALL_ON", "stall.pdf");
    UserStandIn user;
    user.whenDialogOpens = [&](CDialogConvert& dialog) {
        // Escape twice once the child has staged its page and waits.
        QPointer<CDialogConvert> target = &dialog;
        auto* poll = new QTimer(&dialog);
        QObject::connect(poll, &QTimer::timeout, [target, poll, staged] {
            if (!target || !staged()) return;
            poll->stop();
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Escape);
        });
        poll->start(20);
    };
    window->runCommand(kStart);

    EXPECT_EQ(user.boxTexts,
              QStringList({stall +
                           ":\nThe conversion was ended before it was complete. The earlier "
                           "result in '" + path("stall/") + "' was kept."}));
    EXPECT_EQ(testsupport::readFile(folder + "stall-1.html"), earlier);
    EXPECT_FALSE(staged());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ShellTest, TheNoProgressLimitIsASetting) {
    const struct {
        const char* stored;
        int seconds;
    } cases[] = {{nullptr, 300}, {"45", 45},     {"0", 0},     {"86400", 86400},
                 {"86401", 300}, {"-1", 300},    {"soon", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        {
            QSettings settings(home->appSettingsFile(), QSettings::IniFormat);
            if (c.stored)
                settings.setValue("NoProgressTimeout", c.stored);
            else
                settings.remove("NoProgressTimeout");
        }
        const ShellSession session;
        const WindowRunSettings run = session.runSettings("/opt/vexo/vexo-pdf2html");
        EXPECT_EQ(run.timeoutSeconds, c.seconds);
        EXPECT_EQ(run.converterPath, "/opt/vexo/vexo-pdf2html");
    }
}

// The limit set in the settings file reaches the run: a hung file is given up after it.
TEST_F(FileListViewTest, ACrashOrAHangIsToldForItsFileAndTheRunGoesOn) {
    // Several times the longest silence of a sound child on a loaded machine.
    restartWithTimeout(5);
    const QString crash = pdf("crash.pdf");
    const QString hang = pdf("hang.pdf");
    add({crash, hang, pdf("good.pdf")});
    TestHook crashes("VEXO_PDF2HTML_TEST_ABORT_ON", "crash.pdf");
    TestHook hangs("VEXO_PDF2HTML_TEST_HANG_ON", "hang.pdf");
    UserStandIn user;
    window->runCommand(kStart);

    ASSERT_EQ(user.boxTexts.size(), 3);
    EXPECT_TRUE(user.boxTexts[0].startsWith(crash + ":\nThe conversion crashed (Aborted)"))
        << user.boxTexts[0].toStdString();
    EXPECT_TRUE(user.boxTexts[1].startsWith(
        hang + ":\nNo progress for 5 seconds; the conversion of this file was stopped."))
        << user.boxTexts[1].toStdString();
    EXPECT_EQ(user.boxTexts[2], "2 of 3 files could not be converted.");
    EXPECT_EQ(user.events.back(), "status Convert Finished.");
    EXPECT_TRUE(testsupport::fileExists(home->path() + "good/good-1.html"));
    EXPECT_EQ(list().GetButtonCaption(0, kResultColumn), "Convert");
    EXPECT_EQ(list().GetButtonCaption(1, kResultColumn), "Convert");
    EXPECT_EQ(list().GetButtonCaption(2, kResultColumn), "Open Result");
}

// A run over an earlier result whose child crashes leaves that result byte for byte, no
// staging folder beside it, and says that it was kept.
TEST_F(FileListViewTest, ACrashedRerunKeepsTheEarlierResult) {
    const QString doc = pdf("doc.pdf", 3);
    add({doc});
    auto contents = [folder = home->path() + "doc/"] {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            found[entry.path().string()] = testsupport::readFile(entry.path().string());
        return found;
    };
    {
        UserStandIn user;
        window->runCommand(kStart);
        ASSERT_EQ(user.events.back(), "status Convert Finished.");
    }
    const auto earlier = contents();
    ASSERT_FALSE(earlier.empty());

    TestHook crashes("VEXO_PDF2HTML_TEST_ABORT_ON", "doc.pdf");
    UserStandIn user;
    window->runCommand(kStart);
    ASSERT_FALSE(user.boxTexts.isEmpty());
    EXPECT_TRUE(user.boxTexts[0].startsWith(doc + ":\nThe conversion crashed (Aborted)"))
        << user.boxTexts[0].toStdString();
    EXPECT_TRUE(user.boxTexts[0].endsWith("The earlier result in '" + path("doc/") + "' was kept."))
        << user.boxTexts[0].toStdString();
    EXPECT_TRUE(contents() == earlier);
}

TEST_F(FileListViewTest, AFileOverTheMemoryLimitIsToldAndTheRunGoesOn) {
    restartWithTimeout(300, 64);
    const QString greedy = pdf("greedy.pdf");
    add({greedy, pdf("good.pdf")});
    TestHook takesMemory("VEXO_PDF2HTML_TEST_GREEDY_ON", "greedy.pdf");
    UserStandIn user;
    window->runCommand(kStart);

    EXPECT_EQ(user.boxTexts,
              QStringList({greedy + ":\nNeeded more than 64 MB of memory; the file was skipped.",
                           "1 of 2 files could not be converted."}));
    EXPECT_EQ(user.events.back(), "status Convert Finished.");
    EXPECT_FALSE(testsupport::fileExists(home->path() + "greedy"));
    EXPECT_TRUE(testsupport::fileExists(home->path() + "good/good-1.html"));
}

TEST_F(FileListViewTest, AFailedSingleRowRunStillTurnsItsButtonIntoOpenResult) {
    UserStandIn user;
    add({plainFile("notes.pdf", "not a PDF\n")});
    user.events.clear();
    clickButton(0);
    EXPECT_EQ(user.events, QStringList({converting("notes.pdf"), "box Not a valid pdf file!",
                                        "status Convert Finished."}));
    EXPECT_EQ(list().GetButtonCaption(0, kResultColumn), "Open Result");
}

// Nothing was written, and the job folder went again: "Open Result" opens the nearest folder
// that exists instead, with no message.
TEST_F(FileListViewTest, OpenResultWithoutAResultOpensTheNearestFolder) {
    const std::string out = home->path() + "out/";
    const struct {
        const char* name;
        int choice;
        bool outputFolderGoneAfterTheRun;
        QString opens;
    } cases[] = {
        {"beside the source", 0, false, path("")},
        {"in the output folder", 1, false, path("out/")},
        {"in an output folder removed since", 1, true, path("")},
    };
    UserStandIn user;
    const QString notes = plainFile("notes.pdf", "not a PDF\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directory(out);
        session->options().outputPathChoice = c.choice;
        session->options().savePath = out;
        window->runCommand(32772);
        add({notes});
        clickButton(0);
        ASSERT_EQ(list().GetButtonCaption(0, kResultColumn), "Open Result");
        ASSERT_FALSE(testsupport::fileExists(home->path() + "notes"));
        ASSERT_FALSE(testsupport::fileExists(out + "notes"));
        if (c.outputFolderGoneAfterTheRun) std::filesystem::remove(out);
        opened.urls.clear();
        user.boxTexts.clear();
        clickButton(0);
        EXPECT_EQ(opened.urls, QList<QUrl>({QUrl::fromLocalFile(c.opens)}));
        EXPECT_TRUE(user.boxTexts.isEmpty()) << user.boxTexts.join("\n").toStdString();
    }
}

TEST_F(FileListViewTest, ASingleRowRunUsesItsPageRangeAndEndsOnAMisfit) {
    add({pdf("doc.pdf", 5)});
    list().SetCellText(0, kBeginPageColumn, "2");
    list().SetCellText(0, kEndPageColumn, "3");
    UserStandIn user;
    clickButton(0);
    for (const char* page : {"doc-2.html", "doc-3.html", "doc001.bmp", "doc002.bmp"})
        EXPECT_TRUE(testsupport::fileExists(home->path() + "doc/" + page)) << page;
    for (const char* page : {"doc-1.html", "doc-4.html", "doc003.bmp"})
        EXPECT_FALSE(testsupport::fileExists(home->path() + "doc/" + page)) << page;
    EXPECT_EQ(user.events.back(), "status Convert Finished.");

    add({pdf("short.pdf", 5)});
    list().SetCellText(1, kBeginPageColumn, "7");
    clickButton(1);
    EXPECT_EQ(user.boxTexts.back(),
              "The '" + path("short.pdf") +
                  "' file only contain 5 pages, please correct the page range in the setting "
                  "dialog and try again.");
    EXPECT_NE(user.events.back(), "status Convert Finished.");
    EXPECT_EQ(list().GetButtonCaption(1, kResultColumn), "Open Result");
}

TEST_F(FileListViewTest, OpenResultOpensTheFolderTheRunWrote) {
    const std::string out = home->path() + "out";
    std::filesystem::create_directory(out);
    session->options().outputPathChoice = 1;
    session->options().savePath = out;
    add({pdf("a.pdf"), pdf("b.pdf")});
    UserStandIn user;
    window->runCommand(kStart);
    ASSERT_EQ(list().GetButtonCaption(0, kResultColumn), "Open Result");
    EXPECT_TRUE(testsupport::fileExists(out + "/a/a-1.html"));

    // The choice changes after the run: the button still opens where the run wrote.
    session->options().outputPathChoice = 0;
    clickButton(0);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(QString::fromStdString(out + "/a/")));

    // A result opened as it is written goes through the desktop as well, and a single-row
    // run writes beside its source now.
    session->options().openResult = 1;
    add({pdf("c.pdf")});
    clickButton(2);
    clickButton(2);
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_EQ(opened.urls[1], QUrl::fromLocalFile(path("c/")));
    EXPECT_EQ(opened.urls[2], QUrl::fromLocalFile(path("c/")));
}

}  // namespace
}  // namespace vexo::shelltest
