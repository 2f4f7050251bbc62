// SPDX-License-Identifier: GPL-3.0-or-later
// The file list's column widths and the texts of a row's cells.
#include <gtest/gtest.h>

#include "shell/view/JobColumns.h"

namespace vexo {
namespace {

TEST(JobColumns, WidthsFollowTheWeightsAndTheLastTakesTheRest) {
    const auto widths = JobColumnWidths(1000);
    // 3, 19, 8, 7, 7 and 10 64ths, rounded down; the rest less 2.
    const std::array<int, kJobColumnCount> expected = {46, 296, 125, 109, 109, 156, 157};
    EXPECT_EQ(widths, expected);
    int sum = 0;
    for (int width : JobColumnWidths(640)) sum += width;
    EXPECT_EQ(sum, 638);
}

TEST(JobColumns, SizeTextsInWholeKilobytesWithSeparators) {
    const struct {
        long long bytes;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1023, "0"},
        {1024, "1"},
        {999 * 1024LL, "999"},
        {1000 * 1024LL, "1,000"},
        {1048576, "1,024"},
        {1234567 * 1024LL, "1,234,567"},
        {5LL * 1024 * 1024 * 1024 * 1024, "5,368,709,120"},  // past 32 bits, not wrapped
    };
    for (const auto& c : cases) EXPECT_EQ(SizeKbText(c.bytes), QString::fromLatin1(c.text));
}

TEST(JobColumns, TheNameColumnShowsTheFileName) {
    EXPECT_EQ(JobDisplayName("/docs/report.pdf"), "report.pdf");
    EXPECT_EQ(JobDisplayName("\"/docs/a.b.PDF\""), "a.b.PDF");
    EXPECT_EQ(JobDisplayName("/docs/.pdf"), ".pdf");
    EXPECT_EQ(JobDisplayName("/docs/README"), "README");
}

}  // namespace
}  // namespace vexo
