// SPDX-License-Identifier: GPL-3.0-or-later
// The real program in its own processes: the terminal answers, one instance per user (two
// real starts), a socket left behind by a crash, and the options written at exit.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>
#include <cstring>
#include <functional>

#include "ChildProcess.h"
#include "shell/app/AppSettings.h"
#include "shell/app/TerminationSignals.h"
#include "shell/window/WindowPlacement.h"
#include "tests/shell/ShellFixture.h"
#include "tests/shell/UserStandIn.h"

namespace vexo::shelltest {
namespace {

constexpr int kLongWaitMs = 60000;  // sanitizer builds on a loaded machine start slowly

// The settings file's folder with a Settings.ini planted by `plant`.
void PlantSettingsFile(const TemporaryHome& home,
                       const std::function<void(const std::string& path)>& plant) {
    ::mkdir((home.configFolder() + "VexoPDF").c_str(), 0700);
    ::mkdir((home.configFolder() + "VexoPDF/Vexo PDF to Html").c_str(), 0700);
    plant(home.settingsIni());
}

class StartUpTest : public ShellTest {
  protected:
    QString socketPath() const {
        return QString::fromStdString(home->path()) +
               QStringLiteral("run/VexoRAR2Azuz-%1.socket").arg(::getuid());
    }

    std::unique_ptr<QProcess> start(const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);  // the temporary home is in it already
        process->setChildProcessModifier([] { testsupport::ResetSignalsToDefaults(); });
        process->start(DesktopProgramPath(), arguments);
        EXPECT_TRUE(process->waitForStarted(kLongWaitMs));
        return process;
    }

    // True once the running instance answers a request to come to the front.
    bool answersComeToFront() const {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(1000)) return false;
        socket.write("raise\n");
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(kLongWaitMs))
            answer += socket.readAll();
        return answer == "ok\n";
    }

    bool waitUntilAnswering() const {
        for (int waited = 0; waited < kLongWaitMs; waited += 100) {
            if (answersComeToFront()) return true;
            QTest::qWait(100);
        }
        return false;
    }

    static void endNormally(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(kLongWaitMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
};

TEST_F(StartUpTest, HelpAndVersionAnswerOnTheTerminal) {
    auto help = start({"--help"});
    ASSERT_TRUE(help->waitForFinished(kLongWaitMs));
    EXPECT_EQ(help->exitCode(), 0);
    EXPECT_TRUE(help->readAllStandardOutput().startsWith("Usage: VexoRAR2Azuz"));

    auto version = start({"--version"});
    ASSERT_TRUE(version->waitForFinished(kLongWaitMs));
    EXPECT_EQ(version->exitCode(), 0);
    EXPECT_EQ(version->readAllStandardOutput(), "VexoRAR2Azuz 1.0.0.1\n");
    EXPECT_FALSE(testsupport::fileExists(home->settingsIni()));
}

TEST_F(StartUpTest, SecondStartBringsTheFirstForwardAndEnds) {
    auto first = start({"named.pdf"});
    ASSERT_TRUE(waitUntilAnswering());
    // Nothing is written before exit.
    EXPECT_FALSE(testsupport::fileExists(home->settingsIni()));

    auto second = start();
    ASSERT_TRUE(second->waitForFinished(kLongWaitMs));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput(), "");
    EXPECT_EQ(first->state(), QProcess::Running);

    endNormally(*first);
    // The options are written at exit, every key.
    const std::string written = testsupport::readFile(home->settingsIni());
    for (const char* key :
         {"ConversionMode=1", "OutputPath=0", "OpenResult=1", "JpgQuality=70", "JpgGray=0",
          "ImageFormat=2", "PageZoom=2", "TextEncoding=0", "SavePath="})
        EXPECT_NE(written.find(key), std::string::npos) << key;
}

