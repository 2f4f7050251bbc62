// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a document a run converts: a batch takes the first 1000 at most, a single-job
// run takes the row's "Begin Page" to "End Page", clamped to the document.
#pragma once

#include <optional>
#include <string>

namespace vexo {

struct PageRange {
    int first = 1;
    int last = 0;
    bool capped = false;  // the batch limit left pages out
};

inline constexpr int kBatchPageLimit = 1000;

// The leading decimal number of a text (blanks and a sign allowed before it); 0 without one.
int LeadingNumber(const std::string& text);

// None when the document has no pages.
std::optional<PageRange> BatchPageRange(int pageCount);
// None when the clamped begin lies after the clamped end.
std::optional<PageRange> SingleJobPageRange(const std::string& beginText,
                                            const std::string& endText, int pageCount);

}  // namespace vexo
