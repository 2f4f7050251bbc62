// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InMemoryJobList.h"

namespace vexo {

// Row numbers are indexes into the row vector: lookups scan it in order, and a number outside it
// gives an empty text or changes nothing.
std::vector<std::string> InMemoryJobList::jobPaths() const {
    std::vector<std::string> paths;
    paths.reserve(jobs_.size());
    for (const auto& job : jobs_) paths.push_back(job.sourcePath);
    return paths;
}

void InMemoryJobList::CollectCheckedJobs() {
    checked_.clear();
    for (const auto& job : jobs_)
        if (job.checked) checked_.push_back(job.sourcePath);
}

std::string InMemoryJobList::beginPageText(int row) const {
    return validRow(row) ? jobs_[row].beginPageText : std::string();
}

std::string InMemoryJobList::endPageText(int row) const {
    return validRow(row) ? jobs_[row].endPageText : std::string();
}

// Compares paths byte for byte, so two spellings of one file differ; of duplicate paths the first
// row wins.
int InMemoryJobList::rowOfPath(const std::string& path) const {
    for (std::size_t i = 0; i < jobs_.size(); ++i)
        if (jobs_[i].sourcePath == path) return static_cast<int>(i);
    return -1;
}

// A -1 from rowOfPath may be passed straight in: nothing is stored.
void InMemoryJobList::setResultCaption(int row, const std::string& caption) {
    if (validRow(row)) jobs_[row].resultCaption = caption;
}

}  // namespace vexo
