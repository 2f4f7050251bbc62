// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/FileEnd.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstring>

namespace vexo {

namespace {

// The signal test comes first because WEXITSTATUS means something only for a child that exited by
// itself. SIGSEGV reads as a crash, SIGTERM as ended by a signal, and exit status 3 as ended
// without a result.
std::string HowTheChildEnded(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) {
        const int signalNumber = WTERMSIG(waitStatus);
        // Copied at once, since strsignal may reuse its buffer at the next call.
        const std::string name = strsignal(signalNumber);
        // Signals that ask a process to end, from the system or a user, are no crash.
        for (int asked : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGKILL})
            if (signalNumber == asked) return "the conversion was ended by a signal (" + name + ")";
        return "the conversion crashed (" + name + ")";
    }
    return "the conversion ended without a result (exit status " +
           std::to_string(WEXITSTATUS(waitStatus)) + ")";
}

}  // namespace

// Kinds that never wrote to a job folder, or whose outcome the worker told itself, return early,
// so the sentences about the result in the folder are added only for a child that was cut short.
std::string DescribeFileEnd(const FileEnd& end, int timeoutSeconds) {
    std::string text;
    switch (end.kind) {
        case FileEndKind::Crashed:
            text = HowTheChildEnded(end.waitStatus) + "; the file was skipped.";
            break;
        case FileEndKind::OutOfMemory:
            text = "needed more than " + std::to_string(end.memoryLimitMb) +
                   " MB of memory; the file was skipped.";
            break;
        case FileEndKind::TimedOut:
            text = "no progress for " + std::to_string(timeoutSeconds) +
                   " seconds; the conversion of this file was stopped.";
            break;
        case FileEndKind::EndedAtOnce:
            text = "the conversion was ended before it was complete.";
            break;
        case FileEndKind::CouldNotStart:
            return end.reason;
        default:
            return {};
    }
    // A complete new result takes precedence: with both flags set, only it is mentioned.
    if (end.newResultInPlace)
        text += " Its new result was already complete and is in place in '" + end.jobFolder + "'.";
    else if (end.earlierResultKept)
        text += " The earlier result in '" + end.jobFolder + "' was kept.";
    return text;
}

}  // namespace vexo
