// The list of conversion jobs as the worker sees it: source paths in row order, the checked
// ones, each row's page range texts and its Result caption.
//
// Threads: CollectCheckedJobs is called on the window's thread by the progress dialog
// before it starts the worker. Every other call arrives on the worker's thread while the run
// lasts. In the desktop program the rows are the window's list, so each call is carried over
// to the window's thread and returns only once it has been carried out there (a read with
// its answer), like the calls of ConversionHost; the worker never touches the list itself.
// The rows cannot change during a run: the progress dialog is modal.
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
