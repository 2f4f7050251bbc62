// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/worker/PageRange.h"

#include <cctype>
#include <climits>

namespace vexo {

// Works out which pages a run converts. The single-job range reads its two page texts through
// LeadingNumber and clamps them to the document, while the batch range depends on the page count
// alone.
int LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // Further digits are still consumed once the value has passed INT_MAX, but no longer added, so
    // it stays far within long long.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Saturates instead of overflowing on absurdly long digit runs.
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::optional<PageRange> BatchPageRange(int pageCount) {
    if (pageCount < 1) return std::nullopt;
    PageRange range;
    range.capped = pageCount > kBatchPageLimit;
    range.last = range.capped ? kBatchPageLimit : pageCount;
    return range;
}

std::optional<PageRange> SingleJobPageRange(const std::string& beginText,
                                            const std::string& endText, int pageCount) {
    PageRange range;
    range.first = LeadingNumber(beginText);
    if (range.first < 1) range.first = 1;
    range.last = LeadingNumber(endText);
    if (range.last < 1 || range.last > pageCount) range.last = pageCount;
    // Of 10 pages, "3" and "" give 3 to 10, while "12" and "20" give 12 to 10 and so none.
    if (range.first > range.last) return std::nullopt;
    return range;
}

}  // namespace vexo
