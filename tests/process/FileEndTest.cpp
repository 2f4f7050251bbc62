// The sentences that tell why a file in a child process was not converted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "process/FileEnd.h"

namespace vexo {

namespace {

TEST(FileEnd, TellsHowTheChildEndedAndWhereAnIncompleteResultIs) {
    const struct {
        FileEndKind kind;
        int waitStatus;
        bool kept;
        const char* text;
    } cases[] = {
        {FileEndKind::Crashed, W_EXITCODE(0, SIGSEGV), false,
         "the conversion crashed (Segmentation fault); the file was skipped."},
        {FileEndKind::Crashed, W_EXITCODE(0, SIGTERM), true,
         "the conversion was ended by a signal (Terminated); the file was skipped. The folder "
         "'/out/doc/' holds an incomplete result."},
        {FileEndKind::Crashed, W_EXITCODE(3, 0), false,
         "the conversion ended without a result (exit status 3); the file was skipped."},
        {FileEndKind::OutOfMemory, W_EXITCODE(97, 0), true,
         "needed more than 512 MB of memory; the file was skipped. The folder '/out/doc/' "
         "holds an incomplete result."},
        {FileEndKind::TimedOut, W_EXITCODE(0, SIGKILL), false,
         "no progress for 60 seconds; the conversion of this file was stopped."},
        {FileEndKind::EndedAtOnce, W_EXITCODE(0, SIGKILL), true,
         "the conversion was ended before it was complete. The folder '/out/doc/' holds an "
         "incomplete result."},
        {FileEndKind::Skipped, 0, false, ""},
        {FileEndKind::Converted, 0, false, ""},
    };
    for (const auto& c : cases) {
        FileEnd end;
        end.kind = c.kind;
        end.waitStatus = c.waitStatus;
        end.jobFolder = "/out/doc/";
        end.incompleteResultKept = c.kept;
        end.memoryLimitMb = 512;
        EXPECT_EQ(DescribeFileEnd(end, 60), c.text);
    }
}

}  // namespace

}  // namespace vexo
