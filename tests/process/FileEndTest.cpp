// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences that tell why a file in a child process was not converted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "process/FileEnd.h"

namespace vexo {

namespace {

// Each row builds a wait status by hand, so the sentences are checked without starting or killing
// a child process. The kind is decisive, not the status alone: SIGKILL stands in rows of the kinds
// Crashed, TimedOut and EndedAtOnce, and each of these expects a different sentence.
TEST(FileEnd, TellsHowTheChildEndedAndWhatBecameOfTheResult) {
    // One value for the two flags of FileEnd, so a row cannot claim a kept earlier result and a
    // new one at the same time.
    enum class Result { None, EarlierKept, NewInPlace };
    const struct {
        FileEndKind kind;
        // W_EXITCODE takes the exit status first and the signal second and packs them as wait()
        // reports them: (3, 0) gives 768, which is 3 * 256, and (0, SIGKILL) gives 9.
        int waitStatus;
        Result result;
        const char* text;
    } cases[] = {
        {FileEndKind::Crashed, W_EXITCODE(0, SIGSEGV), Result::None,
         "the conversion crashed (Segmentation fault); the file was skipped."},
        {FileEndKind::Crashed, W_EXITCODE(0, SIGTERM), Result::EarlierKept,
         "the conversion was ended by a signal (Terminated); the file was skipped. The earlier "
         "result in '/out/doc/' was kept."},
        {FileEndKind::Crashed, W_EXITCODE(0, SIGHUP), Result::None,
         "the conversion was ended by a signal (Hangup); the file was skipped."},
        {FileEndKind::Crashed, W_EXITCODE(0, SIGINT), Result::None,
         "the conversion was ended by a signal (Interrupt); the file was skipped."},
        {FileEndKind::Crashed, W_EXITCODE(0, SIGQUIT), Result::None,
         "the conversion was ended by a signal (Quit); the file was skipped."},
        {FileEndKind::Crashed, W_EXITCODE(0, SIGKILL), Result::None,
         "the conversion was ended by a signal (Killed); the file was skipped."},
        {FileEndKind::Crashed, W_EXITCODE(0, SIGABRT), Result::None,
         "the conversion crashed (Aborted); the file was skipped."},
        {FileEndKind::Crashed, W_EXITCODE(3, 0), Result::None,
         "the conversion ended without a result (exit status 3); the file was skipped."},
        {FileEndKind::OutOfMemory, W_EXITCODE(97, 0), Result::EarlierKept,
         "needed more than 512 MB of memory; the file was skipped. The earlier result in "
         "'/out/doc/' was kept."},
        {FileEndKind::TimedOut, W_EXITCODE(0, SIGKILL), Result::None,
         "no progress for 60 seconds; the conversion of this file was stopped."},
        {FileEndKind::EndedAtOnce, W_EXITCODE(0, SIGKILL), Result::EarlierKept,
         "the conversion was ended before it was complete. The earlier result in '/out/doc/' "
         "was kept."},
        {FileEndKind::EndedAtOnce, W_EXITCODE(0, SIGKILL), Result::NewInPlace,
         "the conversion was ended before it was complete. Its new result was already complete "
         "and is in place in '/out/doc/'."},
        {FileEndKind::Skipped, 0, Result::None, ""},
        {FileEndKind::Converted, 0, Result::None, ""},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so no flag or folder of the row before can reach the next
        // sentence.
        FileEnd end;
        end.kind = c.kind;
        end.waitStatus = c.waitStatus;
        end.jobFolder = "/out/doc/";
        end.earlierResultKept = c.result == Result::EarlierKept;
        end.newResultInPlace = c.result == Result::NewInPlace;
        // Set for every row though only the OutOfMemory sentence names it, which also shows that
        // the other sentences leave it out.
        end.memoryLimitMb = 512;
        // The 60 is the number of seconds in the TimedOut sentence. The status is printed on
        // failure, but several rows share one, so the texts tell which row failed.
        EXPECT_EQ(DescribeFileEnd(end, 60), c.text) << c.waitStatus;
    }
}

}  // namespace

}  // namespace vexo
