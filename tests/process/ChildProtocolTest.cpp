// The exchange between a converting child and its parent: records, the job and outcome
// fields, and the splitting of a byte stream into lines.
#include <gtest/gtest.h>

#include "process/ChildMessages.h"
#include "process/ChildProtocol.h"

namespace vexo {

namespace {

TEST(ChildProtocol, FieldsWithTabsBackslashesAndLineBreaksComeBackWhole) {
    const std::vector<std::string> fields = {"a\tb", "c\\nd", "line\nbreak\\", "", "\xC3\xA9"};
    const std::string line = EncodeRecord(ChildRecord::Message, fields);
    ASSERT_EQ(line.find('\n'), line.size() - 1);
    const auto decoded = DecodeRecord(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, ChildRecord::Message);
    EXPECT_EQ(decoded->fields, fields);

    const auto bare = DecodeRecord("E");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->fields.empty());
    for (const char* bad : {"", "x\tunknown kind", "Sno tab", "\tS"})
        EXPECT_FALSE(DecodeRecord(bad)) << bad;
}

TEST(ChildProtocol, TheJobCarriesEveryOption) {
    ChildJob job;
    job.sourcePath = "/in/a\tb.pdf";
    job.singleJob = true;
    job.beginPage = "3";
    job.endPage = "";
    job.commandLine = true;
    job.options = {1, "/out\n/", 0, 85, 1, 3, 2, 7, 17};
    job.threads = 5;
    job.memoryLimitMb = 3000;
    const std::string line = EncodeJob(job);
    const auto decoded = DecodeJob(*DecodeRecord(line.substr(0, line.size() - 1)));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->sourcePath, job.sourcePath);
    EXPECT_TRUE(decoded->singleJob);
    EXPECT_EQ(decoded->beginPage, "3");
    EXPECT_EQ(decoded->endPage, "");
    EXPECT_TRUE(decoded->commandLine);
    const ConversionOptions& o = decoded->options;
    EXPECT_EQ(o.outputPathChoice, 1);
    EXPECT_EQ(o.savePath, "/out\n/");
    EXPECT_EQ(o.openResult, 0);
    EXPECT_EQ(o.jpgQuality, 85);
    EXPECT_EQ(o.jpgGray, 1);
    EXPECT_EQ(o.imageFormat, 3);
    EXPECT_EQ(o.conversionMode, 2);
    EXPECT_EQ(o.pageZoom, 7);
    EXPECT_EQ(o.textEncoding, 17);
    EXPECT_EQ(decoded->threads, 5);
    EXPECT_EQ(decoded->memoryLimitMb, 3000);
}

TEST(ChildProtocol, MalformedNumbersAreRefused) {
    const struct {
        const char* line;
        bool valid;
    } cases[] = {
        {"P\t0\t3\t10", true},       {"P\t1\t10\t10", true},     {"P\t9\t1\t1", false},
        {"P\t0\t-1\t1", false},      {"P\t0\t1", false},         {"P\t0\t1x\t2", false},
        {"R\t0\t3\t1\t3\t0", true},  {"R\t3\t0\t1\t0\t0", true}, {"R\t7\t3\t1\t3\t0", false},
        {"R\t0\t3\t1\t3\t2", false}, {"R\t0\t\t1\t3\t0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto record = DecodeRecord(c.line);
        ASSERT_TRUE(record);
        const bool decoded = record->kind == ChildRecord::Progress
                                 ? DecodeProgress(*record).has_value()
                                 : DecodeOutcome(*record).has_value();
        EXPECT_EQ(decoded, c.valid);
    }
    EXPECT_FALSE(DecodeJob(*DecodeRecord("J\t/a.pdf\t0")));
    EXPECT_FALSE(DecodeJob(*DecodeRecord("J\t\t0\t\t\t1\t\t1\t0\t70\t0\t2\t1\t2\t0")));
}

TEST(ChildProtocol, LinesArriveInPiecesAndOverlongOnesAreDropped) {
    LineSplitter lines;
    auto append = [&lines](const std::string& bytes) { lines.append(bytes.data(), bytes.size()); };
    append("S\tone\nS\ttw");
    EXPECT_EQ(lines.next(), "S\tone");
    EXPECT_FALSE(lines.next());
    append("o\n");
    EXPECT_EQ(lines.next(), "S\ttwo");

    append(std::string(LineSplitter::kMaxLine + 10, 'x'));
    EXPECT_FALSE(lines.next());
    append("still the long one\nS\tafter\n");
    EXPECT_EQ(lines.next(), "S\tafter");
    EXPECT_FALSE(lines.next());
}

}  // namespace

}  // namespace vexo
