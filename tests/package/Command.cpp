// SPDX-License-Identifier: GPL-3.0-or-later
#include "Command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "ChildProcess.h"
#include "TempDir.h"

namespace vexo::packagetest {

using testsupport::readFile;
using testsupport::TempDir;

// Runs a program in a forked child and collects its exit status and output, with small text
// helpers for reading that output. The child's output goes to two temporary files that are read
// after it has ended, so a long output cannot block it as a full pipe would. An empty command or a
// failed fork leaves the status at -1.
CommandResult RunCommand(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment, const std::string& folder) {
    CommandResult result;
    if (command.empty()) return result;
    const TempDir outputs;
    const std::string outPath = outputs.file("stdout"), errPath = outputs.file("stderr");
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        testsupport::ResetSignalsToDefaults();
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        // 126 and 127 follow the shell's custom for a command that could not be run or found.
        // _exit leaves the output buffers copied from the test unflushed.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by SIGKILL, signal 9, gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

// A break at the end adds no empty line, but one in the middle counts: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, as an empty text is found at any position.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::string BuildFolder() { return VEXO_BUILD_FOLDER "/"; }
std::string SourceFolder() { return VEXO_SOURCE_FOLDER "/"; }

}  // namespace vexo::packagetest
