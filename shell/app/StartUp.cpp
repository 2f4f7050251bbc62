// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/StartUp.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "shell/app/AppSettings.h"
#include "shell/app/ShellSession.h"
#include "shell/app/SingleInstance.h"
#include "shell/app/TerminationSignals.h"
#include "shell/view/CVexoRAR2AzuzView.h"
#include "shell/window/MainWindow.h"

namespace vexo {

namespace {

constexpr const char* kUsage =
    "Usage: VexoRAR2Azuz [--help] [--version]\n"
    "\n"
    "The desktop program of Vexo PDF to Html: collect PDF files in a list, set the\n"
    "conversion options on the ribbon and convert the files into HTML pages.\n"
    "Only one window runs per user; starting the program again brings it to the front.\n"
    "Files named on the command line are not added to the list; to convert from a\n"
    "terminal or a script, use vexo-pdf2html.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n";

// Reports the main window's first paint, once it is done.
class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(QWidget& window, std::function<void(QWidget&)> report)
        : window_(window), report_(std::move(report)) {
        if (report_) qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && !reported_ && widget &&
            widget->window() == &window_) {
            reported_ = true;
            qApp->removeEventFilter(this);
            // Runs once the paint of the whole window this belongs to is done.
            QTimer::singleShot(0, &window_, [this] { report_(window_); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& window_;
    std::function<void(QWidget&)> report_;
    bool reported_ = false;
};

enum class Answer { None, Help, Version };

Answer terminalAnswer(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Answer::Help;
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0)
            return Answer::Version;
    }
    return Answer::None;
}

}  // namespace

int RunDesktopProgram(int argc, char** argv, const StartUpHooks& hooks) {
    switch (terminalAnswer(argc, argv)) {
        case Answer::Help:
            std::fputs(kUsage, stdout);
            return 0;
        case Answer::Version:
            std::printf("VexoRAR2Azuz %s\n", kDesktopVersion);
            return 0;
        case Answer::None:
            break;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VexoPDF"));
    QApplication::setApplicationName(QStringLiteral("Vexo PDF to Html"));
    QApplication::setApplicationVersion(QString::fromLatin1(kDesktopVersion));

    // 1. One instance per user: a later start brings the running window forward and ends.
    SingleInstance instance(QString::fromLatin1(kInstanceKey));
    if (!instance.claim()) {
        instance.askRunningInstanceToComeToFront(3000);
        return 0;
    }

    // 2, 3. Folders, options and CMapConfig.ini. The framework's steps without a
    // counterpart here (common controls, OLE, control containment, taskbar tabs, the
    // context-menu, keyboard and tooltip managers) are left out; the file named on the
    // command line, if any, is ignored.
    ShellSession session;

    // The main window with the stored look and the file list, then shown and painted. Each
    // file of a run is converted by the converter program beside this one (in the same bin
    // folder when installed, where the data folder is elsewhere), in child mode.
    const std::string& programFolder = session.folders().programFolder;
    const std::string converter = session.folders().executableFolder + "vexo-pdf2html";
    auto* view =
        new CVexoRAR2AzuzView({session.options(), programFolder, session.runSettings(converter)});
    MainWindow window(
        {session.options(), session.settings(), QString::fromStdString(programFolder)}, view);
    QObject::connect(&instance, &SingleInstance::comeToFrontRequested, &window,
                     &MainWindow::comeToFront);
    // The desktop session ending, or a signal to end, closes the window as Exit does.
    bool endedBySystem = false;
    auto endLikeExit = [&endedBySystem] {
        endedBySystem = true;
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    };
    TerminationSignals termination(endLikeExit);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, endLikeExit);
    FirstPaintWatch watch(window, hooks.firstPainted);
    window.show();
    // A settings file that cannot be used is told once the window is up.
    if (!session.settingsProblem().empty())
        QTimer::singleShot(0, &window, [&] { session.tellSettingsProblem(&window); });

    const int status = app.exec();
    // Nobody is asked to dismiss a box when the system ends the program.
    session.saveAtExit(&window, !endedBySystem);
    return status;
}

}  // namespace vexo
