// SPDX-License-Identifier: GPL-3.0-or-later
// The list of conversion jobs as the worker sees it: source paths in row order, the checked
// ones, each row's page range texts and its Result caption.
//
// Threads: every call comes on one thread. In the desktop program the rows are the window's
// list (WindowJobList), read and marked on the window's thread only: the run
// (shell/run/ChildProcessRun) collects the rows when it starts and sets a row's caption when
// a child asks for it. A child process holds its one file in a list of its own. The rows
// cannot change during a run: the progress dialog is modal.
#pragma once

#include <string>
#include <vector>

namespace vexo {

class JobList {
  public:
    virtual ~JobList() = default;

    // Source paths of every row, in row order.
    virtual std::vector<std::string> jobPaths() const = 0;
    // Source paths of the checked rows, in row order, as last collected.
    virtual std::vector<std::string> checkedJobPaths() const = 0;
    // Rebuilds checkedJobPaths from the rows' check boxes.
    virtual void CollectCheckedJobs() = 0;
    // The "Begin Page" and "End Page" texts of a row; empty for a row that does not exist.
    virtual std::string beginPageText(int row) const = 0;
    virtual std::string endPageText(int row) const = 0;
    // The row holding a source path, or -1.
    virtual int rowOfPath(const std::string& path) const = 0;
    // Sets the caption of a row's Result button.
    virtual void setResultCaption(int row, const std::string& caption) = 0;
};

}  // namespace vexo
