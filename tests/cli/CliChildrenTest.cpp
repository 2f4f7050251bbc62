// SPDX-License-Identifier: GPL-3.0-or-later
// The child processes of vexo-pdf2html: a crash or a hang costs one file and leaves nothing
// unfinished behind; progress keeps a slow file alive; every signal ends the run cleanly.
// The crashes and hangs are the test build's stand-ins (see cli/TestHooks.h).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "CliRun.h"
#include "TempDir.h"

namespace vexo {

using namespace vexo::testsupport;
using namespace vexo::clitest;
using namespace std::chrono_literals;

namespace {

TEST(CliChildren, ACrashCostsThatFileOnlyAndLeavesNothingOfIt) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("boom.pdf"), 2));
    ASSERT_TRUE(WritePdf(dir.file("fine.pdf"), 1));
    const CliResult r = RunCli(dir, {.args = {dir.file("boom.pdf"), dir.file("fine.pdf")},
                                     .program = Program::TestHooks,
                                     .environment = {"VEXO_PDF2HTML_TEST_ABORT_ON=boom.pdf"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, dir.file("boom.pdf") +
                                    ": the conversion crashed (Aborted); the file was skipped.\n"))
        << r.err;
    // The page it had written was staged only, and went with its staging folder.
    EXPECT_FALSE(Contains(r.out, "boom"));
    EXPECT_FALSE(fileExists(dir.file("boom")));
    EXPECT_TRUE(fileExists(dir.file("fine/fine-1.html")));
    EXPECT_EQ(LeftOvers(dir.path()), std::vector<std::string>{});
}

// The limits of these tests leave a loaded machine several times the longest silence of a
// sound child (its start under the sanitizers takes up to about a second).
TEST(CliChildren, AHangIsStoppedAfterTheTimeoutAndItsFolderRemoved) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("stuck.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("fine.pdf"), 1));
    const CliResult r =
        RunCli(dir, {.args = {"--timeout", "5", dir.file("stuck.pdf"), dir.file("fine.pdf")},
                     .program = Program::TestHooks,
                     .environment = {"VEXO_PDF2HTML_TEST_HANG_ON=stuck.pdf"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, dir.file("stuck.pdf") +
                                    ": no progress for 5 seconds; the conversion of this file "
                                    "was stopped.\n"))
        << r.err;
    EXPECT_FALSE(fileExists(dir.file("stuck")));  // it made the folder and finished nothing
    EXPECT_TRUE(fileExists(dir.file("fine/fine-1.html")));
    EXPECT_EQ(LeftOvers(dir.path()), std::vector<std::string>{});
}

// The stand-in takes memory in 8 MB steps, as a decoder of a huge image would; the limit
// ends that child alone, and the run goes on.
TEST(CliChildren, AChildOverItsMemoryLimitIsSkipped) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("greedy.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("fine.pdf"), 1));
    const CliResult r =
        RunCli(dir, {.args = {"--memory-limit", "64", "--report", dir.file("report.jsonl"),
                              dir.file("greedy.pdf"), dir.file("fine.pdf")},
                     .program = Program::TestHooks,
                     .environment = {"VEXO_PDF2HTML_TEST_GREEDY_ON=greedy.pdf"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, dir.file("greedy.pdf") +
                                    ": needed more than 64 MB of memory; the file was skipped.\n"))
        << r.err;
    EXPECT_FALSE(fileExists(dir.file("greedy")));  // it made the folder and finished nothing
    EXPECT_TRUE(fileExists(dir.file("fine/fine-1.html")));
    EXPECT_EQ(LeftOvers(dir.path()), std::vector<std::string>{});
    const std::string report = readFile(dir.file("report.jsonl"));
    const auto first = nlohmann::json::parse(report.substr(0, report.find('\n')), nullptr, false);
    ASSERT_FALSE(first.is_discarded()) << report;
    EXPECT_EQ(first["outcome"], "failed");
}

// A memory limit can refuse a thread its stack; the file is then converted on the thread
// there is, to the same bytes.
TEST(CliChildren, AFileConvertsWhenNoThreadCanBeStarted) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 4));
    const CliResult usual = RunCli(dir, {.args = {"--threads", "4", "-o", dir.file("usual"),
                                                  dir.file("doc.pdf")}});
    ASSERT_EQ(usual.status, 0) << usual.err;
    const CliResult r = RunCli(dir, {.args = {"--threads", "4", "-o", dir.file("threadless"),
                                              dir.file("doc.pdf")},
                                     .stackLimit = 1LL << 42});  // 4 TB a thread
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(Contains(r.err, "terminate")) << r.err;
    EXPECT_EQ(FolderBytes(dir.file("threadless")), FolderBytes(dir.file("usual")));
}

