// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of child processes driven as a window would drive it: message boxes the child
// waits on, captions, the run ended by the page-range message, job folders that are never
// written by two children at once, and children that convert one file after another.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PdfWriter.h"
#include "ProcessInfo.h"
#include "TempDir.h"
#include "process/ConversionBatch.h"

namespace vexo {

using namespace vexo::testsupport;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

bool WritePdf(const std::string& path, int pages) {
    PdfWriter pdf;
    const auto font = pdf.addStandardFont("Helvetica");
    for (int p = 1; p <= pages; ++p)
        pdf.addPage("BT /" + font + " 10 Tf 5 20 Td (Page) Tj ET", 72, 72);
    return pdf.writeTo(path);
}

// Records what the batch tells, one text per event, in order.
class Recorder : public BatchListener {
  public:
    std::vector<std::string> events;
    std::map<int, FileEnd> ends;
    std::vector<int> unanswered;  // files whose message box is still up

    void fileStarted(int index, const std::string&) override { add("start", index); }
    void status(int, const std::string&) override {}
    void pageProgress(int, const ChildProgress&) override {}
    void messageBox(int index, const std::string& text) override {
        add("message " + text, index);
        unanswered.push_back(index);
    }
    void fileWritten(int, const std::string&) override {}
    void captionSet(int index, const std::string& caption) override {
        add("caption " + caption, index);
    }
    void openFolder(int index, const std::string&) override { add("open", index); }
    void finished(int index) override { add("finished", index); }
    void fileEnded(int index, const FileEnd& end) override {
        add("end", index);
        ends[index] = end;
    }

  private:
    void add(const std::string& what, int index) {
        events.push_back(what + " " + std::to_string(index));
    }
};

BatchSettings Settings(const std::string& savePath = {}) {
    BatchSettings settings;
    settings.converterPath = programFolder() + "vexo-pdf2html-testhooks";
    settings.options.openResult = 0;
    settings.options.imageFormat = 0;  // bmp: the quickest
    settings.options.pageZoom = 7;     // 50 %
    if (!savePath.empty()) {
        settings.options.outputPathChoice = 1;
        settings.options.savePath = savePath;
    }
    return settings;
}

// Drives the batch as an event loop would, until it is done or two minutes have passed;
// `tick` runs after every wake-up.
void RunToEnd(ConversionBatch& batch, const std::function<void()>& tick = {}) {
    const auto giveUp = Clock::now() + 120s;
    batch.advance();
    while (!batch.done() && Clock::now() < giveUp) {
        std::vector<pollfd> fds;
        for (int fd : batch.watchedFds()) fds.push_back({fd, POLLIN, 0});
        const int deadline = batch.msUntilDeadline();
        poll(fds.data(), fds.size(), deadline < 0 || deadline > 100 ? 100 : deadline);
        batch.advance();
        if (tick) tick();
    }
    ASSERT_TRUE(batch.done());
}

int IndexOf(const std::vector<std::string>& events, const std::string& event) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i] == event) return static_cast<int>(i);
    return -1;
}

TEST(ConversionBatch, AMessageBoxWaitsForItsAnswerAndTheWaitIsNotSilence) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("text.pdf"), "plain text, not a PDF\n"));
    ASSERT_TRUE(WritePdf(dir.file("good.pdf"), 1));
    BatchSettings settings = Settings();
    // Well above a sound child's silence on a loaded machine, below the user's wait.
    settings.timeoutSeconds = 3;
    Recorder recorder;
    ConversionBatch batch(settings, {dir.file("text.pdf"), dir.file("good.pdf")}, recorder);

    // The user takes well over the timeout to dismiss the message box.
    Clock::time_point shown{};
    RunToEnd(batch, [&] {
        if (recorder.unanswered.empty()) return;
        if (shown == Clock::time_point{}) shown = Clock::now();
        if (Clock::now() - shown < 4500ms) return;
        for (int index : recorder.unanswered) batch.answerMessage(index);
        recorder.unanswered.clear();
        shown = {};
    });
    EXPECT_EQ(recorder.ends[0].kind, FileEndKind::Skipped);
    EXPECT_EQ(recorder.ends[0].messages, std::vector<std::string>{"Not a valid pdf file!"});
    EXPECT_EQ(recorder.ends[1].kind, FileEndKind::Converted);
    EXPECT_EQ(recorder.ends[1].jobFolder, dir.file("good/"));
    EXPECT_EQ(recorder.ends[1].pages.last, 1);
    // Captions and the worker's run end reach the parent; the second file starts only
    // after the first has ended. A file that came to nothing gets no caption.
    const std::vector<std::string> expected = {
        "start 0", "message Not a valid pdf file! 0", "finished 0", "end 0",
        "start 1", "caption Open Result 1",           "finished 1", "end 1"};
    EXPECT_EQ(recorder.events, expected);
}

