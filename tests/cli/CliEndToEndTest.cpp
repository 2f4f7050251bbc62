// vexo-pdf2html run as a program: options, exit statuses, messages, child crashes and hangs,
// and Ctrl-C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CliRun.h"
#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"

namespace vexo {

using namespace vexo::testsupport;
using namespace std::chrono_literals;

namespace {

// An empty part counts as contained, because find returns 0 for it; only npos means absent.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Gives each page the word and its own number, such as "Hello 2" on page 2. The result is that of
// writeTo, and the tests assert it, since a run without its source would fail for a different
// reason.
bool WritePdf(const std::string& path, int pages, const std::string& word = "Hello") {
    PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    // Pages are 72 by 72 units, which is one inch square in PDF's default units; the image size
    // expected under --zoom depends on this.
    for (int p = 1; p <= pages; ++p)
        pdf.addPage(
            "BT /" + font + " 10 Tf 5 20 Td " + pdfShow(word + " " + std::to_string(p)) + " ET", 72,
            72);
    return pdf.writeTo(path);
}

// Waits until the converter has started a child for a file (its interrupt handling is in
// place by then), for at most half a minute.
void WaitForAChild(pid_t pid) {
    // The kernel lists children per thread. The path names the converter's main thread, whose
    // thread id equals the process id, so a child forked by another thread would not show up here.
    const std::string children =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    // Using up the 300 tries is not reported here: the caller simply goes on, and its own
    // expectations have to show that no child appeared.
    for (int tries = 0; tries < 300 && readFile(children).empty(); ++tries)
        std::this_thread::sleep_for(100ms);
}

TEST(CliUsage, StatusesAndTexts) {
    struct Case {
        std::vector<std::string> args;
        // 0 when the program only prints what was asked for, 2 when the command line is refused.
        int status;
        const char* inOut;
        const char* inErr;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: vexo-pdf2html [options] FILE...", ""},
        {{"--version"}, 0, "vexo-pdf2html ", ""},
        {{}, 2, "", "no PDF file given"},
        {{"--mode", "frames", "a.pdf"}, 2, "", "invalid value 'frames' for --mode"},
        {{"--zoom=42", "a.pdf"}, 2, "", "invalid value '42' for --zoom"},
        {{"--encoding", "latin1", "a.pdf"}, 2, "", "invalid value 'latin1' for --encoding"},
        {{"--jpg-quality", "0", "a.pdf"}, 2, "", "invalid value '0' for --jpg-quality"},
        {{"--pages", "x-3", "a.pdf"}, 2, "", "invalid value 'x-3' for --pages"},
        {{"-j", "0", "a.pdf"}, 2, "", "invalid value '0' for --jobs"},
        {{"--frobnicate", "a.pdf"}, 2, "", "unknown option '--frobnicate'"},
        {{"a.pdf", "-o"}, 2, "", "option '-o' needs a value DIR"},
        {{"--gray=yes", "a.pdf"}, 2, "", "option '--gray=yes' takes no value"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // No case creates a.pdf, so a status of 2 has to come from the options: a source file that
        // is missing gives 1 instead, as BadInputsAreReportedAndTheBatchGoesOn shows. Nothing is
        // converted, which lets the cases share one folder.
        const CliResult r = RunCli(dir, c.args);
        // Set after the run because it holds the run's own error text, which is then printed with
        // whichever expectation fails below.
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(Contains(r.out, c.inOut));
        EXPECT_TRUE(Contains(r.err, c.inErr));
    }
}

TEST(CliConvert, OptionsReachTheOutput) {
    TempDir dir;
    // Byte E9 is the accented e in the font's single-byte encoding; in the UTF-8 page it must come
    // out as the two bytes C3 A9. Four pages leave one on either side of the range 2-3.
    ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 4, "caf\xE9"));
    const CliResult r =
        RunCli(dir, {"-q", "-o", dir.file("out"), "--mode", "page", "--format", "jpg", "--gray",
                     "--zoom", "50", "--encoding", "UTF-8", "--pages", "2-3", dir.file("doc.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    // HTML files keep the page number of the source while images count from 1 within the range, so
    // page 2 gives doc-2.html and doc001.jpg. Comparing the whole output also fixes the order,
    // pages before images, and rules out further paths.
    EXPECT_EQ(r.out, dir.file("out/doc/doc-2.html\n") + dir.file("out/doc/doc-3.html\n") +
                         dir.file("out/doc/doc001.jpg\n") + dir.file("out/doc/doc002.jpg\n"));
    const std::string page = readFile(dir.file("out/doc/doc-2.html"));
    EXPECT_TRUE(Contains(page, "charset=UTF-8"));
    EXPECT_TRUE(Contains(page, "caf\xC3\xA9"));
    // A one-inch page at 50 percent is shown 50 pixels wide and high.
    EXPECT_TRUE(Contains(page, "width=\"50\" height=\"50\" src=\"doc001.jpg\""));
    EXPECT_FALSE(fileExists(dir.file("out/doc/doc-1.html")));
    EXPECT_EQ(r.err, "");  // quiet: nothing to say when all went well
}

TEST(CliConvert, SavedSettingsApplyAndAreNotWritten) {
    TempDir dir;
    const std::string settingsFolder = dir.file("config/VexoPDF/Vexo PDF to Html/");
    std::filesystem::create_directories(settingsFolder);
    // These are indexes into the choices, not names: image format 3 is the gif expected below, and
    // conversion mode 2 puts both pages into the single doc.html.
    const std::string settings = "[General]\nConversionMode=2\nImageFormat=3\nPageZoom=7\n";
    ASSERT_TRUE(writeFile(settingsFolder + "Settings.ini", settings));
    ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 2));
    // No option is given, so the format and the mode can only come from the settings file.
    const CliResult r = RunCli(dir, {dir.file("doc.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(readFile(dir.file("doc/doc.html")), "<!-- Page 2 -->"));
    EXPECT_TRUE(fileExists(dir.file("doc/doc002.gif")));
    // Compared as a whole, so even a rewrite that kept the values but changed their order or
    // spacing would fail.
    EXPECT_EQ(readFile(settingsFolder + "Settings.ini"), settings);
}

TEST(CliConvert, BadInputsAreReportedAndTheBatchGoesOn) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("good.pdf"), 1));
    ASSERT_TRUE(writeFile(dir.file("text.pdf"), "plain text, not a PDF\n"));
    const std::string good = readFile(dir.file("good.pdf"));
    // The first 30 bytes keep the start of a real PDF but lose the cross-reference data at its
    // end, so this file fails later than text.pdf, which does not even begin like one.
    ASSERT_TRUE(writeFile(dir.file("cut.pdf"), good.substr(0, 30)));
    std::filesystem::create_directory(dir.file("folder.pdf"));
    ASSERT_TRUE(WritePdf(dir.file("blocked.pdf"), 1));
    // The job folder is named after the source without its extension, so blocked.pdf needs the
    // very name this plain file holds.
    ASSERT_TRUE(writeFile(dir.file("blocked"), "a file where the job folder should go"));

    // good.pdf comes last, so its page can only exist if the run went on past the five failures.
    const CliResult r =
        RunCli(dir, {dir.file("missing.pdf"), dir.file("folder.pdf"), dir.file("text.pdf"),
                     dir.file("cut.pdf"), dir.file("blocked.pdf"), dir.file("good.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, dir.file("missing.pdf") + ": No such file or directory")) << r.err;
    EXPECT_TRUE(Contains(r.err, dir.file("folder.pdf") + ": Is a directory"));
    EXPECT_TRUE(Contains(r.err, dir.file("text.pdf") + ": Not a valid pdf file!"));
    EXPECT_TRUE(Contains(r.err, dir.file("cut.pdf") + ": Not a valid pdf file!"));
    EXPECT_TRUE(Contains(r.err, dir.file("blocked.pdf") + ": Cannot create the folder '" +
                                    dir.file("blocked") + "': a file of that name is in the way"));
    EXPECT_TRUE(Contains(r.err, "1 of 6 file(s) converted."));
    EXPECT_TRUE(Contains(r.out, dir.file("good/good-1.html")));
    // The files that failed left no empty job folders behind.
    EXPECT_EQ(
        listFolder(dir.path()),
        (std::vector<std::string>{"blocked", "blocked.pdf", "config", "cut.pdf", "folder.pdf",
                                  "good", "good.pdf", "stderr.txt", "stdout.txt", "text.pdf"}));
}

TEST(CliConvert, UnwritableOutputFolder) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("doc.pdf"), 1));
    // A plain file as the parent makes creating a folder below it fail for every user, root
    // included, which taking away write permission would not.
    ASSERT_TRUE(writeFile(dir.file("plain"), "x"));
    const CliResult r = RunCli(dir, {"-o", dir.file("plain/out"), dir.file("doc.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "cannot create the output folder '" + dir.file("plain/out") + "'"));
}

TEST(CliConvert, ParallelJobsConvertEveryFile) {
    TempDir dir;
    // Three files for two jobs, so at least one has to wait until a child has ended and its place
    // is taken again.
    std::vector<std::string> args = {"--jobs", "2", "--format", "png"};
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_TRUE(WritePdf(dir.file(std::string(name) + ".pdf"), 2));
        args.push_back(dir.file(std::string(name) + ".pdf"));
    }
    const CliResult r = RunCli(dir, args);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* name : {"a", "b", "c"})
        EXPECT_TRUE(fileExists(dir.file(std::string(name) + "/" + name + "002.png")));
    EXPECT_TRUE(Contains(r.err, "3 of 3 file(s) converted."));
}

TEST(CliChildren, ACrashCostsThatFileOnly) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("boom.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("fine.pdf"), 1));
    // The crashing file goes first, so fine.pdf shows that the converter itself outlived its
    // child. The status is still 1, because one file failed.
    const CliResult r = RunCli(dir, {dir.file("boom.pdf"), dir.file("fine.pdf")},
                               {"VEXO_PDF2HTML_TEST_ABORT_ON=boom.pdf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, dir.file("boom.pdf") + ": the conversion crashed")) << r.err;
    EXPECT_TRUE(Contains(r.out, dir.file("fine/fine-1.html")));
}

TEST(CliChildren, AHangIsStoppedAfterTheTimeout) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("stuck.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("fine.pdf"), 1));
    // The limit is one second without progress, and the message repeats the number given to
    // --timeout.
    const CliResult r = RunCli(dir, {"--timeout", "1", dir.file("stuck.pdf"), dir.file("fine.pdf")},
                               {"VEXO_PDF2HTML_TEST_HANG_ON=stuck.pdf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, dir.file("stuck.pdf") + ": no progress for 1 seconds")) << r.err;
    EXPECT_TRUE(Contains(r.out, dir.file("fine/fine-1.html")));
}

TEST(CliInterrupt, FirstCtrlCStopsBeforeTheNextFile) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("stuck.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("later.pdf"), 1));
    // The hung child keeps the first file in progress when the signal arrives; after three seconds
    // the timeout ends it and lets the run finish. The status is therefore 1, for a run that
    // closed in order, and not 130.
    const CliResult r =
        RunCli(dir, {"--timeout", "3", dir.file("stuck.pdf"), dir.file("later.pdf")},
               {"VEXO_PDF2HTML_TEST_HANG_ON=stuck.pdf"}, [](pid_t pid) {
                   WaitForAChild(pid);
                   // Sent to the converter's process alone, whereas a terminal sends Ctrl-C to the
                   // whole foreground group.
                   kill(pid, SIGINT);
               });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "stopping after the files in progress")) << r.err;
    // The one file is later.pdf: without --jobs the test expects the files to be taken one at a
    // time.
    EXPECT_TRUE(Contains(r.err, "1 file(s) were not started."));
    EXPECT_FALSE(fileExists(dir.file("later")));
}

TEST(CliInterrupt, SecondCtrlCEndsAtOnce) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("stuck.pdf"), 1));
    // The test counts on a timeout of 0 not ending the hung child, so that only the second signal
    // can finish the run.
    const CliResult r = RunCli(dir, {"--timeout", "0", dir.file("stuck.pdf")},
                               {"VEXO_PDF2HTML_TEST_HANG_ON=stuck.pdf"}, [](pid_t pid) {
                                   WaitForAChild(pid);
                                   kill(pid, SIGINT);
                                   // Pending signals of the same number merge into one, so without
                                   // a pause the converter might see a single SIGINT and go on
                                   // waiting.
                                   std::this_thread::sleep_for(200ms);
                                   kill(pid, SIGINT);
                               });
    // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by that signal.
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_TRUE(Contains(r.err, "ended at once"));
}

}  // namespace

}  // namespace vexo
