// The job list of the window as the worker sees it: the rows of the file-list view. Every
// call is carried out on the view's thread and returns once done there (a read with its
// answer), from whatever thread it comes; on the view's own thread it is a plain call.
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
