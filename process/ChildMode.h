// SPDX-License-Identifier: GPL-3.0-or-later
// The child side of conversions in a child process: the converter program started with
// kChildModeArgument (or a forked copy of the command-line converter) reads a job from the
// parent, converts that file with the worker and sends every status, message, progress,
// written file, caption and its outcome back, then waits for the next job, until the
// parent ends the exchange. What every file needs and no file changes (the core's
// settings, the language maps, the program's folders) is set up once; what a file may
// change is put back before the next.
#pragma once

#include <functional>
#include <string>

#include "process/ChildMessages.h"

namespace vexo {

class ConversionHost;

// The hidden argument that starts the converter program in child mode.
inline constexpr const char* kChildModeArgument = "--child-conversion";

// Test programs only: runs before the worker, once the job folder is known and sent.
using BeforeConversionHook =
    std::function<void(const ChildJob& job, const std::string& jobFolder, ConversionHost& host)>;

// The whole child mode of the started program: the exchange runs over the socket the parent
// put on standard input and output. Returns the process's exit status (see ServeParent).
int RunChildMode(const BeforeConversionHook& hook = {});

// Converts the jobs that arrive on the socket, one after the other. Returns 0 when the
// parent ended the exchange between files, 2 when something that is not a job arrived, 1
// when a job came to no outcome.
int ServeParent(int socket, const BeforeConversionHook& hook = {});

}  // namespace vexo
