// SPDX-License-Identifier: GPL-3.0-or-later
// A job folder changes whole or not at all: a run over an earlier result that fails, is
// stopped, crashes or is killed leaves that result byte for byte; a run that succeeds leaves
// exactly its own result beside the user's other files; sources of one title in one batch
// replace each other's results one after the other.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRun.h"
#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"

namespace vexo {

namespace {

using namespace vexo::testsupport;
using namespace vexo::clitest;

using Names = std::vector<std::string>;

// Pages of one inch, but the last of three inches, each with its number in words.
bool WritePagesPdf(const std::string& path, int pages, const std::string& word) {
    PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    for (int p = 1; p <= pages; ++p) {
        const double side = p == pages ? 216 : 72;
        pdf.addPage(
            "BT /" + font + " 10 Tf 5 20 Td " + pdfShow(word + " " + std::to_string(p)) + " ET",
            side, side);
    }
    return pdf.writeTo(path);
}

bool IsStopped(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

// A disk that fills part-way (a file size limit: the last page's background is too large
// at the new zoom) ends the re-run, and the earlier result stays as it was.
TEST(CliWholeResult, ARerunThatFailsPartWayKeepsTheEarlierResult) {
    TempDir dir;
    const std::string src = dir.file("src/");
    std::filesystem::create_directories(src);
    ASSERT_TRUE(WritePagesPdf(src + "doc.pdf", 3, "Page"));
    auto args = [&](const char* zoom) {
        return std::vector<std::string>{"--mode", "frame", "--format",     "bmp",
                                        "--zoom", zoom,    src + "doc.pdf"};
    };
    // At 100 % the backgrounds are 30 and 270 KB, at 200 % 120 KB and 1 MB.
    ASSERT_EQ(RunCli(dir, {.args = args("100"), .fileSizeLimit = 500000}).status, 0);
    const auto earlier = FolderBytes(src);
    ASSERT_EQ(earlier.size(), 10u);  // the PDF, the folder, 5 HTML files, 3 backgrounds

    const CliResult r = RunCli(dir, {.args = args("200"), .fileSizeLimit = 500000});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "Cannot make the background of page 3 ('" + src +
                                    "doc/doc003.bmp'): File too large. The earlier result in '" +
                                    src + "doc/' was kept.\n"))
        << r.err;
    EXPECT_EQ(r.out, "");  // no file of the new result took its place
    EXPECT_TRUE(FolderBytes(src) == earlier);
    EXPECT_EQ(LeftOvers(dir.path()), Names{});
}

// A re-run that crashes, is ended by a second Ctrl-C, or loses its converter to SIGKILL
// leaves the earlier result byte for byte and no staging folder; one whose converter and
// child were both killed leaves its staging folder to the next run into that folder.
TEST(CliWholeResult, ACrashedStoppedOrKilledRerunKeepsTheEarlierResult) {
    struct Case {
        const char* name;
        const char* hook;
        int status;
        const char* note;  // the file's note on stderr, after its path
        std::function<void(const std::string& err, pid_t converter, pid_t child)> act;
    };
    const Case cases[] = {
        {"crash", "VEXO_PDF2HTML_TEST_ABORT_ON", 1,
         ": the conversion crashed (Aborted); the file was skipped. The earlier result in '",
         nullptr},
        {"Ctrl-C twice", "VEXO_PDF2HTML_TEST_HANG_ON", 130,
         ": the conversion was ended before it was complete. The earlier result in '",
         [](const std::string& err, pid_t converter, pid_t) {
             kill(converter, SIGINT);
             ASSERT_TRUE(WaitForText(err, "stopping after the files in progress"));
             kill(converter, SIGINT);
         }},
        {"converter killed", "VEXO_PDF2HTML_TEST_HANG_ON", 128 + SIGKILL, nullptr,
         [](const std::string&, pid_t converter, pid_t) { kill(converter, SIGKILL); }},
        {"converter and child killed", "VEXO_PDF2HTML_TEST_HANG_ON", 128 + SIGKILL, nullptr,
         [](const std::string&, pid_t converter, pid_t child) {
             // Stopped first, so it cannot clean up after its child.
             kill(converter, SIGSTOP);
             ASSERT_TRUE(WaitUntil([&] { return IsStopped(converter); }));
             kill(child, SIGKILL);
             ASSERT_TRUE(WaitUntilGone(child));
             kill(converter, SIGKILL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string src = dir.file("src/");
        std::filesystem::create_directories(src);
        ASSERT_TRUE(WritePagesPdf(src + "doc.pdf", 3, "Page"));
        const std::vector<std::string> args = {"--mode", "frame", "--format", "png",
                                               src + "doc.pdf"};
        ASSERT_EQ(RunCli(dir, {.args = args}).status, 0);
        const auto earlier = FolderBytes(src);

        pid_t child = -1;
        const CliResult r = RunCli(dir, {.args = args,
                                         .program = Program::TestHooks,
                                         .environment = {std::string(c.hook) + "=doc.pdf"},
                                         .during = [&](pid_t converter) {
                                             if (!c.act) return;
                                             child = WaitForAChild(converter);
                                             // The child has begun writing its staging folder.
                                             ASSERT_TRUE(WaitForFileEndingWith(src, ".tmp"));
                                             c.act(dir.file("stderr.txt"), converter, child);
                                         }});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.note) {
            EXPECT_TRUE(Contains(r.err, src + "doc.pdf" + c.note + src + "doc/' was kept.\n"))
                << r.err;
        }
        if (child > 0) {
            ASSERT_TRUE(WaitUntilGone(child));
        }

        auto now = FolderBytes(src);
        if (std::string(c.name) == "converter and child killed") {
            // The staging folder is left: nobody lived to remove it.
            const std::string staging = "doc/.vexo-staging-" + std::to_string(child);
            EXPECT_EQ(now.count(staging), 1u);
            std::erase_if(now, [&](const auto& entry) { return entry.first.find(staging) == 0; });
            EXPECT_TRUE(now == earlier);
            // The next run into the folder sweeps it away.
            ASSERT_EQ(RunCli(dir, {.args = args}).status, 0);
            now = FolderBytes(src);
        }
        EXPECT_TRUE(now == earlier);
        EXPECT_EQ(LeftOvers(dir.path()), Names{});
    }
}

// A shorter re-run (fewer pages, another layout and image format, a page range) leaves no
// page, background, index or frameset of the earlier result; the user's files stay.
TEST(CliWholeResult, AShorterRerunLeavesOnlyItsOwnResult) {
    TempDir dir;
    const std::string src = dir.file("src/");
    std::filesystem::create_directories(src + "doc");
    ASSERT_TRUE(writeFile(src + "doc/notes.txt", "mine\n"));
    ASSERT_TRUE(writeFile(src + "doc/other-1.html", "another title's page\n"));
    ASSERT_TRUE(WritePagesPdf(src + "doc.pdf", 5, "First"));
    ASSERT_EQ(RunCli(dir, {.args = {"--mode", "frame", "--format", "png", src + "doc.pdf"}}).status,
              0);
    ASSERT_EQ(listFolder(src + "doc").size(), 14u);

    ASSERT_TRUE(WritePagesPdf(src + "doc.pdf", 3, "Second"));
    const CliResult r =
        RunCli(dir, {.args = {"--mode", "page", "--format", "jpg", src + "doc.pdf"}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(listFolder(src + "doc"),
              (Names{"doc-1.html", "doc-2.html", "doc-3.html", "doc001.jpg", "doc002.jpg",
                     "doc003.jpg", "notes.txt", "other-1.html"}));
    EXPECT_TRUE(Contains(readFile(src + "doc/doc-3.html"), "Second"));
    // Only the files of the new result are named as written.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6);

    const CliResult range = RunCli(
        dir, {.args = {"--mode", "single", "--format", "gif", "--pages", "2-3", src + "doc.pdf"}});
    ASSERT_EQ(range.status, 0) << range.err;
    EXPECT_EQ(listFolder(src + "doc"),
              (Names{"doc.html", "doc001.gif", "doc002.gif", "notes.txt", "other-1.html"}));
    EXPECT_EQ(readFile(src + "doc/notes.txt"), "mine\n");
    EXPECT_EQ(LeftOvers(dir.path()), Names{});
}

// Two sources of one title written into one output folder: the user is told once, the
// later replaces the earlier's result whole, and with -j 2 they do not run at once.
TEST(CliWholeResult, SourcesOfOneTitleReplaceEachOtherInTurn) {
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        TempDir dir;
        for (const char* folder : {"a", "b", "c"})
            std::filesystem::create_directories(dir.file(folder));
        ASSERT_TRUE(WritePagesPdf(dir.file("a/x.pdf"), 5, "First"));
        ASSERT_TRUE(WritePagesPdf(dir.file("b/x.pdf"), 3, "Second"));
        ASSERT_TRUE(WritePagesPdf(dir.file("c/y.pdf"), 1, "Other"));
        const CliResult r =
            RunCli(dir, {.args = {"-q", "-j", jobs, "-o", dir.file("out"), "--format", "png",
                                  dir.file("a/x.pdf"), dir.file("b/x.pdf"), dir.file("c/y.pdf")}});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "vexo-pdf2html: warning: '" + dir.file("a/x.pdf") + "' and '" +
                             dir.file("b/x.pdf") + "' share the folder '" + dir.file("out/x/") +
                             "'; the later one replaces the earlier.\n");
        EXPECT_EQ(listFolder(dir.file("out/x")),
                  (Names{"x-1.html", "x-2.html", "x-3.html", "x001.png", "x002.png", "x003.png"}));
        EXPECT_TRUE(Contains(readFile(dir.file("out/x/x-1.html")), "Second"));
        EXPECT_TRUE(fileExists(dir.file("out/y/y-1.html")));
    }
}

}  // namespace

}  // namespace vexo