TEST(ConversionBatch, APageRangeThatDoesNotFitEndsAWindowRunButNotACommandLineRun) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("empty.pdf"), 0));
    ASSERT_TRUE(WritePdf(dir.file("good.pdf"), 2));
    for (const bool commandLine : {false, true}) {
        SCOPED_TRACE(commandLine ? "command line" : "window");
        BatchSettings settings = Settings();
        settings.commandLine = commandLine;
        Recorder recorder;
        ConversionBatch batch(settings, {dir.file("empty.pdf"), dir.file("good.pdf")}, recorder);
        RunToEnd(batch, [&] {
            for (int index : recorder.unanswered) batch.answerMessage(index);
            recorder.unanswered.clear();
        });
        EXPECT_EQ(recorder.ends[0].kind, FileEndKind::PageRangeMisfit);
        EXPECT_EQ(recorder.ends[0].pageCount, 0);
        // The worker's own words reach the window; the command line says it its own way.
        EXPECT_EQ(recorder.ends[0].messages.size(), commandLine ? 0u : 1u);
        EXPECT_EQ(recorder.ends[1].kind,
                  commandLine ? FileEndKind::Converted : FileEndKind::NotStarted);
    }
}

TEST(ConversionBatch, FilesSharingAJobFolderNeverRunTogether) {
    TempDir dir;
    for (const char* folder : {"x", "y", "z"}) std::filesystem::create_directory(dir.file(folder));
    ASSERT_TRUE(WritePdf(dir.file("x/doc.pdf"), 1));
    ASSERT_TRUE(WritePdf(dir.file("y/doc.pdf"), 2));
    ASSERT_TRUE(WritePdf(dir.file("z/other.pdf"), 1));
    setenv("VEXO_PDF2HTML_TEST_SLOW_ON", "x/doc.pdf", 1);  // the first one takes a while
    BatchSettings settings = Settings(dir.file("out"));
    std::filesystem::create_directory(dir.file("out"));
    settings.parallel = 2;
    Recorder recorder;
    ConversionBatch batch(
        settings, {dir.file("x/doc.pdf"), dir.file("y/../y/doc.pdf"), dir.file("z/other.pdf")},
        recorder);
    RunToEnd(batch);
    unsetenv("VEXO_PDF2HTML_TEST_SLOW_ON");

    const auto& events = recorder.events;
    // The third file runs beside the first; the second, bound for the same folder, waits.
    EXPECT_LT(IndexOf(events, "start 2"), IndexOf(events, "end 0"));
    EXPECT_LT(IndexOf(events, "end 0"), IndexOf(events, "start 1"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(recorder.ends[i].kind, FileEndKind::Converted);
    // The later one overwrote: its two pages are there.
    EXPECT_TRUE(fileExists(dir.file("out/doc/doc-2.html")));
}

// Two documents that use the core's caches differently: standard and Type 3 fonts, text
// and shapes.
bool WriteDocumentA(const std::string& path) {
    PdfWriter pdf;
    const auto times = pdf.addStandardFont("Times-Roman");
    const auto boxes = pdf.addType3Font({{65, "A", 600}, {66, "B", 400}});
    pdf.addPage("BT /" + times + " 12 Tf 10 40 Td (First page) Tj ET BT /" + boxes +
                    " 10 Tf 10 20 Td (ABBA) Tj ET",
                144, 72);
    pdf.addPage("0.2 0.4 0.8 rg 10 10 50 30 re f BT /" + times + " 9 Tf 5 50 Td (Second) Tj ET",
                144, 72);
    pdf.setInfoEntry("Title", pdfLiteral("Document A"));
    return pdf.writeTo(path);
}

bool WriteDocumentB(const std::string& path) {
    PdfWriter pdf;
    const auto courier = pdf.addStandardFont("Courier-Bold");
    const auto helvetica = pdf.addStandardFont("Helvetica");
    pdf.addPage("1 0 0 rg 0 0 72 72 re f BT /" + courier +
                    " 20 Tf 0 0 1 rg 5 30 Td (B) Tj ET BT /" + helvetica +
                    " 6 Tf 5 10 Td (small print) Tj ET",
                72, 72);
    return pdf.writeTo(path);
}

// Every file of the folder, by name, with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : listFolder(folder))
        contents[name] = readFile(folder + "/" + name);
    return contents;
}

TEST(ConversionBatch, AChildThatConvertsManyFilesWritesWhatFreshChildrenWrite) {
    TempDir dir;
    for (const char* folder : {"one", "two", "fresh"})
        std::filesystem::create_directory(dir.file(folder));
    for (const char* path : {"one/a.pdf", "two/a.pdf", "fresh/a.pdf"})
        ASSERT_TRUE(WriteDocumentA(dir.file(path)));
    for (const char* path : {"b.pdf", "fresh/b.pdf"}) ASSERT_TRUE(WriteDocumentB(dir.file(path)));
    BatchSettings settings = Settings();
    settings.options.imageFormat = 2;  // png

    // A, B and A again, one after the other in one child.
    Recorder inOne;
    ConversionBatch one(settings, {dir.file("one/a.pdf"), dir.file("b.pdf"), dir.file("two/a.pdf")},
                        inOne);
    RunToEnd(one);
    // The same files, each in a child of its own.
    settings.filesPerChild = 1;
    Recorder inFresh;
    ConversionBatch fresh(settings, {dir.file("fresh/a.pdf"), dir.file("fresh/b.pdf")}, inFresh);
    RunToEnd(fresh);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(inOne.ends[i].kind, FileEndKind::Converted);
    EXPECT_EQ(inOne.ends[1].childPid, inOne.ends[0].childPid);
    EXPECT_EQ(inOne.ends[2].childPid, inOne.ends[0].childPid);
    EXPECT_NE(inFresh.ends[0].childPid, inFresh.ends[1].childPid);

    const auto freshA = FolderContents(dir.file("fresh/a"));
    const auto freshB = FolderContents(dir.file("fresh/b"));
    ASSERT_TRUE(freshA.count("a-2.html") && freshA.count("a002.png"));
    EXPECT_EQ(FolderContents(dir.file("one/a")), freshA);
    EXPECT_EQ(FolderContents(dir.file("b")), freshB);
    EXPECT_EQ(FolderContents(dir.file("two/a")), freshA);
}

TEST(ConversionBatch, AChildThatCrashesMidwayCostsItsFileOnly) {
    TempDir dir;
    for (const char* name : {"a.pdf", "boom.pdf", "b.pdf", "c.pdf"})
        ASSERT_TRUE(WritePdf(dir.file(name), 1));
    setenv("VEXO_PDF2HTML_TEST_ABORT_ON", "boom.pdf", 1);
    Recorder recorder;
    ConversionBatch batch(
        Settings(), {dir.file("a.pdf"), dir.file("boom.pdf"), dir.file("b.pdf"), dir.file("c.pdf")},
        recorder);
    RunToEnd(batch);
    unsetenv("VEXO_PDF2HTML_TEST_ABORT_ON");

    const auto& ends = recorder.ends;
    EXPECT_EQ(ends.at(0).kind, FileEndKind::Converted);
    EXPECT_EQ(ends.at(1).kind, FileEndKind::Crashed);
    EXPECT_EQ(DescribeFileEnd(ends.at(1), 0),
              "the conversion crashed (Aborted); the file was skipped.");
    EXPECT_EQ(ends.at(2).kind, FileEndKind::Converted);
    EXPECT_EQ(ends.at(3).kind, FileEndKind::Converted);
    // The crash was in the child that had converted the first file; a new one took the rest.
    EXPECT_EQ(ends.at(1).childPid, ends.at(0).childPid);
    EXPECT_NE(ends.at(2).childPid, ends.at(0).childPid);
    EXPECT_EQ(ends.at(3).childPid, ends.at(2).childPid);
    // Its page was only staged, and went with its staging folder and the folder it made.
    EXPECT_FALSE(fileExists(dir.file("boom")));
    EXPECT_TRUE(fileExists(dir.file("a/a-1.html")));
    EXPECT_TRUE(fileExists(dir.file("c/c-1.html")));
}

TEST(ConversionBatch, AMissingConverterProgramIsToldForEachFile) {
    TempDir dir;
    ASSERT_TRUE(WritePdf(dir.file("a.pdf"), 1));
    BatchSettings settings = Settings();
    settings.converterPath = dir.file("no-such-program");
    Recorder recorder;
    ConversionBatch batch(settings, {dir.file("a.pdf")}, recorder);
    RunToEnd(batch);
    EXPECT_EQ(recorder.ends[0].kind, FileEndKind::CouldNotStart);
    EXPECT_EQ(DescribeFileEnd(recorder.ends[0], 0),
              "cannot start '" + dir.file("no-such-program") + "': No such file or directory");
    EXPECT_FALSE(fileExists(dir.file("a")));
}

}  // namespace

}  // namespace vexo
