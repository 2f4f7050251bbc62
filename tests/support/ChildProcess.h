// SPDX-License-Identifier: GPL-3.0-or-later
// Running a piece of a test in a forked child process, for what must not touch the test
// program itself: resource limits, signals, process-wide registers.
#pragma once

#include <functional>

namespace vexo::testsupport {

// Runs body in a forked child that ends with _exit(body()). Returns the child's exit status,
// or 128 + the signal that ended it; -1 when no child could be made. The body starts with
// no signal ignored or blocked.
int RunInChildProcess(const std::function<int()>& body);

// For a forked child before it runs its program: no signal ignored and none blocked, whatever
// the test program inherited (a nohup start ignores SIGHUP, a background job of a script
// SIGINT and SIGQUIT), so the program starts as it would from a terminal. Async-signal-safe.
void ResetSignalsToDefaults();

}  // namespace vexo::testsupport
