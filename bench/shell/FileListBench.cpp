// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's file list under load, in the real window on the offscreen platform.
//
// Usage: file_list_bench [files] [pages]   (500 files, a 200-page document by default)
//
// 1. Adding files: how long checking them with the PDF core takes on one thread (what the
//    window's thread would be held for if it checked a drop itself), then a drop of all of
//    them on the window: the time until every row is shown, and the longest time the
//    window's thread was blocked, seen as the longest gap between the ticks of a 1 ms timer.
// 2. A window run of a document (Start Convert, each file in a child process of
//    vexo-pdf2html) against vexo-pdf2html on a copy of the same document, both with the
//    default options: pages per second, and the window process's resident memory across
//    the run.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "TempDir.h"
#include "jobs/worker/JobFileCheck.h"
#include "shell/app/ShellSession.h"
#include "shell/view/CVexoRAR2AzuzView.h"
#include "shell/window/MainWindow.h"
#include "widgets/CXListCtrl.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The longest gap between two ticks of a 1 ms timer on the window's thread.
class BlockWatch {
  public:
    BlockWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            longest_ =
                std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
            last_ = now;
        });
    }
    void start() {
        longest_ = 0;
        last_ = Clock::now();
        timer_.start(1);
    }
    double stop() {
        timer_.stop();
        return longest_;
    }

  private:
    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
};

// Discards the folders the window asks the desktop to open.
class NoDesktop : public QObject {
    Q_OBJECT
  public slots:
    void open(const QUrl&) {}
};

void waitUntil(const std::function<bool()>& condition) {
    while (!condition()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

double runConverter(const std::string& converter, const std::string& pdf) {
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The paths it writes go to standard output; only the figures are wanted here.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        execl(converter.c_str(), converter.c_str(), "-q", "--no-settings", pdf.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return msSince(started);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int fileCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const int pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;

    vexo::testsupport::TempDir home;
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
    QApplication app(argc, argv);
    NoDesktop noDesktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &noDesktop, "open");

    vexo::ShellSession session;
    session.options().openResult = 0;
    const std::string& programFolder = session.folders().programFolder;
    auto* view = new vexo::CVexoRAR2AzuzView(
        {session.options(),
         programFolder,
         {session.folders().executableFolder + "vexo-pdf2html",
          vexo::DocumentsFolder(programFolder)}});
    vexo::MainWindow window(
        {session.options(), session.settings(), QString::fromStdString(programFolder)}, view);
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();

    // 1. Adding files.
    std::filesystem::create_directory(home.path() + "drop");
    QStringList paths;
    for (int i = 0; i < fileCount; ++i) {
        const std::string path = home.path() + "drop/file" + std::to_string(i) + ".pdf";
        if (!vexo::benchdocs::WriteStyledTextPdf(path, 3)) return 1;
        paths << QString::fromStdString(path);
    }
    double slowest = 0;
    const auto checkStart = Clock::now();
    for (const QString& path : paths) {
        const auto one = Clock::now();
        vexo::CheckJobFile(path.toStdString(), programFolder);
        slowest = std::max(slowest, msSince(one));
    }
    const double checkMs = msSince(checkStart);
    std::printf("== Adding %d files of 3 pages\n", fileCount);
    std::printf("  checking them on one thread      %8.1f ms (%.2f ms a file, slowest %.2f ms)\n",
                checkMs, checkMs / fileCount, slowest);

    BlockWatch watch;
    watch.start();
    const auto addStart = Clock::now();
    view->addFiles(paths, vexo::AddSource::Drop);
    waitUntil([&] { return !view->isAddingFiles(); });
    const double addMs = msSince(addStart);
    const double blockedMs = watch.stop();
    std::printf("  dropped on the window: all rows shown after %8.1f ms (%d rows)\n", addMs,
                view->list().GetItemCount());
    std::printf("  longest the window's thread was blocked  %8.1f ms\n", blockedMs);

    // 2. A window run against the converter.
    window.runCommand(32772);  // Remove All
    const std::string forWindow = home.path() + "window/doc.pdf";
    const std::string forConverter = home.path() + "converter/doc.pdf";
    std::filesystem::create_directory(home.path() + "window");
    std::filesystem::create_directory(home.path() + "converter");
    if (!vexo::benchdocs::WriteStyledTextPdf(forWindow, pages)) return 1;
    std::filesystem::copy_file(forWindow, forConverter);
    view->addFiles({QString::fromStdString(forWindow)}, vexo::AddSource::Drop);
    waitUntil([&] { return !view->isAddingFiles(); });

    std::vector<long> memory;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&memory] { memory.push_back(residentKb()); });
    memory.push_back(residentKb());
    sampler.start(100);
    watch.start();
    const auto runStart = Clock::now();
    window.runCommand(32773);  // Start Convert
    const double runMs = msSince(runStart);
    const double runBlockedMs = watch.stop();
    sampler.stop();
    memory.push_back(residentKb());
    const double converterMs = runConverter(session.folders().executableFolder + "vexo-pdf2html", forConverter);
    if (converterMs < 0 || !std::filesystem::exists(home.path() + "window/doc/doc-1.html")) {
        std::fprintf(stderr, "a conversion failed\n");
        return 1;
    }
    std::printf("== A %d-page document, default options (PNG at 100 %%, page files)\n", pages);
    std::printf("  window run      %8.1f ms %7.1f pages/s (window blocked at most %.1f ms)\n",
                runMs, pages * 1000.0 / runMs, runBlockedMs);
    std::printf("  vexo-pdf2html   %8.1f ms %7.1f pages/s\n", converterMs,
                pages * 1000.0 / converterMs);
    std::printf(
        "  window's resident memory: %.1f MB at the start, %.1f MB at most, %.1f MB at "
        "the end\n",
        memory.front() / 1024.0, *std::max_element(memory.begin(), memory.end()) / 1024.0,
        memory.back() / 1024.0);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return 0;
}

#include "FileListBench.moc"
