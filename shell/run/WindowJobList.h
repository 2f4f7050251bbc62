// SPDX-License-Identifier: GPL-3.0-or-later
// The job list of the window as a run sees it: the rows of the file-list view. It is called
// on the window's thread only, by the run (ChildProcessRun) from the event loop.
#pragma once

#include "platform/JobList.h"

namespace vexo {

class CVexoRAR2AzuzView;

class WindowJobList : public JobList {
  public:
    explicit WindowJobList(CVexoRAR2AzuzView& view) : view_(view) {}

    std::vector<std::string> jobPaths() const override;
    std::vector<std::string> checkedJobPaths() const override;
    void CollectCheckedJobs() override;
    std::string beginPageText(int row) const override;
    std::string endPageText(int row) const override;
    int rowOfPath(const std::string& path) const override;
    void setResultCaption(int row, const std::string& caption) override;

  private:
    CVexoRAR2AzuzView& view_;
};

}  // namespace vexo
