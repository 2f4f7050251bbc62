// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion worker end to end on small generated PDFs, with a recording host and an
// in-memory job list.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "RecordingHost.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "WorkerFixtures.h"
#include "engine/HtmlDeviceSettings.h"
#include "jobs/setup/ProgramFolders.h"
#include "jobs/worker/ConversionWorker.h"
#include "platform/InMemoryJobList.h"
#include "platform/StopEvent.h"

namespace vexo {

using namespace vexo::testsupport;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A case is a pair of steps around one run: arrange fills the Scenario, and check gets that same
// Scenario back with the report. They are std::function rather than plain pointers because
// SingleRange returns a lambda that carries values.
struct WorkerCase {
    const char* name;
    std::function<void(Scenario&)> arrange;
    std::function<void(Scenario&, const RunReport&)> check;
};

// gtest finds this by argument-dependent lookup when it prints a parameter. Without it, a failing
// case would be shown as a dump of the struct's raw bytes.
void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.name; }

// The cases compare messages for equality, so this text has to match the worker's letter for
// letter, grammar included.
std::string RangeMessage(const std::string& path, int pages) {
    return "The '" + path + "' file only contain " + std::to_string(pages) +
           " pages, please correct the page range in the setting dialog and try again.";
}

// A single-job run over one PDF of `pages` pages with the row's page texts.
std::function<void(Scenario&)> SingleRange(int pages, std::string begin, std::string end) {
    // Captures by value because the returned function is stored in kCases and runs long after
    // begin and end have gone out of scope.
    return [=](Scenario& s) {
        s.addPdf("doc.pdf", pages);
        // addPdf has to come first, since it makes the row whose page texts are replaced here.
        s.jobs.jobs()[0].beginPageText = begin;
        s.jobs.jobs()[0].endPageText = end;
        s.single = true;
    };
}

// Checks that exactly pages first..last were converted, as images 001 onwards.
void ExpectPages(Scenario& s, int first, int last, int pages) {
    // gtest evaluates the streamed part only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(s.host.messages.empty()) << s.host.messages.front();
    EXPECT_EQ(s.host.finishes, 1);
    // Walks the whole document, not just the range, so that a page written by mistake fails as
    // surely as a missing one. For pages 4 to 6 of 7, files 1, 2, 3 and 7 must be absent.
    for (int p = 1; p <= pages; ++p) {
        const bool inRange = p >= first && p <= last;
        EXPECT_EQ(s.exists("doc/doc-" + std::to_string(p) + ".html"), inRange) << "page " << p;
    }
    char image[32];
    // Images are numbered from 1 within the range, padded to at least three digits. Pages 4 to 6
    // give 6 - 4 + 1 = 3, so doc003.bmp must exist and doc004.bmp must not.
    std::snprintf(image, sizeof image, "doc/doc%03d.bmp", last - first + 1);
    EXPECT_TRUE(s.exists(image));
    std::snprintf(image, sizeof image, "doc/doc%03d.bmp", last - first + 2);
    EXPECT_FALSE(s.exists(image));
    // Page files keep the number of the source page while images start again at 1, so doc-4.html
    // has to refer to doc001.bmp. This catches a mix-up of the two numberings.
    EXPECT_TRUE(
        Contains(s.read("doc/doc-" + std::to_string(first) + ".html"), "src=\"doc001.bmp\""));
}