// The real start-up and end: the settings file's problem is told as the window comes up,
// and on standard error; ended by the system, the program says on standard error only that
// the options were not saved.
TEST_F(StartUpTest, AnUnusableSettingsFileIsToldByTheRealProgram) {
    PlantSettingsFile(*home, [](const std::string& p) { ::mkdir(p.c_str(), 0700); });
    auto process = start();
    QByteArray told;
    for (int waited = 0; waited < kLongWaitMs && !told.contains("default settings are used");
         waited += 100) {
        process->waitForReadyRead(100);
        told += process->readAllStandardError();
    }
    EXPECT_TRUE(told.contains(
        QByteArray::fromStdString("VexoRAR2Azuz: The settings file '" + home->settingsIni() +
                                  "' is not a regular file; the default settings are used.")))
        << told.toStdString();
    endNormally(*process);
    told += process->readAllStandardError();
    EXPECT_TRUE(told.contains(QByteArray::fromStdString(
        "VexoRAR2Azuz: The options could not be saved: the settings file '" + home->settingsIni() +
        "' is not a regular file.\n")))
        << told.toStdString();
}

TEST_F(StartUpTest, TwoStartsAtOnceLeaveOneRunning) {
    auto one = start();
    auto two = start();
    // One of them ends by itself, at once and without fault; the other runs on.
    QProcess* ended = nullptr;
    for (int waited = 0; waited < kLongWaitMs && !ended; waited += 50) {
        one->waitForFinished(25);
        two->waitForFinished(25);
        if (one->state() == QProcess::NotRunning) ended = one.get();
        if (two->state() == QProcess::NotRunning) ended = two.get();
    }
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended->exitCode(), 0);
    QProcess* running = ended == one.get() ? two.get() : one.get();
    ASSERT_TRUE(waitUntilAnswering());
    EXPECT_EQ(running->state(), QProcess::Running);
    endNormally(*running);
}

TEST_F(StartUpTest, SocketLeftByACrashDoesNotBlockTheNextStart) {
    // A socket file nobody listens on, as a killed instance leaves it.
    const QByteArray path = socketPath().toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_FALSE(answersComeToFront());

    auto instance = start();
    ASSERT_TRUE(waitUntilAnswering());

    // Killed outright, it leaves its socket behind; the next start still runs.
    instance->kill();
    instance->waitForFinished(kLongWaitMs);
    EXPECT_TRUE(testsupport::fileExists(path.toStdString()));
    auto next = start();
    ASSERT_TRUE(waitUntilAnswering());
    EXPECT_EQ(next->state(), QProcess::Running);
    endNormally(*next);
}

TEST_F(ShellTest, ExitSavesTheOptionsOnce) {
    startWindow();
    window->runCommand(57665);  // Exit closes the window
    EXPECT_FALSE(window->isVisible());
    session->options().jpgQuality = 33;
    session->saveAtExit(window.get());
    EXPECT_NE(testsupport::readFile(home->settingsIni()).find("JpgQuality=33"), std::string::npos);
    EXPECT_FALSE(session->settings().windowGeometry().isEmpty());

    // However the end came about, a second pass writes nothing.
    testsupport::writeFile(home->settingsIni(), "[General]\nJpgQuality=5\n");
    session->options().jpgQuality = 44;
    session->saveAtExit(window.get());
    EXPECT_EQ(testsupport::readFile(home->settingsIni()), "[General]\nJpgQuality=5\n");
}

