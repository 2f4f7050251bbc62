// SPDX-License-Identifier: GPL-3.0-or-later
// Runs vexo-pdf2html (or its test build with the crash and hang stand-ins) as a program,
// in a temporary folder of its own, and looks at what it left there.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TempDir.h"

namespace vexo::clitest {

enum class Program { Shipped, TestHooks };

struct CliRun {
    std::vector<std::string> args{};
    Program program = Program::Shipped;
    std::vector<std::string> environment{};  // "NAME=value"
    std::string input{};                     // standard input
    std::function<void(pid_t)> during{};     // runs while the program runs
    // Above 0: every file it writes is capped at that many bytes, as a full disk would.
    long fileSizeLimit = 0;
    // Above 0: the stack limit the program starts with. Each new thread asks for that much,
    // so one far larger than the machine's memory leaves no thread to be had.
    long long stackLimit = 0;
    std::string workingFolder{};  // empty: the test's own
    // Standard output goes there instead of into the result ("/dev/full"); or, with
    // closedStdout, into a pipe whose reader has already gone.
    std::string stdoutPath{};
    bool closedStdout = false;
    // Signals the program starts with ignored, as under nohup; all others at their defaults
    // and none blocked, whatever the test program was started with.
    std::vector<int> ignoredSignals{};
};

struct CliResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// The saved settings are read from <dir>/config.
CliResult RunCli(const testsupport::TempDir& dir, const CliRun& run);

bool Contains(const std::string& text, const std::string& part);

// A PDF of `pages` small pages, each with one line of text.
bool WritePdf(const std::string& path, int pages, const std::string& word = "Hello");

// Waits until the program has started a child and returns its pid (-1 after a minute).
pid_t WaitForAChild(pid_t parent);
// Waits until a file whose name ends with the suffix exists somewhere under the folder.
bool WaitForFileEndingWith(const std::string& folder, const std::string& suffix);
// Polls the condition every 50 ms until it holds; false after a minute.
bool WaitUntil(const std::function<bool()>& condition);
// Waits until the file holds the text; false after a minute.
bool WaitForText(const std::string& path, const std::string& part);
// Waits until the process is gone (or a zombie); false after a minute.
bool WaitUntilGone(pid_t pid);

// Everything below the folder, hidden entries too: relative path -> bytes ("(folder)").
std::map<std::string, std::string> FolderBytes(const std::string& folder);

// What no run may leave under the folder: temporaries of atomic writes, staging folders, and
// empty folders (the settings folder aside). Paths relative to the folder.
std::vector<std::string> LeftOvers(const std::string& folder);

}  // namespace vexo::clitest
