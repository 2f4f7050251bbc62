// SPDX-License-Identifier: GPL-3.0-or-later
// Times the desktop program from its start to the first painted window, and measures the
// memory of the idle window, over several runs of a fresh process each.
//
// Usage: shell_startup_bench [runs]   (7 by default; QT_QPA_PLATFORM as set, else offscreen)
//
// Each run starts this program again as a child ("--child"), which runs the desktop program
// with a hook on its first paint: it writes the time since its own start, waits a second
// idle, writes its resident memory and ends. Each child gets a fresh temporary home.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/app/StartUp.h"

namespace {

using Clock = std::chrono::steady_clock;

long residentKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// The time this process has run, from the kernel's start time of the process.
double millisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    // Field 22 (start time in clock ticks since boot) counts from after the command name.
    const char* cursor = text.c_str() + close + 2;
    for (int field = 3; field < 22; ++field) cursor = std::strchr(cursor, ' ') + 1;
    const double startSeconds = std::atof(cursor) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startSeconds) * 1000.0;
}

int runChild(int argc, char** argv) {
    vexo::StartUpHooks hooks;
    hooks.firstPainted = [](QWidget& window) {
        std::printf("painted %.1f\n", millisecondsSinceProcessStart());
        std::fflush(stdout);
        QTimer::singleShot(1000, &window, [&window] {
            std::printf("idle %ld %ld\n", residentKb("VmRSS:"), residentKb("VmHWM:"));
            std::fflush(stdout);
            window.close();
        });
    };
    return vexo::RunDesktopProgram(argc, argv, hooks);
}

struct Run {
    double wallMs = 0;     // from fork to the line on the pipe
    double paintedMs = 0;  // as the child counted it from its start
    long rssKb = 0;
    long peakKb = 0;
};

bool runOnce(const char* self, Run& run) {
    vexo::testsupport::TempDir home;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        setenv("HOME", home.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.path() + "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
        execl(self, self, "--child", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    FILE* lines = fdopen(pipeEnds[0], "r");
    char line[256];
    bool painted = false, idle = false;
    while (fgets(line, sizeof line, lines)) {
        if (std::sscanf(line, "painted %lf", &run.paintedMs) == 1) {
            run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            painted = true;
        } else if (std::sscanf(line, "idle %ld %ld", &run.rssKb, &run.peakKb) == 2) {
            idle = true;
        }
    }
    fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    return painted && idle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return runChild(1, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> wall, painted, rss, peak;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!runOnce(argv[0], run)) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        wall.push_back(run.wallMs);
        painted.push_back(run.paintedMs);
        rss.push_back(run.rssKb / 1024.0);
        peak.push_back(run.peakKb / 1024.0);
    }
    std::printf("platform %s, %d runs (median, min, max)\n", std::getenv("QT_QPA_PLATFORM"), runs);
    auto line = [](const char* what, const std::vector<double>& values, const char* unit) {
        std::printf("  %-38s %8.1f %8.1f %8.1f %s\n", what, median(values),
                    *std::min_element(values.begin(), values.end()),
                    *std::max_element(values.begin(), values.end()), unit);
    };
    line("start to first painted window (fork)", wall, "ms");
    line("start to first painted window (child)", painted, "ms");
    line("idle window, resident memory", rss, "MB");
    line("idle window, peak resident memory", peak, "MB");
    return 0;
}
