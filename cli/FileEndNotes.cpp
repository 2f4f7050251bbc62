// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FileEndNotes.h"

#include "jobs/worker/PageRange.h"

namespace vexo {

namespace {

std::string Pages(int count) { return std::to_string(count) + (count == 1 ? " page" : " pages"); }

// The --pages value as the user gave it.
std::string PagesOption(const CliOptions& cli) {
    // Equal ends are shown once: "3" and "3" give "3", while "2" and "5" give "2-5". A begin
    // without an end gives "3-", as the missing end counts as an empty text.
    const std::string begin = cli.beginPage.value_or(""), end = cli.endPage.value_or("");
    return begin == end ? begin : begin + "-" + end;
}

}  // namespace

std::vector<std::string> FileEndNotes(const FileEnd& end, const CliOptions& cli) {
    std::vector<std::string> notes;
    if (end.kind == FileEndKind::PageRangeMisfit) {
        // Without --pages there is no range to quote, so a misfit is then put down to the file
        // having no pages, as it is for a page count below 1.
        if (end.pageCount < 1 || !cli.beginPage)
            notes.push_back("the file has no pages; it was skipped.");
        else
            notes.push_back("the file has " + Pages(end.pageCount) + ", so --pages " +
                            PagesOption(cli) + " does not fit it; it was skipped.");
    } else if (const std::string text = DescribeFileEnd(end, cli.timeoutSeconds); !text.empty()) {
        notes.push_back(text);
    }
    // Tested apart from the chain above, so this warning can follow a note on the file's end.
    if (end.pages.capped)
        notes.push_back("warning: only pages " + std::to_string(end.pages.first) + " to " +
                        std::to_string(end.pages.last) + " of " + std::to_string(end.pageCount) +
                        " were converted; at most " + std::to_string(kBatchPageLimit) +
                        " are without --pages.");
    return notes;
}

}  // namespace vexo