TEST(CliChildren, ProgressKeepsASlowFileAlive) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("slow.pdf"), 1));
    // The stand-in reports a page every half second for five seconds, longer than the limit.
    const CliResult r = RunCli(dir, {.args = {"--timeout", "4", dir.file("slow.pdf")},
                                     .program = Program::TestHooks,
                                     .environment = {"VEXO_PDF2HTML_TEST_SLOW_ON=slow.pdf"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fileExists(dir.file("slow/slow-1.html")));
}

TEST(CliChildren, TheShippedProgramHasNoTestSwitches) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 1));
    // With the switches, the abort would come first.
    const CliResult r = RunCli(dir, {.args = {dir.file("doc.pdf")},
                                     .program = Program::Shipped,
                                     .environment = {"VEXO_PDF2HTML_TEST_ABORT_ON=doc.pdf",
                                                     "VEXO_PDF2HTML_TEST_HANG_ON=doc.pdf"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fileExists(dir.file("doc/doc-1.html")));
}

TEST(CliSignals, EverySignalEndsTheRunCleanly) {
    struct Case {
        const char* name;
        std::vector<int> signals;
        int status;
        const char* text;
    };
    const Case cases[] = {
        {"Ctrl-C", {SIGINT}, 1, "stopping after the files in progress"},
        {"SIGTERM", {SIGTERM}, 1, "stopping after the files in progress"},
        {"Ctrl-C twice", {SIGINT, SIGINT}, 130, "ended at once"},
        {"SIGTERM twice", {SIGTERM, SIGTERM}, 128 + SIGTERM, "ended at once"},
        {"SIGHUP twice", {SIGHUP, SIGHUP}, 128 + SIGHUP, "ended at once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(WritePdf(dir.file("stuck.pdf"), 1));
        ASSERT_TRUE(WritePdf(dir.file("later.pdf"), 1));
        const CliResult r =
            // The limit ends the hung file after one signal; the signals come well before it.
            RunCli(dir, {.args = {"--timeout", "5", "--report", dir.file("report.jsonl"),
                                  dir.file("stuck.pdf"), dir.file("later.pdf")},
                         .program = Program::TestHooks,
                         .environment = {"VEXO_PDF2HTML_TEST_HANG_ON=stuck.pdf"},
                         .during = [&](pid_t pid) {
                             // Once the child has begun writing, so there is something to clean up.
                             WaitForAChild(pid);
                             WaitForFileEndingWith(dir.path(), ".tmp");
                             for (int signalNumber : c.signals) {
                                 kill(pid, signalNumber);
                                 std::this_thread::sleep_for(200ms);
                             }
                         }});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Contains(r.err, c.text)) << r.err;
        EXPECT_FALSE(fileExists(dir.file("stuck")));
        EXPECT_FALSE(fileExists(dir.file("later")));
        EXPECT_EQ(LeftOvers(dir.path()), std::vector<std::string>{});

        // The report accounts for both files, one valid line each.
        const std::string report = readFile(dir.file("report.jsonl"));
        std::vector<std::string> outcomes;
        for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const auto line = nlohmann::json::parse(report.substr(start, end - start), nullptr,
                                                    /*allow_exceptions=*/false);
            ASSERT_FALSE(line.is_discarded());
            outcomes.push_back(line["path"].get<std::string>() + " " +
                               line["outcome"].get<std::string>());
        }
        EXPECT_EQ(outcomes, (std::vector<std::string>{dir.file("stuck.pdf") + " failed",
                                                      dir.file("later.pdf") + " not-started"}));
    }
}

// Under nohup SIGHUP is ignored from the start; the run stays deaf to it, so it survives the
// end of the terminal session.
TEST(CliSignals, ASignalIgnoredAtStartStaysIgnored) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("slow.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("later.pdf"), 1));
    const CliResult r = RunCli(dir, {.args = {dir.file("slow.pdf"), dir.file("later.pdf")},
                                     .program = Program::TestHooks,
                                     .environment = {"VEXO_PDF2HTML_TEST_SLOW_ON=slow.pdf"},
                                     .during =
                                         [&](pid_t pid) {
                                             WaitForAChild(pid);
                                             kill(pid, SIGHUP);
                                             kill(pid, SIGHUP);
                                         },
                                     .ignoredSignals = {SIGHUP}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(Contains(r.err, "stopping")) << r.err;
    EXPECT_TRUE(fileExists(dir.file("slow/slow-1.html")));
    EXPECT_TRUE(fileExists(dir.file("later/later-1.html")));
}

TEST(CliSignals, AChildCleansUpAfterItselfWhenTheConverterIsKilled) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("stuck.pdf"), 1));
    pid_t child = -1;
    const CliResult r = RunCli(dir, {.args = {"--timeout", "0", dir.file("stuck.pdf")},
                                     .program = Program::TestHooks,
                                     .environment = {"VEXO_PDF2HTML_TEST_HANG_ON=stuck.pdf"},
                                     .during = [&](pid_t pid) {
                                         child = WaitForAChild(pid);
                                         WaitForFileEndingWith(dir.path(), ".tmp");
                                         kill(pid, SIGKILL);
                                     }});
    EXPECT_EQ(r.status, 128 + SIGKILL);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitUntilGone(child));
    EXPECT_FALSE(fileExists(dir.file("stuck")));
    EXPECT_EQ(LeftOvers(dir.path()), std::vector<std::string>{});
}

}  // namespace

}  // namespace vexo
