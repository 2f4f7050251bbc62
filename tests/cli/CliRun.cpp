// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ChildProcess.h"
#include "PdfWriter.h"
#include "ProcessInfo.h"

namespace vexo::clitest {

using namespace vexo::testsupport;
using namespace std::chrono_literals;

// Runs the converter as a child process and gives tests ways to watch it and inspect what it left.
// RunCli forks, points the child's standard streams at files in dir, applies the requested limits
// and signals, and replaces the child with the program; the parent calls the during callback,
// reaps the child and reads the files back. The callback runs before the reaping, so the Wait
// functions can follow the live process through /proc and the folders. FolderBytes and LeftOvers
// inspect the folder tree, usually once the run has ended.
CliResult RunCli(const TempDir& dir, const CliRun& run) {
    const std::string outPath = dir.file("stdout.txt"), errPath = dir.file("stderr.txt"),
                      inPath = dir.file("stdin.txt");
    writeFile(inPath, run.input);
    const std::string exe =
        programFolder() +
        (run.program == Program::Shipped ? "vexo-pdf2html" : "vexo-pdf2html-testhooks");
    // These pointers borrow from exe and run.args, which must stay unchanged until execv; the
    // closing nullptr marks the end of the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string config = dir.file("config");
    int closedPipe[2] = {-1, -1};
    if (run.closedStdout && pipe(closedPipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        ResetSignalsToDefaults();
        // Ignored signals stay ignored across execv, so this must follow the reset, which would
        // undo it.
        for (int signalNumber : run.ignoredSignals) signal(signalNumber, SIG_IGN);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // putenv keeps the pointer itself, and the child's copy of run lasts until execv. Coming
        // after setenv, an entry here can override XDG_CONFIG_HOME.
        for (const auto& entry : run.environment) putenv(const_cast<char*>(entry.c_str()));
        // The folder changes before the opens below, so a relative stdoutPath is resolved against
        // workingFolder. _exit skips the exit handlers and buffered output inherited from the test
        // program.
        if (!run.workingFolder.empty() && chdir(run.workingFolder.c_str()) != 0) _exit(127);
        dup2(open(inPath.c_str(), O_RDONLY), STDIN_FILENO);
        if (run.closedStdout) {
            close(closedPipe[0]);
            dup2(closedPipe[1], STDOUT_FILENO);
        } else {
            const std::string& out = run.stdoutPath.empty() ? outPath : run.stdoutPath;
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        }
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        if (run.fileSizeLimit > 0) {
            // A write past the limit then fails with EFBIG instead of ending the program.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit),
                               static_cast<rlim_t>(run.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (run.stackLimit > 0) {
            rlimit limit{};
            getrlimit(RLIMIT_STACK, &limit);
            // Only the soft limit changes, and it is capped at the hard one because setrlimit
            // rejects a soft limit above it.
            limit.rlim_cur = std::min(static_cast<rlim_t>(run.stackLimit), limit.rlim_max);
            setrlimit(RLIMIT_STACK, &limit);
        }
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    // A pipe counts as broken only when no process holds its read end, so the parent must close
    // its copy too.
    if (run.closedStdout) {
        close(closedPipe[0]);
        close(closedPipe[1]);
    }
    if (run.during) run.during(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    CliResult result;
    // Exit status 1 stays 1, while death by SIGKILL (9) gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    // Removed so that a later run's during callback cannot match old text. When stdout went
    // elsewhere this file may not exist, and remove then just returns false.
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    std::filesystem::remove(inPath);
    return result;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool WritePdf(const std::string& path, int pages, const std::string& word) {
    PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    for (int p = 1; p <= pages; ++p)
        pdf.addPage(
            "BT /" + font + " 10 Tf 5 20 Td " + pdfShow(word + " " + std::to_string(p)) + " ET", 72,
            72);
    return pdf.writeTo(path);
}

bool WaitUntil(const std::function<bool()>& condition) {
    // 1200 tries with 50 ms sleeps make 60 seconds, plus the time the condition itself takes. The
    // check comes before the sleep, so a condition that already holds costs no delay.
    for (int tries = 0; tries < 1200; ++tries) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

namespace {

bool WaitFor(const std::function<bool()>& condition) { return WaitUntil(condition); }

}  // namespace

// The kernel lists the pids separated by spaces, and stoi stops at the first space: "412 413 "
// gives 412. The path names the main thread's task, so children started by other threads are not
// seen.
pid_t WaitForAChild(pid_t parent) {
    const std::string children =
        "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    pid_t child = -1;
    WaitFor([&] {
        const std::string text = readFile(children);
        if (text.empty()) return false;
        child = std::stoi(text);
        return true;
    });
    return child;
}

bool WaitForFileEndingWith(const std::string& folder, const std::string& suffix) {
    return WaitFor([&] {
        std::error_code error;
        // With the error code, a folder that does not exist yet gives an empty walk instead of an
        // exception, and the next try looks again.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            // The size check comes first because the subtraction would wrap around for a name
            // shorter than the suffix.
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        return false;
    });
}

bool WaitForText(const std::string& path, const std::string& part) {
    return WaitFor([&] { return Contains(readFile(path), part); });
}

bool WaitUntilGone(pid_t pid) {
    return WaitFor([pid] {
        const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        // The line looks like "412 (name) Z 1". The name may itself hold spaces or brackets, so
        // the state letter is found two places after the last bracket. A zombie counts as gone
        // because its entry stays until the parent reaps it, which a stopped parent cannot do.
        const auto close = stat.rfind(')');
        return stat.empty() ||
               (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z');
    });
}

// The map is ordered by path, so two snapshots compare equal whatever order the directory walk
// took.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> contents;
    std::error_code error;
    const std::filesystem::path root(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        const std::string relative = entry.path().lexically_relative(root).string();
        contents[relative] = entry.is_directory() ? "(folder)" : readFile(entry.path().string());
    }
    return contents;
}

std::vector<std::string> LeftOvers(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    const std::filesystem::path root(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        const std::string relative = entry.path().lexically_relative(root).string();
        // The walk still descends into the skipped folder, so the prefix test has to match the
        // paths inside it as well.
        if (relative.rfind("config", 0) == 0) continue;
        const bool temporary = entry.path().extension() == ".tmp";
        // is_empty on a regular file would test for zero size, so is_directory must come first.
        const bool emptyFolder = entry.is_directory() && std::filesystem::is_empty(entry.path());
        const bool staging = entry.path().filename().string().rfind(".vexo-staging-", 0) == 0;
        if (temporary || emptyFolder || staging) found.push_back(relative);
    }
    return found;
}

}  // namespace vexo::clitest
