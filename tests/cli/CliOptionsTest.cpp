// The converter's command line laid over the saved options.
#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "jobs/ConversionOptions.h"

namespace vexo {

namespace {

TEST(CliOptions, ValuesBecomeOptionIndexes) {
    const CliParseResult parsed =
        ParseCommandLine({"--mode=single", "--encoding", "KOI8-R", "--zoom", "150%", "--format",
                          "gif", "--jpg-quality", "85", "--gray", "-j2", "--threads", "3", "-o",
                          "out", "--open", "--", "-odd.pdf", "b.pdf"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.files, (std::vector<std::string>{"-odd.pdf", "b.pdf"}));
    EXPECT_EQ(parsed.options.jobs, 2);
    EXPECT_EQ(parsed.options.threads, 3);
    EXPECT_NE(ParseCommandLine({"--threads", "0", "a.pdf"}).error, "");

    ConversionOptions saved;
    saved.openResult = 1;
    saved.outputPathChoice = 0;
    const ConversionOptions applied = ApplyCliOptions(saved, parsed.options);
    EXPECT_EQ(applied.conversionMode, 2);
    EXPECT_EQ(applied.textEncoding, 8);
    EXPECT_EQ(applied.pageZoom, 1);
    EXPECT_EQ(applied.imageFormat, 3);
    EXPECT_EQ(applied.jpgQuality, 85);
    EXPECT_EQ(applied.jpgGray, 1);
    EXPECT_EQ(applied.outputPathChoice, 1);
    EXPECT_EQ(applied.savePath, "out");
    EXPECT_EQ(applied.openResult, 1);
}

TEST(CliOptions, UnsetOptionsKeepTheSavedOnesButFoldersOpenOnlyWhenAsked) {
    const CliParseResult parsed = ParseCommandLine({"a.pdf"});
    ASSERT_EQ(parsed.error, "");
    ConversionOptions saved;
    saved.conversionMode = 0;
    saved.pageZoom = 5;
    saved.outputPathChoice = 1;
    saved.savePath = "/srv/out/";
    saved.openResult = 1;
    const ConversionOptions applied = ApplyCliOptions(saved, parsed.options);
    EXPECT_EQ(applied.conversionMode, 0);
    EXPECT_EQ(applied.pageZoom, 5);
    EXPECT_EQ(applied.outputPathChoice, 1);
    EXPECT_EQ(applied.savePath, "/srv/out/");
    EXPECT_EQ(applied.openResult, 0);
}

TEST(CliOptions, PageRanges) {
    const struct {
        const char* text;
        const char* begin;  // null: refused
        const char* end;
    } cases[] = {{"3-5", "3", "5"},         {"3-", "3", ""},          {"4", "4", "4"},
                 {"0-2", nullptr, nullptr}, {"-5", nullptr, nullptr}, {"a-b", nullptr, nullptr},
                 {"2-x", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CliParseResult parsed = ParseCommandLine({"--pages", c.text, "a.pdf"});
        if (!c.begin) {
            EXPECT_NE(parsed.error, "");
            continue;
        }
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.beginPage, c.begin);
        EXPECT_EQ(parsed.options.endPage, c.end);
    }
}

}  // namespace

}  // namespace vexo