// Each row becomes one test, named by its first member, so the names must be unique and hold only
// letters, digits and underscores. Where a row sets no options, the output is one doc-N.html and
// one BMP image per page, in a folder named after the source and beside it.
const WorkerCase kCases[] = {
    {"UncheckedRowBetweenCheckedOnes",
     [](Scenario& s) {
         s.addPdf("a.pdf", 1);
         s.addPdf("b.pdf", 1, false);
         s.addPdf("c.pdf", 1);
     },
     [](Scenario& s, const RunReport& r) {
         // The report has an entry for each file taken up, not for each row. The unchecked row is
         // left out, so an index into files is not a row number, while caption() does take the row
         // number.
         EXPECT_EQ(r.files.size(), 2u);
         EXPECT_EQ(s.caption(0), "Open Result");
         EXPECT_EQ(s.caption(1), "Convert");
         EXPECT_EQ(s.caption(2), "Open Result");
         EXPECT_TRUE(s.exists("a/a-1.html"));
         EXPECT_FALSE(s.exists("b"));
         EXPECT_TRUE(s.exists("c/c-1.html"));
         EXPECT_EQ(s.host.statuses,
                   (std::vector<std::string>{"Converting a.pdf, please wait a moment...",
                                             "Converting c.pdf, please wait a moment..."}));
         EXPECT_EQ(s.host.finishes, 1);
     }},
    {"BatchOf1200PagesStopsAt1000AndSaysSo", [](Scenario& s) { s.addPdf("doc.pdf", 1200); },
     [](Scenario& s, const RunReport&) {
         // The limit is tested on both sides: page 1000 is written and page 1001 is not. The image
         // number simply grows to four digits here, as the padding to three is only a minimum.
         EXPECT_TRUE(s.exists("doc/doc-1000.html"));
         EXPECT_FALSE(s.exists("doc/doc-1001.html"));
         EXPECT_TRUE(s.exists("doc/doc1000.bmp"));
         // Fatal, because the next check reads the second entry. A shortened run sends a second
         // status that adds the limit to the first one's text; the 999-page case expects just one.
         ASSERT_EQ(s.host.statuses.size(), 2u);
         EXPECT_EQ(s.host.statuses[1],
                   "Converting doc.pdf, please wait a moment... (only pages 1 to 1000 of 1200 are "
                   "converted)");
         // The progress counts the 1000 pages converted, rendering first, then writing.
         std::vector<std::string> progress;
         // Builds 2000 entries, "rendering 1/1000" up to "rendering 1000/1000" and then the same
         // for "writing". Comparing the whole list also fixes the order, so a writing step told
         // before rendering is over would fail.
         for (const char* stage : {"rendering ", "writing "})
             for (int page = 1; page <= 1000; ++page)
                 progress.push_back(stage + std::to_string(page) + "/1000");
         EXPECT_EQ(s.host.progress, progress);
     }},
    {"BatchOf999PagesConvertsAll", [](Scenario& s) { s.addPdf("doc.pdf", 999); },
     [](Scenario& s, const RunReport&) {
         EXPECT_TRUE(s.exists("doc/doc-999.html"));
         EXPECT_TRUE(s.exists("doc/doc999.bmp"));
         EXPECT_EQ(s.host.statuses.size(), 1u);
     }},
    {"BatchDocumentWithoutPagesEndsTheRun",
     [](Scenario& s) {
         // With no pages, even the first page lies beyond the end, so the file is answered with
         // the range message for 0 pages.
         s.addPdf("empty.pdf", 0);
         s.addPdf("later.pdf", 1);
     },
     [](Scenario& s, const RunReport& r) {
         EXPECT_EQ(s.host.messages,
                   std::vector<std::string>{RangeMessage(s.dir.file("empty.pdf"), 0)});
         // The failing file still has its entry in the report, but the run ends there: later.pdf
         // is not started and the host gets no finish call. Other failures, such as a blocked
         // folder, let the run go on.
         EXPECT_EQ(r.files.size(), 1u);
         EXPECT_EQ(s.host.finishes, 0);
         EXPECT_FALSE(s.exists("later"));
     }},
    {"SingleBeginZeroCountsAsOne", SingleRange(3, "0", ""),
     [](Scenario& s, const RunReport&) { ExpectPages(s, 1, 3, 3); }},
    {"SingleBeginTextCountsAsOne", SingleRange(3, "abc", ""),
     [](Scenario& s, const RunReport&) { ExpectPages(s, 1, 3, 3); }},
    {"SingleEndBeyondDocumentIsLastPage", SingleRange(12, "", "50"),
     [](Scenario& s, const RunReport&) { ExpectPages(s, 1, 12, 12); }},
    {"SinglePagesFourToSixBecomeImagesOneToThree", SingleRange(7, " 4", "6"),
     [](Scenario& s, const RunReport&) { ExpectPages(s, 4, 6, 7); }},
    {"SingleBeginAfterLastPageEndsTheRun", SingleRange(5, "7", ""),
     [](Scenario& s, const RunReport& r) {
         EXPECT_EQ(s.host.messages,
                   std::vector<std::string>{RangeMessage(s.dir.file("doc.pdf"), 5)});
         EXPECT_EQ(s.host.finishes, 0);
         EXPECT_FALSE(r.finished);
         EXPECT_FALSE(s.exists("doc/doc-1.html"));
     }},
    {"SavePathWithoutTrailingSlash",
     [](Scenario& s) {
         s.addPdf("report.pdf", 1);
         // Choice 1 sends the output to savePath instead of beside the source. The job folder,
         // named by the source's title, is still added below it.
         s.options.outputPathChoice = 1;
         s.options.savePath = s.dir.file("out");
         std::filesystem::create_directory(s.options.savePath);
     },
     [](Scenario& s, const RunReport& r) {
         EXPECT_EQ(r.files[0].jobFolder, s.dir.file("out/report/"));
         EXPECT_TRUE(s.exists("out/report/report-1.html"));
     }},
    {"SavePathWithTrailingSlash",
     [](Scenario& s) {
         s.addPdf("report.pdf", 1);
         s.options.outputPathChoice = 1;
         s.options.savePath = s.dir.file("out/");
         std::filesystem::create_directory(s.options.savePath);
     },
     [](Scenario& s, const RunReport& r) {
         // The same path as in the case without the slash: one separator is added when missing and
         // none is doubled when present.
         EXPECT_EQ(r.files[0].jobFolder, s.dir.file("out/report/"));
         EXPECT_TRUE(s.exists("out/report/report-1.html"));
     }},
    {"TitleWithDots", [](Scenario& s) { s.addPdf("a.b.pdf", 1); },
     [](Scenario& s, const RunReport&) {
         EXPECT_EQ(s.host.statuses[0], "Converting a.b.pdf, please wait a moment...");
         // Only the last extension is cut off, so "a.b.pdf" gives the title "a.b", and the inner
         // dot stays in folder, page and image names.
         EXPECT_TRUE(s.exists("a.b/a.b-1.html"));
         EXPECT_TRUE(s.exists("a.b/a.b001.bmp"));
     }},
    {"FileWithoutExtensionIsShownByItsTitle",
     [](Scenario& s) {
         s.addPdf("report", 1);
         // The output has to go elsewhere here, because beside the source the job folder would
         // need the very name the source file already has.
         s.options.outputPathChoice = 1;
         s.options.savePath = s.dir.file("out");
         std::filesystem::create_directory(s.options.savePath);
     },
     [](Scenario& s, const RunReport&) {
         EXPECT_EQ(s.host.statuses[0], "Converting report, please wait a moment...");
         EXPECT_TRUE(s.exists("out/report/report-1.html"));
     }},
    {"TwoSourcesWithOneTitleShareAFolderAndTheLaterWins",
     [](Scenario& s) {
         std::filesystem::create_directory(s.dir.file("one"));
         std::filesystem::create_directory(s.dir.file("two"));
         std::filesystem::create_directory(s.dir.file("out"));
         ASSERT_TRUE(WriteNumberedPdf(s.dir.file("one/x.pdf"), 1));
         // Two pages against one in the first source, so that x-2.html can only come from this
         // file and proves that the later job wrote into the shared folder.
         ASSERT_TRUE(WriteNumberedPdf(s.dir.file("two/x.pdf"), 2));
         s.jobs.add({s.dir.file("one/x.pdf"), true, "1", "", "Convert"});
         s.jobs.add({s.dir.file("two/x.pdf"), true, "1", "", "Convert"});
         s.options.outputPathChoice = 1;
         s.options.savePath = s.dir.file("out");
     },
     [](Scenario& s, const RunReport& r) {
         EXPECT_EQ(r.files[0].jobFolder, r.files[1].jobFolder);
         EXPECT_TRUE(s.exists("out/x/x-2.html"));
         EXPECT_EQ(s.caption(0), "Open Result");
         EXPECT_EQ(s.caption(1), "Open Result");
     }},
    {"BatchOpensEveryFolder",
     [](Scenario& s) {
         s.addPdf("a.pdf", 1);
         s.addPdf("b.pdf", 1);
         s.addPdf("c.pdf", 1);
         s.options.openResult = 1;
     },
     [](Scenario& s, const RunReport&) {
         // Folders are opened in row order, each path with its trailing slash.
         EXPECT_EQ(
             s.host.openedFolders,
             (std::vector<std::string>{s.dir.file("a/"), s.dir.file("b/"), s.dir.file("c/")}));
     }},
    {"OpenResultOtherThanOneOpensNothing",
     [](Scenario& s) {
         s.addPdf("a.pdf", 1);
         s.options.openResult = 2;
     },
     [](Scenario& s, const RunReport&) { EXPECT_TRUE(s.host.openedFolders.empty()); }},
    {"SingleJobOpensItsFolderOnce",
     [](Scenario& s) {
         s.addPdf("a.pdf", 1);
         s.addPdf("b.pdf", 1);
         s.options.openResult = 1;
         s.single = true;
         // Rows count from zero, so this is b.pdf. Both rows are checked, yet a single-job run
         // must leave a.pdf alone.
         s.row = 1;
     },
     [](Scenario& s, const RunReport&) {
         EXPECT_EQ(s.host.openedFolders, std::vector<std::string>{s.dir.file("b/")});
         EXPECT_FALSE(s.exists("a"));
     }},
    {"ModeOutOfRangeKeepsThePreviousLayout",
     [](Scenario& s) {
         s.addPdf("doc.pdf", 2);
         // These settings live outside the Scenario and carry over from run to run. Mode 3 selects
         // no layout, so the one set here must still be in force when the pages are written.
         htmlDeviceSettings().outputMode = HtmlOutputMode::SingleDocument;
         s.options.conversionMode = 3;
     },
     [](Scenario& s, const RunReport&) {
         EXPECT_TRUE(Contains(s.read("doc/doc.html"), "<!-- Page 2 -->"));
         EXPECT_FALSE(s.exists("doc/doc-1.html"));
         // Leaves the frame layout for the tests that follow, which would otherwise inherit the
         // single document. The checks above are non-fatal, so this line is reached even when they
         // fail.
         htmlDeviceSettings().outputMode = HtmlOutputMode::Frame;
     }},
    {"FormatOutOfRangeWritesNoImage",
     [](Scenario& s) {
         s.addPdf("doc.pdf", 1);
         s.options.imageFormat = 4;
     },
     [](Scenario& s, const RunReport&) {
         // The full listing shows that no image is left under any name, while the page still
         // refers to one whose extension is empty.
         EXPECT_EQ(listFolder(s.dir.file("doc/")), std::vector<std::string>{"doc-1.html"});
         EXPECT_TRUE(Contains(s.read("doc/doc-1.html"), "src=\"doc001.\""));
     }},
    {"EncodingAppliesToBatchRuns",
     [](Scenario& s) {
         PdfWriter pdf;
         const auto font = pdf.addStandardFont("Helvetica");
         pdf.addPage("BT /" + font + " 10 Tf 5 20 Td " + pdfShow("caf\xE9") + " ET", 72, 72);
         ASSERT_TRUE(pdf.writeTo(s.dir.file("doc.pdf")));
         s.jobs.add({s.dir.file("doc.pdf"), true, "1", "", "Convert"});
         s.options.textEncoding = 2;  // UTF-8
     },
     [](Scenario& s, const RunReport&) {
         const std::string page = s.read("doc/doc-1.html");
         EXPECT_TRUE(Contains(page, "charset=UTF-8"));
         // The single byte E9 in the PDF's text must come out as the two bytes C3 A9, which is the
         // same letter in UTF-8. Copying the byte unchanged would fail here even if the charset
         // line were right.
         EXPECT_TRUE(Contains(page, "caf\xC3\xA9"));
     }},
    {"StopBeforeAFileEndsTheRunQuietly",
     [](Scenario& s) {
         s.addPdf("a.pdf", 1);
         // Signalled before the run begins, so the worker must notice it before it announces the
         // first file or makes a folder.
         s.stop.signal();
     },
     [](Scenario& s, const RunReport& r) {
         EXPECT_TRUE(r.stopped);
         EXPECT_TRUE(s.host.statuses.empty());
         EXPECT_EQ(s.host.finishes, 0);
         EXPECT_FALSE(s.exists("a"));
     }},
    {"UnwritableJobFolderIsReportedAndTheRunGoesOn",
     [](Scenario& s) {
         s.addPdf("blocked.pdf", 1);
         s.addPdf("fine.pdf", 1);
         ASSERT_TRUE(writeFile(s.dir.file("blocked"), "a regular file where the folder should be"));
         s.options.openResult = 1;
     },
     [](Scenario& s, const RunReport& r) {
         // One message for the file itself and one closing count for the batch. Being fatal, this
         // guards the two indexed reads that follow.
         ASSERT_EQ(s.host.messages.size(), 2u);
         EXPECT_EQ(s.host.messages[0], "Cannot create the folder '" + s.dir.file("blocked") +
                                           "': a file of that name is in the way");
         EXPECT_EQ(s.host.messages[1], "1 of 2 files could not be converted.");
         EXPECT_EQ(r.files[0].outcome, FileOutcome::Failed);
         EXPECT_EQ(s.caption(0), "Convert");
         EXPECT_EQ(s.caption(1), "Open Result");
         EXPECT_EQ(s.host.openedFolders, std::vector<std::string>{s.dir.file("fine/")});
         // A failed file does not end the batch, so the host is still told once that the run has
         // finished.
         EXPECT_EQ(s.host.finishes, 1);
     }},
    {"NotAPdfLeavesNoFolder",
     [](Scenario& s) {
         ASSERT_TRUE(writeFile(s.dir.file("notes.pdf"), "just text"));
         s.jobs.add({s.dir.file("notes.pdf"), true, "1", "", "Convert"});
         s.options.openResult = 1;
     },
     [](Scenario& s, const RunReport& r) {
         EXPECT_EQ(s.host.messages, std::vector<std::string>{"Not a valid pdf file!"});
         // The folder made for this job is taken away again, so although openResult is 1 there is
         // nothing to open and the caption stays "Convert".
         EXPECT_TRUE(r.files[0].jobFolderRemoved);
         EXPECT_FALSE(s.exists("notes"));
         EXPECT_TRUE(s.host.openedFolders.empty());
         EXPECT_EQ(s.caption(0), "Convert");
     }},
    {"RangeMessageLeavesNoFolder", SingleRange(2, "5", ""),
     [](Scenario& s, const RunReport&) {
         EXPECT_EQ(s.host.messages.size(), 1u);
         EXPECT_FALSE(s.exists("doc"));
     }},
    {"SourceWithoutExtensionBesideItself", [](Scenario& s) { s.addPdf("report", 1); },
     [](Scenario& s, const RunReport& r) {
         // The job folder would have the source's own path, so the job must fail with a message
         // rather than replace the source.
         EXPECT_EQ(s.host.messages,
                   std::vector<std::string>{"Cannot create the folder '" + s.dir.file("report") +
                                            "': a file of that name is in the way"});
         EXPECT_EQ(r.files[0].outcome, FileOutcome::Failed);
     }},
    {"SourceNamedDotPdfGetsAFolderOfItsOwn",
     [](Scenario& s) {
         // A complete one-pixel PPM image that belongs to the user. The worker converts PPM files
         // it finds in a job folder, so if the source folder itself were taken as the job folder,
         // this file would turn into holiday.bmp.
         ASSERT_TRUE(writeFile(s.dir.file("holiday.ppm"), "P6\n1 1\n255\nabc"));
         s.addPdf(".pdf", 1);
         s.addPdf("..pdf", 1);
     },
     [](Scenario& s, const RunReport& r) {
         EXPECT_EQ(s.host.statuses,
                   (std::vector<std::string>{"Converting .pdf, please wait a moment...",
                                             "Converting ..pdf, please wait a moment..."}));
         // Dots that would leave no usable title become underscores, the one before the extension
         // included: ".pdf" gives "_pdf" and "..pdf" gives "__pdf". The two sources therefore get
         // separate folders.
         EXPECT_EQ(r.files[0].jobFolder, s.dir.file("_pdf/"));
         EXPECT_TRUE(s.exists("_pdf/_pdf-1.html"));
         EXPECT_TRUE(s.exists("_pdf/_pdf001.bmp"));
         EXPECT_EQ(r.files[1].jobFolder, s.dir.file("__pdf/"));
         EXPECT_TRUE(s.exists("__pdf/__pdf-1.html"));
         EXPECT_EQ(s.read("holiday.ppm"), "P6\n1 1\n255\nabc");
         EXPECT_FALSE(s.exists("holiday.bmp"));
     }},
    {"UnwritablePageFilesAreAllCounted",
     [](Scenario& s) {
         s.addPdf("doc.pdf", 3);
         // A folder sitting at a page file's path cannot be replaced by a file, which blocks pages
         // 1 and 3 and leaves page 2 free.
         std::filesystem::create_directories(s.dir.file("doc/doc-1.html"));
         std::filesystem::create_directories(s.dir.file("doc/doc-3.html"));
     },
     [](Scenario& s, const RunReport& r) {
         // Two files are blocked: the message names the first and counts the rest, hence "1 more".
         EXPECT_EQ(s.host.messages, std::vector<std::string>{
                                        "Cannot write the file '" + s.dir.file("doc/doc-1.html") +
                                        "': Is a directory (and 1 more files)"});
         EXPECT_EQ(r.files[0].outcome, FileOutcome::Failed);
         EXPECT_EQ(s.caption(0), "Convert");
         // Found before anything was moved: no file of the job took its place.
         EXPECT_EQ(listFolder(s.dir.file("doc")),
                   (std::vector<std::string>{"doc-1.html", "doc-3.html"}));
     }},
    {"AResultFoundNotWholeKeepsTheEarlierOne",
     [](Scenario& s) {
         s.addPdf("doc.pdf", 3);
         // An extra run inside arrange makes the earlier three-page result. The source is then cut
         // to one page and the host replaced, so that check sees only what the second run reports.
         s.run();
         ASSERT_TRUE(WriteNumberedPdf(s.dir.file("doc.pdf"), 1));
         s.host = RecordingHost();
         s.resultIsWhole = [] { return false; };
     },
     [](Scenario& s, const RunReport& r) {
         EXPECT_EQ(r.files[0].outcome, FileOutcome::Failed);
         EXPECT_TRUE(s.host.messages.empty());  // the caller tells why
         EXPECT_TRUE(s.host.writtenFiles.empty());
         // All six files of the first run are still there. With no file announced as written, page
         // 1 was not replaced by the new version either.
         EXPECT_EQ(listFolder(s.dir.file("doc")),
                   (std::vector<std::string>{"doc-1.html", "doc-2.html", "doc-3.html", "doc001.bmp",
                                             "doc002.bmp", "doc003.bmp"}));
     }},
};

