// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/shell/ShellFixture.h"

#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "ProcessInfo.h"

namespace vexo::shelltest {

namespace {

// One application object for the whole test program, ended before the program ends.
class QtApplicationEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    // QApplication keeps using argc and argv as long as it lives, so they are members, declared
    // before app_ and therefore destroyed after it.
    int argc_ = 1;
    char name_[16] = "shell_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// GoogleTest owns registered environments.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

// Must be made before a ShellSession, which then finds the variables already pointing here. The
// folders exist before the variables name them, and the runtime folder is open to its owner only,
// as XDG_RUNTIME_DIR requires. The variables keep these values until something sets them again.
TemporaryHome::TemporaryHome() {
    const std::string run = dir_.path() + "run";
    ::mkdir(run.c_str(), 0700);
    ::mkdir((dir_.path() + "home").c_str(), 0700);
    ::mkdir(configFolder().c_str(), 0700);
    setenv("XDG_CONFIG_HOME", configFolder().c_str(), 1);
    setenv("HOME", (dir_.path() + "home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}

QStringList StandInFilePicker::pickPdfFiles(QWidget* parent) {
    // Counted before the answer is looked up, so a cancelled request is recorded too.
    ++fileRequests;
    parents << parent;
    if (fileAnswers.empty()) return {};
    QStringList answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<QString> StandInFilePicker::pickFolder(QWidget* parent, const QString& start) {
    folderStarts << start;
    parents << parent;
    // There are two ways to cancel: an empty queue, or a nullopt in the queue, which lets a test
    // cancel one request and still answer the next.
    if (folderAnswers.empty()) return std::nullopt;
    std::optional<QString> answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

void ShellTest::SetUp() { home = std::make_unique<TemporaryHome>(); }

void ShellTest::TearDown() {
    // The window was built on the session's options and settings, so it goes first. The home stays
    // until the fixture itself is destroyed, so its paths still work in a derived TearDown.
    window.reset();
    session.reset();
}

void ShellTest::startWindow() {
    // A window of an earlier start must be gone before its session is replaced on the next line.
    window.reset();
    session = std::make_unique<ShellSession>();
    view = new RecordingJobView;
    showWindow(view);
}

void ShellTest::startWindowWithFileList() {
    window.reset();
    session = std::make_unique<ShellSession>();
    const std::string& programFolder = session->folders().programFolder;
    fileList = new CVexoRAR2AzuzView(
        {session->options(), programFolder,
         session->runSettings(programFolder + "vexo-pdf2html-testhooks")});
    showWindow(fileList);
}

void ShellTest::showWindow(JobView* jobView) {
    window = std::make_unique<MainWindow>(
        MainWindowContext{session->options(), session->settings(),
                          QString::fromStdString(session->folders().programFolder), &filePicker},
        jobView);
    // Wide enough for every ribbon panel whatever the offscreen screen's size.
    window->resize(1400, 800);
    window->show();
    window->activateWindow();
    // Processes events until the window is really on the screen. On failure only this function
    // returns, not the test that started the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void ShellTest::closeWindow() {
    window->close();
    // Lets the events that closing has queued run. The window object and its session live on until
    // the next start or TearDown.
    QCoreApplication::processEvents();
}

void ShellTest::whenModalOpens(std::function<void(QWidget*)> inside) {
    // Owned by the application, so it outlives this call. It fires inside the dialog's own event
    // loop, while the caller's code is still blocked there; that is why this must be called before
    // the dialog is opened.
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    // Gives up after a while, so a dialog that never opens does not leave it waiting.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inside, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        // 500 ticks of 20 ms make about 10 seconds; the tick after that reports the failure.
        if (++*tries > 500) {
            ADD_FAILURE() << "no modal dialog opened";
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!modal || !modal->isVisible()) return;
        // Stopped before the callback, which may process events and would otherwise be entered
        // again by the next tick. The timer is deleted later because its own signal is still being
        // handled.
        timer->stop();
        timer->deleteLater();
        inside(modal);
    });
    timer->start();
}

QString DesktopProgramPath() {
    return QString::fromStdString(testsupport::programFolder()) + QStringLiteral("VexoRAR2Azuz");
}

}  // namespace vexo::shelltest
