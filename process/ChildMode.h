// The child side of a conversion in a child process: the converter program started with
// kChildModeArgument reads its job from the parent, converts that one file with the worker
// and sends every status, message, progress, written file, caption and its outcome back.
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

// The whole child mode: the exchange runs over the socket the parent put on standard input
// and output. Returns the process's exit code: 0 converted, 1 not, 2 no valid job arrived.
int RunChildMode(const BeforeConversionHook& hook = {});

}  // namespace vexo