// Holds no state; it exists to give TEST_P its parameter type.
class WorkerCases : public ::testing::TestWithParam<WorkerCase> {};

TEST_P(WorkerCases, Run) {
    Scenario scenario;
    GetParam().arrange(scenario);
    // A failed ASSERT inside arrange leaves only that lambda, so the test has to stop here itself
    // or it would run on a half-built scenario.
    if (HasFatalFailure()) return;
    const RunReport report = scenario.run();
    GetParam().check(scenario, report);
}

INSTANTIATE_TEST_SUITE_P(Worker, WorkerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Encrypted files: a user password refuses to open, an owner password opens and then the
// copy permission decides. A skipped file leaves no empty folder of its own making; a folder
// that was there before stays, and is opened with its row's caption set.
TEST(WorkerEncryption, PasswordsAndCopyPermission) {
    struct Case {
        const char* name;
        const char* userPassword;
        bool allowExtract;
        bool folderExisted;
        const char* expectedMessage;  // null: converted
    };
    const Case cases[] = {
        {"user password", "secret", true, false, "Not a valid pdf file!"},
        {"user password, folder there before", "secret", true, true, "Not a valid pdf file!"},
        {"owner password, copying allowed", "", true, false, nullptr},
        {"owner password, copying refused", "", false, false,
         "Copying of text from this document is not allowed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        ASSERT_TRUE(WriteNumberedPdf(s.dir.file("plain.pdf"), 1));
        // The owner password is the same in each case; only the user password and the copy
        // permission vary.
        ASSERT_TRUE(encryptWithQpdf(s.dir.file("plain.pdf"), s.dir.file("locked.pdf"),
                                    c.userPassword, "owner", c.allowExtract));
        if (c.folderExisted) std::filesystem::create_directory(s.dir.file("locked"));
        s.jobs.add({s.dir.file("locked.pdf"), true, "1", "", "Convert"});
        s.options.openResult = 1;
        const RunReport report = s.run();
        // The folder remains if the file was converted or if it was there before the run. The
        // first and last cases meet neither condition, so no folder may be left behind.
        const bool hasFolder = !c.expectedMessage || c.folderExisted;
        if (c.expectedMessage) {
            EXPECT_EQ(s.host.messages, std::vector<std::string>{c.expectedMessage});
            EXPECT_FALSE(s.exists("locked/locked-1.html"));
        } else {
            EXPECT_TRUE(s.host.messages.empty());
            EXPECT_TRUE(s.exists("locked/locked-1.html"));
        }
        EXPECT_EQ(s.exists("locked"), hasFolder);
        // Opening and caption follow the folder, not the outcome: in the second case the file is
        // refused, yet its folder is opened and the row reads "Open Result".
        EXPECT_EQ(s.host.openedFolders, hasFolder ? std::vector<std::string>{s.dir.file("locked/")}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(s.caption(0), hasFolder ? "Open Result" : "Convert");
        EXPECT_EQ(s.host.finishes, 1);
    }
}

// The files of a folder by name, with their bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    // The folder path must end in a slash, as each name is appended to it directly.
    std::map<std::string, std::string> contents;
    for (const std::string& name : listFolder(folder)) contents[name] = readFile(folder + name);
    return contents;
}

// The rendering threads change nothing in what is written, in any format.
TEST(WorkerThreads, OneAndManyThreadsWriteTheSameBytes) {
    for (int format : {0, 1, 2, 3}) {
        SCOPED_TRACE(format);
        std::map<std::string, std::string> written[2];
        for (int i = 0; i < 2; ++i) {
            // A new Scenario for each pass, so the second run cannot pick up files left by the
            // first.
            Scenario s;
            ASSERT_TRUE(WriteMixedPdf(s.dir.file("mixed.pdf")));
            s.jobs.add({s.dir.file("mixed.pdf"), true, "1", "", "Convert"});
            s.options.imageFormat = format;
            s.options.pageZoom = 2;  // 100 dpi
            s.threads = i == 0 ? 1 : 3;
            s.run();
            EXPECT_TRUE(s.host.messages.empty());
            written[i] = FolderContents(s.dir.file("mixed/"));
        }
        EXPECT_EQ(written[0].size(), 12u);  // six pages and six backgrounds
        // Compared inside EXPECT_TRUE, so a difference does not print the bytes of twelve files.
        EXPECT_TRUE(written[0] == written[1]);
    }
}

// Files converted at once share the cores; a thread count asked for is kept.
TEST(WorkerThreads, FilesAtOnceShareTheCores) {
    const int cores = UsableCores();
    // Zero means no thread count was asked for, and a single file then gets all usable cores.
    EXPECT_EQ(ThreadsPerFile(0), cores);
    // Goes past the number of cores, where plain division would give 0 threads. With 4 cores, 3
    // files may have 1 thread each, since 2 each would make 6, and 8 files must still get 1 each.
    for (int files = 1; files <= 2 * cores; ++files) {
        const int threads = ThreadsPerFile(0, files);
        EXPECT_GE(threads, 1);
        // Beyond one file per core, the minimum of one thread already exceeds the cores, so the
        // upper bound no longer applies.
        if (files <= cores) {
            EXPECT_LE(threads * files, cores);
        }
    }
    EXPECT_EQ(ThreadsPerFile(5, 4), 5);
}

// A process held to one core (taskset, a batch system's cpuset) runs one thread a file.
TEST(WorkerThreads, OnlyTheCoresThisProcessMayUseCount) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // Core 0 may itself be barred to this process, so the first permitted one is searched for. The
    // search ends because the mask just read has at least one core in it.
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // Both values are taken while the restriction holds but checked only after the full mask is
    // back, so a failing check cannot leave later tests on one core.
    const int usable = UsableCores();
    const int threads = ThreadsPerFile(0, 1);
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(usable, 1);
    EXPECT_EQ(threads, 1);
}

// Progress comes stage after stage with the pages in order, whatever the threads do.
TEST(WorkerThreads, ProgressIsToldStageByStage) {
    struct ProgressHost : RecordingHost {
        void pageProgress(ConversionStage stage, int done, int total) override {
            // Indexed by the stage's numeric value, so the letters must stay in the order of
            // ConversionStage, and a further stage would need its own letter here.
            const char* names[] = {"R", "W", "E"};
            steps.push_back(names[static_cast<int>(stage)] + std::to_string(done) + "/" +
                            std::to_string(total));
        }
        std::vector<std::string> steps;
    };
    for (bool single : {false, true}) {
        SCOPED_TRACE(single);
        Scenario s;
        ASSERT_TRUE(WriteMixedPdf(s.dir.file("mixed.pdf")));
        s.jobs.add({s.dir.file("mixed.pdf"), true, single ? "2" : "1", single ? "4" : "", ""});
        ::mkdir(s.dir.file("mixed").c_str(), 0700);
        // An image as an earlier run might leave it in the job folder. It is what gives the third
        // stage something to do; the pages of this run add no step of that kind.
        ASSERT_TRUE(writeFile(s.dir.file("mixed/old.ppm"), "P6\n1 1\n255\nabc"));
        ProgressHost host;
        // The context is built by hand so that the calls reach ProgressHost instead of the
        // scenario's own host.
        const WorkerContext context{s.options, s.folders, s.jobs, host, s.stop, 3};
        if (single) {
            ConvertSingleJob(context, 0);
        } else {
            // The batch path gathers the checked rows before converting, while the single path is
            // given its row number directly.
            s.jobs.CollectCheckedJobs();
            ConvertCheckedJobs(context);
        }
        // The single run covers pages 2 to 4, so its progress counts to 3 rather than to the
        // document's 6.
        const int pages = single ? 3 : 6;
        std::vector<std::string> expected;
        for (const char* stage : {"R", "W"})
            for (int page = 1; page <= pages; ++page)
                expected.push_back(stage + std::to_string(page) + "/" + std::to_string(pages));
        expected.push_back("E1/1");  // the older run's image, converted
        EXPECT_EQ(host.steps, expected);
        EXPECT_TRUE(host.messages.empty());
    }
}

// Damaged page trees and contents: every page that gets a background gets its page file,
// and a page that gets neither is named in a message and fails the file.
TEST(WorkerDamagedPages, NoPageIsLostSilently) {
    // The Kids of the three-page fixture's page tree, as written.
    auto kids = [](const std::string& pdf) {
        // Skips the seven characters of "/Kids [" to land on the first reference. The pair is the
        // start and length of the text between the brackets, and it relies on the fixture writing
        // exactly one space there.
        const auto start = pdf.find("/Kids [") + 7;
        return std::make_pair(start, pdf.find(']', start) - start);
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    };
    const Case cases[] = {
        {"page reference to a missing object",
         [&](const std::string& pdf) {
             auto [at, size] = kids(pdf);
             std::string out = pdf;
             // A third of the list is where the second of three equally long references starts: in
             // an 18-character list, each reference with its space takes 6, so the change lands at
             // offset 6. One character becomes two, which also shifts every later byte offset in
             // the file.
             out.replace(at + size / 3, 1, "99");  // the second kid names object 99..
             return out;
         }},
        {"page reference repeated",
         [&](const std::string& pdf) {
             auto [at, size] = kids(pdf);
             std::string out = pdf;
             // Takes the text up to and including the first "R", the end of an indirect reference,
             // so "3 0 R" would be repeated whole.
             const std::string first = pdf.substr(at, pdf.find('R', at) + 1 - at);
             out.replace(at, size, first + " " + first + " " + first);
             return out;
         }},
        {"page content that cannot be parsed",
         [&](const std::string& pdf) {
             std::string out = pdf;
             const auto text = out.find("BT /");
             // Four characters replace four, so the stream length and all offsets stay right and
             // only the content of the first matching page is broken.
             out.replace(text, 4, "}}>>");
             return out;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        ASSERT_TRUE(WriteNumberedPdf(s.dir.file("good.pdf"), 3));
        ASSERT_TRUE(writeFile(s.dir.file("doc.pdf"), c.damage(s.read("good.pdf"))));
        s.jobs.add({s.dir.file("doc.pdf"), true, "1", "", "Convert"});
        const RunReport report = s.run();
        ASSERT_EQ(report.files.size(), 1u);
        int lost = 0;
        for (int p = 1; p <= 3; ++p) {
            char image[32];
            std::snprintf(image, sizeof image, "doc/doc%03d.bmp", p);
            const bool page = s.exists("doc/doc-" + std::to_string(p) + ".html");
            // The test does not say which pages must survive the damage, only that page file and
            // background come or go together.
            EXPECT_EQ(s.exists(image), page) << "page " << p;
            if (!page) ++lost;
        }
        for (const std::string& name : listFolder(s.dir.file("doc/")))
            EXPECT_EQ(name.find(".ppm"), std::string::npos) << name;
        // Both outcomes are accepted, but not in silence: a lost page needs a failed file and
        // exactly one message, and a full set of pages must bring no message.
        if (lost > 0) {
            EXPECT_EQ(report.files[0].outcome, FileOutcome::Failed);
            ASSERT_EQ(s.host.messages.size(), 1u);
            EXPECT_TRUE(Contains(s.host.messages[0], "Cannot make the background of page "))
                << s.host.messages[0];
        } else {
            EXPECT_TRUE(s.host.messages.empty()) << s.host.messages.front();
        }
    }
}

// Every output file is announced once, after it is complete in its final place, and
// nothing else is: not the intermediate page images, not a file that was not written.
TEST(WorkerFileNotices, NameExactlyTheFilesInTheJobFolder) {
    struct Case {
        int conversionMode;
        int imageFormat;
        // Kept in byte order, because it is compared with a sorted list: "-" comes before ".",
        // then digits, then "_", which puts doc.html between doc-2.html and doc001.bmp.
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {0,
         0,
         {"doc-1.html", "doc-2.html", "doc.html", "doc001.bmp", "doc002.bmp", "doc_ind.html"}},
        {1, 2, {"doc-1.html", "doc-2.html", "doc001.png", "doc002.png"}},
        {2, 3, {"doc.html", "doc001.gif", "doc002.gif"}},
        {1, 4, {"doc-1.html", "doc-2.html"}},  // no format: the page images stay as they are
    };
    for (const Case& c : cases) {
        // Packs both numbers into one for the failure message: mode 1 with format 2 shows as 12.
        SCOPED_TRACE(c.conversionMode * 10 + c.imageFormat);
        Scenario s;
        s.addPdf("doc.pdf", 2);
        s.options.conversionMode = c.conversionMode;
        s.options.imageFormat = c.imageFormat;
        s.run();
        std::vector<std::string> expected;
        for (const std::string& name : c.files) expected.push_back(s.dir.file("doc/" + name));
        std::vector<std::string> written = s.host.writtenFiles;
        // Sorting drops the order in which files were announced, which is not tested, but keeps
        // duplicates, so a file announced twice still fails.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, expected);
        EXPECT_TRUE(s.host.noticesBeforeTheFile.empty());
    }
}

// "Specific Path" with no folder given writes into the documents folder, never at the root.
TEST(WorkerOutputRoot, EmptySavePathMeansTheDocumentsFolder) {
    Scenario s;
    jobstest::ScopedEnvironment environment;
    // Both variables point into the temporary folder before the run, so neither the real documents
    // folder nor the user's own desktop settings can affect the result.
    environment.set("HOME", s.dir.file("home").c_str());
    environment.set("XDG_CONFIG_HOME", s.dir.file("config").c_str());
    std::filesystem::create_directories(s.dir.file("home/Documents"));
    s.addPdf("doc.pdf", 1);
    s.options.outputPathChoice = 1;
    s.options.savePath = "";
    const RunReport report = s.run();
    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_EQ(report.files[0].jobFolder, s.dir.file("home/Documents/doc/"));
    EXPECT_TRUE(s.exists("home/Documents/doc/doc-1.html"));
}

TEST(WorkerSingleJob, RowMinusOneDoesNothing) {
    Scenario s;
    s.addPdf("a.pdf", 1);
    s.single = true;
    s.row = -1;
    const RunReport report = s.run();
    EXPECT_TRUE(report.files.empty());
    // Without a row the run ends before it tells the host anything, not even that it finished.
    EXPECT_TRUE(s.host.statuses.empty());
    EXPECT_EQ(s.host.finishes, 0);
}

TEST(WorkerBatch, EmptyListShowsNothing) {
    Scenario s;
    // The list does hold a row, but it is not checked, so the batch is empty. No finish is
    // reported then, unlike a batch whose files were all tried and refused.
    s.addPdf("a.pdf", 1, false);
    const RunReport report = s.run();
    EXPECT_TRUE(report.files.empty());
    EXPECT_EQ(s.host.finishes, 0);
}

}  // namespace

}  // namespace vexo
