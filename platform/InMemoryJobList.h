// SPDX-License-Identifier: GPL-3.0-or-later
// A job list held in memory, for the command-line converter and the tests.
#pragma once

#include <string>
#include <vector>

#include "platform/JobList.h"

namespace vexo {

// Keeps rows in a vector and the checked paths as a separate copy, empty at first and rebuilt only
// by CollectCheckedJobs; call that after adding or editing rows and before checkedJobPaths.
struct InMemoryJob {
    std::string sourcePath;
    bool checked = true;
    std::string beginPageText = "1";
    std::string endPageText;
    std::string resultCaption = "Convert";
};

class InMemoryJobList : public JobList {
  public:
    InMemoryJobList() = default;
    explicit InMemoryJobList(std::vector<InMemoryJob> jobs) : jobs_(std::move(jobs)) {}

    void add(InMemoryJob job) { jobs_.push_back(std::move(job)); }
    const std::vector<InMemoryJob>& jobs() const { return jobs_; }
    // Clearing a row's checked flag through this reference leaves checked_ as it was until the
    // next collection.
    std::vector<InMemoryJob>& jobs() { return jobs_; }

    std::vector<std::string> jobPaths() const override;
    std::vector<std::string> checkedJobPaths() const override { return checked_; }
    void CollectCheckedJobs() override;
    std::string beginPageText(int row) const override;
    std::string endPageText(int row) const override;
    int rowOfPath(const std::string& path) const override;
    void setResultCaption(int row, const std::string& caption) override;

  private:
    // With two rows, 0 and 1 pass, while 2 and rowOfPath's -1 do not; on an empty list no row
    // passes.
    bool validRow(int row) const { return row >= 0 && row < static_cast<int>(jobs_.size()); }

    std::vector<InMemoryJob> jobs_;
    std::vector<std::string> checked_;
};

}  // namespace vexo
