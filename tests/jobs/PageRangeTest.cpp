// SPDX-License-Identifier: GPL-3.0-or-later
// Page ranges and the names a source path gives its outputs.
#include <gtest/gtest.h>

#include <climits>

#include "jobs/setup/ConversionOptions.h"
#include "jobs/worker/PageRange.h"
#include "jobs/worker/SourcePath.h"

namespace vexo {

namespace {

// Checks how page numbers typed as text become a page range, and how a source path is split and
// turned into the folder for a job's output. Number parsing comes first because the begin and end
// of a single job are text that may be empty or hold no number. Batch jobs take only a page count
// and are held to 1000 pages. The path cases feed the result of SplitSourcePath into JobFolderFor,
// first with default options and then with a chosen output folder.
TEST(PageRange, LeadingNumber) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so "1e3" gives 1. Text without a number gives 0, and numbers too large for an int
    // stop at its limits.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12", 12},
                 {"  7x", 7},
                 {"-3", -3},
                 {"+4", 4},
                 {"abc", 0},
                 {"", 0},
                 {" ", 0},
                 {"0", 0},
                 {"1e3", 1},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(PageRange, Batch) {
    EXPECT_FALSE(BatchPageRange(0));
    const auto small = BatchPageRange(999);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->first, 1);
    EXPECT_EQ(small->last, 999);
    EXPECT_FALSE(small->capped);
    const auto big = BatchPageRange(1200);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->last, 1000);
    EXPECT_TRUE(big->capped);
    // The cap counts as applied only when pages are left out: 1000 pages fit exactly, 1200 do not.
    EXPECT_FALSE(BatchPageRange(1000)->capped);
}

TEST(PageRange, SingleJob) {
    // A begin that reads as 0 starts at page 1, and an end that is missing, negative or past the
    // document becomes the last page: "" to "50" of 12 gives 1 to 12. A begin past the end, as in
    // "7" of 5 or "6" to "5", gives no range.
    const struct {
        const char* begin;
        const char* end;
        int pages;
        int first;  // 0: no range
        int last;
    } cases[] = {
        {"0", "", 12, 1, 12}, {"abc", "", 3, 1, 3}, {"", "50", 12, 1, 12}, {"7", "", 5, 0, 0},
        {"4", "6", 9, 4, 6},  {"3", "-2", 5, 3, 5}, {"6", "5", 9, 0, 0},   {"1", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + ".." + c.end + " of " + std::to_string(c.pages));
        const auto range = SingleJobPageRange(c.begin, c.end, c.pages);
        if (c.first == 0) {
            EXPECT_FALSE(range);
            // An empty range must not be dereferenced, so the checks below are skipped.
            continue;
        }
        ASSERT_TRUE(range);
        EXPECT_EQ(range->first, c.first);
        EXPECT_EQ(range->last, c.last);
    }
}

TEST(SourcePath, SplitAndJobFolder) {
    const struct {
        const char* path;
        const char* directory;
        const char* title;
        const char* displayName;
        const char* jobFolderBeside;
    } cases[] = {
        {"/docs/report.pdf", "/docs/", "report", "report.pdf", "/docs/report/"},
        {"/docs/a.b.pdf", "/docs/", "a.b", "a.b.pdf", "/docs/a.b/"},
        {"/docs/report", "/docs/", "report", "report", "/docs/report/"},
        {"report.pdf", "", "report", "report.pdf", "report/"},
        {"/v1.2/notes.PDF", "/v1.2/", "notes", "notes.PDF", "/v1.2/notes/"},
        {"/docs/report.", "/docs/", "report", "report", "/docs/report/"},
        // Titles that cannot name a folder of their own.
        {"/docs/.pdf", "/docs/", "_pdf", ".pdf", "/docs/_pdf/"},
        {"/docs/..pdf", "/docs/", "__pdf", "..pdf", "/docs/__pdf/"},
        {"/docs/...pdf", "/docs/", "___pdf", "...pdf", "/docs/___pdf/"},
        {"/docs/", "/docs/", "_", "", "/docs/_/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SourcePathParts parts = SplitSourcePath(c.path);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.title, c.title);
        EXPECT_EQ(parts.displayName(), c.displayName);
        ConversionOptions options;
        // With default options the job folder lies beside the source, so the documents folder
        // passed here must not appear in the result. A source without a directory gives a relative
        // folder, "report/".
        EXPECT_EQ(JobFolderFor(parts, options, "/home/me/Documents/"), c.jobFolderBeside);
    }
    ConversionOptions specific;
    specific.outputPathChoice = 1;
    // The save path works with or without its final slash; both spellings must give one and the
    // same job folder.
    for (const char* savePath : {"/out", "/out/"}) {
        specific.savePath = savePath;
        EXPECT_EQ(
            JobFolderFor(SplitSourcePath("/docs/report.pdf"), specific, "/home/me/Documents/"),
            "/out/report/");
    }
    // With a chosen folder that is empty, the documents folder takes its place and not the
    // source's own directory.
    specific.savePath = "";
    EXPECT_EQ(JobFolderFor(SplitSourcePath("/docs/report.pdf"), specific, "/home/me/Documents/"),
              "/home/me/Documents/report/");
}

}  // namespace

}  // namespace vexo
