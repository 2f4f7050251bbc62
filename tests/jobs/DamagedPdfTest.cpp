// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile PDF files through the whole worker: each gives a clear message or a
// converted result, never a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "RecordingHost.h"
#include "TempDir.h"
#include "WorkerFixtures.h"
#include "jobs/setup/ProgramFolders.h"
#include "jobs/worker/ConversionWorker.h"
#include "platform/InMemoryJobList.h"
#include "platform/StopEvent.h"

namespace vexo {

using namespace vexo::testsupport;

namespace {

// Each entry of kDamages turns the bytes of a good three-page PDF into the bytes of a broken one,
// or ignores them and builds its own. The test writes the result to a file, lists it as a checked
// job and runs ConvertCheckedJobs with a recording host. Each round has its own folder, job list,
// host and stop event, so nothing carries over from one damage to the next.
std::string GoodPdf(const TempDir& dir) {
    EXPECT_TRUE(WriteNumberedPdf(dir.file("good.pdf"), 3));
    return readFile(dir.file("good.pdf"));
}

// The name labels failures through SCOPED_TRACE, and make returns a new string without touching
// the good bytes.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> make;
};

const Damage kDamages[] = {
    {"truncated at half", [](const std::string& pdf) { return pdf.substr(0, pdf.size() / 2); }},
    {"truncated after the header", [](const std::string& pdf) { return pdf.substr(0, 20); }},
    {"empty file", [](const std::string&) { return std::string(); }},
    {"not a PDF", [](const std::string&) { return std::string("Hello, this is plain text.\n"); }},
    {"bytes flipped",
     [](const std::string& pdf) {
         std::string out = pdf;
         // Starting at byte 15 leaves the %PDF header readable, so the file is still taken for a
         // PDF. After that bytes 15, 52, 89 and so on are inverted, for example 41 into BE.
         for (std::size_t i = 15; i < out.size(); i += 37) out[i] = static_cast<char>(~out[i]);
         return out;
     }},
    {"broken xref",
     [](const std::string& pdf) {
         std::string out = pdf;
         // "startxref" and its newline are 10 characters, so xref + 10 is the first digit of the
         // offset. Only the digits up to the next newline are replaced, by an offset far past the
         // end of the file.
         const auto xref = out.rfind("startxref\n");
         out.replace(xref + 10, out.find('\n', xref + 10) - (xref + 10), "99999999");
         return out;
     }},
    {"deeply nested arrays",
     [](const std::string&) {
         PdfWriter pdf;
         pdf.addPage("BT ET");
         pdf.setInfoEntry("Title", std::string(200000, '[') + std::string(200000, ']'));
         return pdf.bytes();
     }},
    {"deeply nested content",
     [](const std::string&) {
         PdfWriter pdf;
         std::string content;
         // Each q saves the graphics state and no Q restores it, so 100000 states are open when
         // the rectangle is drawn.
         for (int i = 0; i < 100000; ++i) content += "q ";
         pdf.addPage(content + "0 0 10 10 re f");
         return pdf.bytes();
     }},
    {"page tree cycle",
     [](const std::string& pdf) {
         std::string out = pdf;
         const auto kids = out.find("/Kids [");
         // Object 2 becomes the first child, ahead of the real pages. The insertion also moves the
         // bytes behind it by six, so the cross-reference offsets of later objects no longer fit
         // either.
         out.replace(kids, 7, "/Kids [2 0 R ");
         return out;
     }},
};

TEST(DamagedPdf, EachGivesAMessageOrAResult) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // A fresh folder per round keeps the output of an earlier damage from satisfying the file
        // check below.
        TempDir dir;
        ASSERT_TRUE(writeFile(dir.file("damaged.pdf"), damage.make(GoodPdf(dir))));

        ConversionOptions options;
        options.openResult = 0;
        options.imageFormat = 0;
        options.pageZoom = 7;
        ProgramFolders folders;
        folders.programFolder = programFolder();
        InMemoryJobList jobs({{dir.file("damaged.pdf"), true, "1", "", "Convert"}});
        RecordingHost host;
        StopEvent stop;
        jobs.CollectCheckedJobs();
        const RunReport report = ConvertCheckedJobs({options, folders, jobs, host, stop});

        // files[0] is read next, so a report without exactly one entry has to end the test here.
        ASSERT_EQ(report.files.size(), 1u);
        // Either outcome is accepted for any damage, but it must leave a trace: the first page's
        // HTML file when converted, or at least one message to the host otherwise.
        if (report.files[0].outcome == FileOutcome::Converted)
            EXPECT_TRUE(fileExists(dir.file("damaged/damaged-1.html")));
        else
            EXPECT_FALSE(host.messages.empty());
    }
}

}  // namespace

}  // namespace vexo
