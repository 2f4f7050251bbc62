// Running a piece of a test in a forked child process, for what must not touch the test
// program itself: resource limits, signals, process-wide registers.
#pragma once

#include <functional>

namespace vexo::testsupport {

// Runs body in a forked child that ends with _exit(body()). Returns the child's exit status,
// or 128 + the signal that ended it; -1 when no child could be made.
int RunInChildProcess(const std::function<int()>& body);

}  // namespace vexo::testsupport