TEST(WindowPlacement, StoredRectangleIsFittedToTheScreen) {
    const QSize minimum(800, 600);
    const struct {
        QRect stored;
        QRect screen;
        QRect fitted;
    } cases[] = {
        {{100, 50, 1000, 700}, {0, 0, 1280, 800}, {100, 50, 1000, 700}},  // as it was
        {{700, 500, 1000, 700}, {0, 0, 1280, 800}, {280, 100, 1000, 700}},
        {{-300, -40, 900, 650}, {0, 0, 1280, 800}, {0, 0, 900, 650}},
        // Stored under a smaller scale factor: larger than the screen is now.
        {{90, 60, 1800, 1100}, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {{10, 10, 400, 300}, {0, 0, 1280, 800}, {10, 10, 800, 600}},  // the least size
        {{100, 100, 1000, 700}, {1280, 0, 1920, 1080}, {1280, 100, 1000, 700}},
        {{0, 0, 1000, 700}, {0, 0, 700, 500}, {0, 0, 800, 600}},  // a screen below the least
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitWindowRect(c.stored, c.screen, minimum), c.fitted) << c.stored.x();
}

TEST_F(ShellTest, WindowComesBackWhereItWasWhenQtRefusesItsOwnRecord) {
    startWindow();
    window->setGeometry(QRect(20, 30, 810, 650));
    closeWindow();
    AppSettings& settings = session->settings();
    EXPECT_EQ(settings.windowNormalRect().size(), QSize(810, 650));
    // Qt refuses its record after a change of scale factor; one it cannot read stands in.
    settings.setWindowGeometry("not a record of Qt's");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (bool maximized : {false, true}) {
        SCOPED_TRACE(maximized);
        settings.setWindowNormalRect(settings.windowNormalRect(), maximized);
        MainWindow next(MainWindowContext{session->options(), settings, QString()},
                        new RecordingJobView);
        EXPECT_EQ(next.geometry(),
                  FitWindowRect(settings.windowNormalRect(), available, QSize(800, 600)));
        EXPECT_EQ(next.geometry().height(), 650) << "not the first start's size";
        EXPECT_EQ(next.windowState().testFlag(Qt::WindowMaximized), maximized);
    }
}

// A settings file the program cannot use is said once as the window comes up, and at the
// end that the options were not saved, rather than the user's changes being lost unsaid.
TEST_F(ShellTest, AnUnusableSettingsFileIsToldAtStartAndAtExit) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> plant;
        const char* problem;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, "is not a regular file"},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "is not a regular file"},
        {"link to /dev/zero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
         "is not a regular file"},
        {"2 MB", [](const std::string& p) { testsupport::writeFile(p, std::string(2 << 20, ';')); },
         "is larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home = std::make_unique<TemporaryHome>();
        PlantSettingsFile(*home, c.plant);
        startWindow();
        const QString settingsIni = QString::fromStdString(home->settingsIni());
        UserStandIn user;
        session->tellSettingsProblem(window.get());
        session->tellSettingsProblem(window.get());
        window->runCommand(57665);
        session->saveAtExit(window.get(), true);
        EXPECT_EQ(user.boxTexts,
                  QStringList({"The settings file '" + settingsIni + "' " + c.problem +
                                   "; the default settings are used.\nOptions changed now will "
                                   "not be kept when the program ends.",
                               "The options could not be saved: the settings file '" + settingsIni +
                                   "' " + c.problem + "."}));
        window.reset();
        session.reset();
    }
}

// A signal to end closes the window as Exit does; one ignored from the start (nohup) stays
// ignored, and each is put back as it was afterwards.
TEST(TerminationSignals, EndTheProgramUnlessIgnoredFromTheStart) {
    struct sigaction hangUp {};
    struct sigaction terminate {};
    ::sigaction(SIGHUP, nullptr, &hangUp);
    ::sigaction(SIGTERM, nullptr, &terminate);
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGTERM, SIG_DFL);
    int calls = 0;
    {
        TerminationSignals termination([&calls] { ++calls; });
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        ::sigaction(SIGTERM, nullptr, &now);
        EXPECT_NE(now.sa_handler, SIG_DFL);
        EXPECT_NE(now.sa_handler, SIG_IGN);
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        EXPECT_TRUE(WaitUntil([&calls] { return calls > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
    }
    struct sigaction after {};
    ::sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    ::sigaction(SIGHUP, &hangUp, nullptr);
    ::sigaction(SIGTERM, &terminate, nullptr);
}

TEST_F(ShellTest, ComingToTheFrontRestoresAMinimizedWindow) {
    startWindow();
    window->showMinimized();
    QCoreApplication::processEvents();
    window->comeToFront();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace vexo::shelltest
