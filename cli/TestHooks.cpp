// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TestHooks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "jobs/worker/SourcePath.h"
#include "jobs/worker/StagingFolder.h"
#include "platform/ConversionHost.h"
#include "platform/ReplacingFile.h"

namespace vexo {

namespace {

// Plays out a failure or a delay just before a job's conversion, for source paths that match an
// environment variable. The checks run in a fixed order, abort, hang, greedy, stall, slow, and are
// independent: the abort and both endless waits never come back, while the greedy and slow
// branches fall through to the checks below and then return to the caller.
bool SwitchedOn(const char* variable, const std::string& sourcePath) {
    const char* part = std::getenv(variable);
    // An empty value counts as off; without that test find would match it at position 0 of every
    // path.
    return part && *part && sourcePath.find(part) != std::string::npos;
}

}  // namespace

void TestHookBeforeConversion(const ChildJob& job, const std::string& jobFolder,
                              ConversionHost& host) {
    const std::string title = SplitSourcePath(job.sourcePath).title;
    if (SwitchedOn("VEXO_PDF2HTML_TEST_ABORT_ON", job.sourcePath)) {
        // The result is ignored, so a folder that already exists is no obstacle.
        mkdir(jobFolder.c_str(), 0777);
        StagingFolder staging(jobFolder);
        const std::string prefix = staging.path() + title;
        (void)ReplaceFileContents(prefix + "-1.html", "<html>page 1</html>\n",
                                  ReplacingFile::Durability::Cached);
        ReplacingFile unfinished(prefix + "-2.html");
        std::fputs("<html>page 2, cut", unfinished.stream());
        // Abort need not flush stdio buffers, so the cut text is pushed out first; abort also runs
        // no destructors, so neither the staging folder nor the unfinished file is tidied up by
        // its object.
        std::fflush(unfinished.stream());
        std::abort();
    }
    if (SwitchedOn("VEXO_PDF2HTML_TEST_HANG_ON", job.sourcePath)) {
        mkdir(jobFolder.c_str(), 0777);
        StagingFolder staging(jobFolder);
        ReplacingFile unfinished(staging.path() + title + "-1.html");
        std::fputs("<html>page 1, cut", unfinished.stream());
        std::fflush(unfinished.stream());
        // pause returns after a handled signal, hence the loop.
        for (;;) pause();
    }
    if (SwitchedOn("VEXO_PDF2HTML_TEST_GREEDY_ON", job.sourcePath)) {
        mkdir(jobFolder.c_str(), 0777);
        StagingFolder staging(jobFolder);
        ReplacingFile unfinished(staging.path() + title + "-1.html");
        std::fputs("<html>page 1, cut", unfinished.stream());
        std::fflush(unfinished.stream());
        // Steps of 8 MB, each written to, as a decoder of a huge image takes them; at most
        // 2 GB, should no limit stop it.
        constexpr std::size_t kStep = 8 << 20;
        std::vector<std::unique_ptr<char[]>> taken;
        // make_unique zero-fills each array, and that is the write to it. 2 GB in 8 MB steps makes
        // 256 rounds; a failed allocation throws out of the hook, otherwise the blocks are freed
        // when the branch ends.
        for (std::size_t total = 0; total < (std::size_t{2} << 30); total += kStep)
            taken.push_back(std::make_unique<char[]>(kStep));
    }
    if (SwitchedOn("VEXO_PDF2HTML_TEST_STALL_ON", job.sourcePath)) {
        mkdir(jobFolder.c_str(), 0777);
        StagingFolder staging(jobFolder);
        (void)ReplaceFileContents(staging.path() + title + "-1.html", "<html>page 1</html>\n",
                                  ReplacingFile::Durability::Cached);
        for (;;) pause();
    }
    if (SwitchedOn("VEXO_PDF2HTML_TEST_SLOW_ON", job.sourcePath)) {
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            host.pageProgress(ConversionStage::Rendering, step, kSteps);
        }
    }
}

}  // namespace vexo
