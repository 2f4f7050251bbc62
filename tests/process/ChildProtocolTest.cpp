// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange between a converting child and its parent: records, the job and outcome
// fields, and the splitting of a byte stream into lines.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "process/ChildMemoryLimit.h"
#include "process/ChildMessages.h"
#include "process/ChildProtocol.h"

namespace vexo {

namespace {

// Sends jobs, progress and outcomes through the text form that child and parent exchange. An
// encoder turns a struct into one line ending in a line break; DecodeRecord takes the line without
// that break and splits it into a kind and fields, and DecodeJob, DecodeProgress or DecodeOutcome
// then checks the fields. LineSplitter stands before the decoding and cuts the incoming bytes into
// such lines.
TEST(ChildProtocol, FieldsWithTabsBackslashesAndLineBreaksComeBackWhole) {
    const std::vector<std::string> fields = {"a\tb", "c\\nd", "line\nbreak\\", "", "\xC3\xA9"};
    const std::string line = EncodeRecord(ChildRecord::Message, fields);
    // The one raw line break is the last byte. A break inside a field has to be escaped, or the
    // reader would cut the record in two there.
    ASSERT_EQ(line.find('\n'), line.size() - 1);
    const auto decoded = DecodeRecord(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, ChildRecord::Message);
    EXPECT_EQ(decoded->fields, fields);

    const auto bare = DecodeRecord("E");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->fields.empty());
    // Refused are an empty line, an unknown kind, text that follows the kind without a tab, and a
    // tab where the kind belongs.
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
    // Filled by position, so the values follow the order in which ConversionOptions declares its
    // members; a member added in the middle shifts those after it. The line break in the path also
    // tests the escaping.
    job.options = {1, "/out\n/", 0, 85, 1, 3, 2, 7, 17, 1, 2};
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
    EXPECT_EQ(o.exactLook, 1);
    EXPECT_EQ(o.pixelDensity, 2);
    EXPECT_EQ(decoded->threads, 5);
    EXPECT_EQ(decoded->memoryLimitMb, 3000);
}

// A valid record with one field changed (or dropped, for no value), so that a refusal can
// only come from the field the case names.
struct FieldCase {
    std::size_t field;
    // No value means that the field is erased, which leaves the record one field short and moves
    // later fields forward.
    std::optional<std::string> value;
    bool valid;
};

// An encoded line decoded without its line break.
std::optional<ProtocolRecord> Decoded(const std::string& line) {
    // The last byte is cut off whatever it is, so the line must still have its break.
    return DecodeRecord(std::string_view(line).substr(0, line.size() - 1));
}

// Decodes the line afresh for each case, so that changes do not add up. The index must lie within
// the record, since at() throws beyond the end and erase() needs an existing element.
ProtocolRecord WithField(const std::string& line, const FieldCase& c) {
    std::optional<ProtocolRecord> record = Decoded(line);
    EXPECT_TRUE(record);
    if (!record) return {};
    if (c.value)
        record->fields.at(c.field) = *c.value;
    else
        record->fields.erase(record->fields.begin() + static_cast<long>(c.field));
    return *record;
}

// Runs a decoder over one valid line with a single change per case, and compares whether it gave a
// result with what the case expects.
template <typename Decode>
void ExpectDecoded(const std::string& valid, std::initializer_list<FieldCase> cases,
                   Decode decode) {
    const auto whole = Decoded(valid);
    // The unchanged record has to pass first; otherwise a refusal below might come from some other
    // field.
    ASSERT_TRUE(whole && decode(*whole)) << "the unchanged record is refused: " << valid;
    for (const FieldCase& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " = " + c.value.value_or("(none)"));
        EXPECT_EQ(decode(WithField(valid, c)).has_value(), c.valid);
    }
}

// The cases sit on both sides of each limit: a thread count of kMaxFileThreads passes and one more
// is refused, and a page count of -1 passes while -2 does not. Numbers must fill their field, so
// "1x" and an empty text are refused.
TEST(ChildProtocol, ARecordWithOneBadFieldIsRefused) {
    ChildJob job;
    job.sourcePath = "/in/a.pdf";
    job.threads = 2;
    // Fields: path, single, begin, end, command line, savePath, ten numeric options, then
    // the thread count and the memory limit.
    constexpr std::size_t kThreads = 16;
    constexpr std::size_t kMemoryLimit = 17;
    // Six fields up to savePath (0 to 5), ten numeric options (6 to 15), threads at 16 and the
    // memory limit at 17 make 18. A field added to the job stops the test here, before the indexes
    // below point at the wrong ones.
    ASSERT_EQ(Decoded(EncodeJob(job))->fields.size(), kMemoryLimit + 1);
    ExpectDecoded(EncodeJob(job),
                  {
                      {0, "", false},
                      {1, "2", false},
                      {1, "", false},
                      {4, "-1", false},
                      {6, "1x", false},
                      {15, "", false},
                      {kThreads, "0", true},
                      {kThreads, std::to_string(kMaxFileThreads), true},
                      {kThreads, std::to_string(kMaxFileThreads + 1), false},
                      {kThreads, "-1", false},
                      {kMemoryLimit, "0", true},
                      {kMemoryLimit, std::to_string(kMostMemoryLimitMb), true},
                      {kMemoryLimit, std::to_string(kMostMemoryLimitMb + 1), false},
                      {kMemoryLimit, "-1", false},
                      {kMemoryLimit, std::nullopt, false},
                  },
                  DecodeJob);

    // Fields: stage, done, total.
    ExpectDecoded(EncodeProgress({ConversionStage::Writing, 3, 10}),
                  {
                      {0, "2", true},
                      {0, "9", false},
                      {0, "-1", false},
                      {1, "0", true},
                      {1, "-1", false},
                      {1, "1x", false},
                      {2, "1x", false},
                      {2, std::nullopt, false},
                  },
                  DecodeProgress);

    // Fields: outcome, page count, first, last, capped.
    ExpectDecoded(EncodeOutcome({FileOutcome::Converted, 3, {1, 3, false}}),
                  {
                      {0, std::to_string(static_cast<int>(FileOutcome::RunEnded)), true},
                      {0, std::to_string(static_cast<int>(FileOutcome::RunEnded) + 1), false},
                      {1, "-1", true},
                      {1, "-2", false},
                      {1, "", false},
                      {2, "", false},
                      {3, "0", true},
                      {3, "-1", false},
                      {4, "2", false},
                      {4, std::nullopt, false},
                  },
                  DecodeOutcome);
}

TEST(ChildProtocol, LinesArriveInPiecesAndOverlongOnesAreDropped) {
    LineSplitter lines;
    auto append = [&lines](const std::string& bytes) { lines.append(bytes.data(), bytes.size()); };
    // The second line is cut after "tw", so next() yields nothing more until the rest and its
    // break arrive.
    append("S\tone\nS\ttw");
    EXPECT_EQ(lines.next(), "S\tone");
    EXPECT_FALSE(lines.next());
    append("o\n");
    EXPECT_EQ(lines.next(), "S\ttwo");

    // Ten bytes over the limit and no break yet. What follows up to the next break still belongs
    // to this line and is dropped with it; only then does the splitter deliver lines again.
    append(std::string(LineSplitter::kMaxLine + 10, 'x'));
    EXPECT_FALSE(lines.next());
    append("still the long one\nS\tafter\n");
    EXPECT_EQ(lines.next(), "S\tafter");
    EXPECT_FALSE(lines.next());
}

}  // namespace

}  // namespace vexo
